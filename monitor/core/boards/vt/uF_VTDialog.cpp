/*
 * Works out the termination board dialog's decisions from plain numbers, with no widgets and no
 * shared state. It covers which controls the firmware version allows, where each module column
 * stands and what its lists hold, the RS-232 rate list after a mode change, the band split caption
 * and the rounding of the service channel value.
 */
#include "uF_VTDialog.h"

#include "Devs.h"
#include "uF_VTSettings.h"
#include "uStrUtils.h"

TVTGates VTGates(quint8 Major, quint8 Minor, qint32 PoEBits) {
    TVTGates g;
    // Version 1.9 passes minor(8) and minor(9) but not minor(12), and any 2.x passes all four.
    // from(N) needs 2.N or a major above 2, so 2.7 gives V26 but not V28.
    const auto minor = [&](int N) { return Minor >= N || Major >= 2; };
    const auto from = [&](int N) { return Major > 2 || (Major == 2 && Minor >= N); };
    g.Minor8 = minor(8);
    g.Minor9 = minor(9);
    g.Minor12 = minor(12);
    g.Minor16 = minor(16);
    g.V26 = from(6);
    g.V28 = from(8);
    g.V210 = from(10);
    // Only PoE bits 1 and 3 show the box; 0 and 2 hide it.
    g.PoE = PoEBits == 1 || PoEBits == 3;
    return g;
}

TVTModuleColumn VTModuleColumn(int K, quint8 Type, const TVTGates &G, int TemplateLeft, int TemplateWidth) {
    // The check comes before K - 1 indexes the three colours.
    if (K < 1 || K > 3) throw ERangeError(QStringLiteral("Range check error: module %1").arg(K));
    TVTModuleColumn c;
    // With the template at 112 and 97 wide, column 2 starts at 209 and column 3 at 306.
    c.Left = TemplateLeft + (K - 1) * TemplateWidth;
    c.Color = ModLabelColors[std::size_t(K - 1)];
    c.LockEnabled = G.Minor16;
    c.Caption = QStringLiteral("  [") + QString::number(K) + QStringLiteral("]  ") + ModTypeName(Type);
    switch (Type) {
    case ModK9P2:
        c.TxItems = TxLevels;
        c.RxItems = RxLevels;
        c.ModeItems = {QStringLiteral("Прозрач."), QStringLiteral("ЖЕВЛИ")};
        break;
    case ModFS:
        c.TxItems = c.RxItems = FxLevels;
        break;
    case ModFO:
        c.TxItems = c.RxItems = FxLevels;
        c.ModeItems = {QStringLiteral("Импульсный"), QStringLiteral("Тональный")};
        break;
    default:
        break;
    }
    c.RxVisible = Type == ModK9P2;
    // Any nonzero type shows the transmit list, but only the three known types fill its items.
    c.TxVisible = Type > 0;
    c.ModeVisible = Type == ModK9P2 || (Type == ModFO && G.V28);
    return c;
}

QStringList VTStreamSizes() {
    QStringList l{QStringLiteral("---")};
    // Item k of the list is the size k x 0.8, so the list holds 129 items in all.
    for (int k = 1; k <= StreamSizes; ++k)
        l.append(FloatToStrFix(1, k * 0.8));
    return l;
}

TVTRateList VTRateList(int RSMode, int Remembered, bool Minor8, bool RsStreamNew) {
    TVTRateList r;
    const bool async = RSMode == 0;
    r.Items = async ? AsyncRates : SyncRates;
    r.ParVisible = async;
    // Async index 5 becomes -1 after a switch to the three synchronous rates.
    r.Index = Remembered >= 0 && Remembered < r.Items.size() ? Remembered : -1;
    r.StreamVisible = async && Minor8;
    r.StreamWidth = RsStreamNew ? 121 : 73;
    r.SZBVisible = !RsStreamNew && r.StreamVisible;
    return r;
}

QString VTFilterCaption(int Pos, bool Minor12) {
    // From minor 12, position 5 keeps the whole band and shows no second band.
    if (Minor12 && Pos == 5) return QStringLiteral("[300..3400]         ") + QStringLiteral("[---]");
    // Position 0 gives [300..2000] and [2200..3400]; position 5 without Minor12 gives 3000 and
    // 3200.
    const int f = 2000 + 200 * Pos;
    return QStringLiteral("[300..") + QString::number(f) + QStringLiteral("]         [") +
           QString::number(f + 200) + QStringLiteral("..3400] Гц");
}

int VTHdlcRound(int Value) {
    // The value is clamped, then cut down to a multiple of 100: 250 gives 200, 50 gives 100 and
    // 7000 gives 6400.
    return qBound(100, Value, 6400) / 100 * 100;
}
