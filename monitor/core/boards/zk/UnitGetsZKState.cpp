// The live side of the modem board's three HF channels: the state read, the error counter resets
// and the data loop commands, the state answers and the texts of the channel state table.
#include "UnitGetsZK.h"

#include "uStrUtils.h"

#include <cmath>

namespace {
const QString &Dashes() {
    static const QString d = QStringLiteral("---");
    return d;
}
} // namespace

quint8 ZKReceiverState(quint8 Flags) {
    // Bit 6: the receiver is active (1 receiving data, 2 activation); otherwise 3 overload or 4 no
    // signal.
    if (Flags & 0x40) return Flags & 0x20 ? 1 : 2;
    return Flags & 0x80 ? 3 : 4;
}

QString ZKBitErrorText(quint8 B) {
    // The ratio is 10^(-b/10), written as a mantissa 1.0..7.9 times a negative power of ten.
    const int b = B & 0x7F;
    int e = b / 10 + 1;
    int m = 10 - b % 10;
    if (m == 10) {
        m = 0;
        e -= 1;
    }
    QString t = FloatToStrFix(1, std::pow(10.0, m / 10.0)) + QChar(0x2022) + QStringLiteral("10e-") +
                QString::number(e);
    if (B & 0x80) t.prepend(u'<');
    return t;
}

void TZKBoard::MakeReqStateRead(const TBoardRequest &R, TBoardPayloads &P) {
    R.PendCmd = CmdZKState1;
    std::size_t n = 0;
    for (int c = 1; c <= 3; ++c) {
        if (!R.Values.Get<TZKValues>().Show[std::size_t(c)]) continue;
        P[n] = QByteArray(1, char(CmdZKCounters + c));
        // A channel never read brings its settings along, for the band and mode rows.
        if (R.Dev.ZKCh[std::size_t(c)].CfgRead == 0) P[n + 3] = QByteArray(1, char(CmdZKCommon + c));
        ++n;
    }
    for (T_MODULES &m : R.Dev.Brds[SlotZK].Mods)
        m.ModVal[1] = 0;
    R.PanelStale = true;
}

void TZKBoard::MakeReqCounters(const TBoardRequest &R, TBoardPayloads &P) {
    R.PendCmd = CmdZKCounters;
    P[0] = QByteArray(1, char(CmdZKCounters));
    switch (R.Sender) {
    case TSenderId::ButCRCall:
        P[0].append('\x01');
        P[1] = QByteArray::fromHex("1402");
        P[2] = QByteArray::fromHex("1403");
        return;
    case TSenderId::ButCRC1:
    case TSenderId::ButCRC2:
    case TSenderId::ButCRC3:
        P[0].append(char(R.Sender == TSenderId::ButCRC1 ? 1 : R.Sender == TSenderId::ButCRC2 ? 2 : 3));
        return;
    default:
        break;
    }
    // The loop: bit 2 marks it, bits 0..1 name the channel (none switches it off).
    int k = 0;
    if (R.Sender == TSenderId::MenuDFset1) k = 1;
    if (R.Sender == TSenderId::MenuDFset2) k = 2;
    if (R.Sender == TSenderId::MenuDFset3) k = 3;
    P[0].append(char(k | 4));
}

void TZKBoard::DecodeState(TStructDev &Dev, const QByteArray &Data, quint8 Slot) {
    const std::size_t c = std::size_t(quint8(Data[0]) - CmdZKCounters);
    T_MODULES &m = Dev.Brds[Slot].Mods[c];
    const quint8 f = quint8(Data[1]);
    m.ModVal[1] = ZKReceiverState(f);
    m.ModVal[12] = (f >> 3) & 1;
    m.ModStr[12] = m.ModVal[12] ? QStringLiteral("есть") : QStringLiteral("нет");
    const quint8 lvl = quint8(Data[2]);
    m.ModVal[2] = lvl;
    QString t = FloatToStrFix(1, lvl * -0.2);
    if (lvl == 0) t.prepend(u'>');
    if (lvl == 255) t.prepend(u'<');
    m.ModStr[2] = t + QStringLiteral(" дБ");
    if (Data.size() >= 9) {
        // A digital channel.
        m.ModVal[3] = 1;
        m.ModVal[6] = 0;
        m.ModStr[6] = Dashes();
        const quint8 ver = Dev.Brds[SlotZK].VerMajor;
        m.ModStr[7] = FloatToStrFix(1, ZKRateFromCode(ver, quint8(Data[3]))) + QStringLiteral(" кбит/с");
        m.ModStr[8] = FloatToStrFix(1, ZKRateFromCode(ver, quint8(Data[4]))) + QStringLiteral(" кбит/с");
        m.ModStr[9] = FloatToStrFix(1, quint8(Data[5]) / 8.0) + QStringLiteral(" дБ");
        const int e = quint8(Data[6]) | quint8(Data[7]) << 8;
        m.ModVal[10] = e;
        m.ModStr[10] = e == 0xFFFF ? QStringLiteral(">65534") : QString::number(e);
        m.ModStr[11] = ZKBitErrorText(quint8(Data[8]));
        return;
    }
    if (f & 0x02) {
        m.ModVal[3] = 3;
        const bool data = f & 0x01;
        m.ModVal[6] = data ? 2 : 1;
        m.ModStr[6] = data ? QStringLiteral("есть") : QStringLiteral("нет");
    } else {
        m.ModVal[3] = 2;
        m.ModVal[6] = 0;
        m.ModStr[6] = Dashes();
    }
    for (std::size_t k = 7; k <= 11; ++k)
        m.ModStr[k] = Dashes();
}

void TZKBoard::ModeRowTexts(TStructDev &Dev) {
    for (std::size_t c = 1; c <= 3; ++c) {
        T_MODULES &m = Dev.Brds[SlotZK].Mods[c];
        switch (m.ModVal[3]) {
        case 1:
            m.ModStr[3] = (QStringLiteral("цифр.") + Dev.ZKCh[c].ModeName).left(15);
            break;
        case 2:
            m.ModStr[3] = QStringLiteral("аналоговый");
            break;
        case 3:
            m.ModStr[3] = QStringLiteral("транзит");
            break;
        default:
            break;
        }
    }
}
