// The modem board's request builder and decoder: the page dispatch, the memory dump, the versions
// and the common and channel settings, with the rate codes.
#include "UnitGetsZK.h"
#include "ZKLog.h"

#include "UnitGetsZKField.h"
#include "uStrUtils.h"

#include <cmath>

namespace {
// Upper-case hex, padded with zeros to Digits. A wider value is not cut, so Hex(0x1234, 2) gives
// "1234".
QString Hex(quint32 V, int Digits) {
    return QStringLiteral("%1").arg(V, Digits, 16, QLatin1Char('0')).toUpper();
}

// The modem's MCU program version of a device (0 while not read).
quint8 ModemVersion(const TStructDev &Dev) {
    // This always reads the modem slot's record, whatever slot is being handled.
    return Dev.Brds[SlotZK].VerMajor;
}

// The levels of the common settings write: the transmitter's step count sits in bits 1..6, the
// receiver's in bits 0..6, the AGC's in the whole byte.
QByteArray CommonSettingsBytes(const TZKValues &V, bool WithAggr) {
    QByteArray b;
    const QString dB = QStringLiteral(" дБ");
    // The level is in dB with 0.4 dB per step, so -10 dB is 25 steps. Those 25 steps go out as 50,
    // shifted into bits 1..6.
    const int tx =
        FitField(V.TxLevel / -0.4, 0, 63, QStringLiteral("Уровень ЦАП передатчика"), V.TxLevel, dB, -0.4);
    b.append(char(tx * 2));
    // Here 0.2 dB per step, so -5 dB is 25.
    b.append(char(
        FitField(V.RxLevel / -0.2, 0, 127, QStringLiteral("Уровень АЦП приёмника"), V.RxLevel, dB, -0.2)));
    b.append(char(
        FitField(V.AgcLevel / -0.2, 0, 255, QStringLiteral("Чувствительность АРУ"), V.AgcLevel, dB, -0.2)));
    // The caller asks for this fifth byte only from modem version 8.
    if (WithAggr) b.append(char(FitInt(V.AggrMode, 0, 3, QStringLiteral("Объединение в цифровом режиме"))));
    return b;
}

void AppendWord(QByteArray &B, quint16 W) {
    // Low byte first.
    B.append(char(W & 0xFF));
    B.append(char(W >> 8));
}

// The data of a channel settings write: the band centres fill bits 0..9 of their words, the mode,
// EOC and noise margin one byte, then the rate codes.
QByteArray ChannelSettingsBytes(int Ch, const TZKChannelValues &V, quint8 Version) {
    const QString ch = QStringLiteral(" (канал ") + QString::number(Ch) + u')';
    QByteArray b;
    const int tx = FitInt(V.TxFreq, 0, 1023, QStringLiteral("Средняя частота полосы передатчика") + ch);
    // Bit 15 enables the transmitter. Frequency 512 enabled gives 0x8200, sent as 00 82.
    AppendWord(b, quint16(tx | (V.TxEn ? 0x8000 : 0)));
    AppendWord(b,
               quint16(FitInt(V.RxFreq, 0, 1023, QStringLiteral("Средняя частота полосы приёмника") + ch)));
    // No mode chosen (-1) gets its own message before the range check.
    if (V.Mode < 0) throw ERangeError(QStringLiteral("Режим") + ch + QStringLiteral(" не выбран"));
    const int mode = FitInt(V.Mode, 0, 3, QStringLiteral("Режим") + ch);
    const int noise = FitInt(V.Noise, 0, 31, QStringLiteral("Запас по шуму") + ch);
    // Mode 2 with EOC on and noise margin 6 gives 0x80 | 0x20 | 25 = 0xB9. The margin is stored
    // inverted.
    b.append(char(mode << 6 | (V.MonEoc ? 0x20 : 0) | ((31 - noise) & 0x1F)));
    b.append(char(ZKRateToCode(Version, V.Rate)));
    // From version 11 the maximum rate follows as a second code.
    if (Version >= 11) b.append(char(ZKRateToCode(Version, V.RateMax)));
    return b;
}
} // namespace

double ZKRateFromCode(quint8 Version, quint8 Code) {
    // Code 130 reads as 13.2 from version 9, and as 13.0 before it.
    if (Version > 8 && Code >= 128) return 12.8 + (Code - 128) * 0.2;
    return Code / 10.0;
}

quint8 ZKRateToCode(quint8 Version, double Rate) {
    // From version 9 the codes above 127 step by 0.2 kbit/s from 12.8 kbit/s.
    const bool extended = Version > 8;
    // From version 9, 13.2 encodes as (0.4 x 5) + 128 = 130. Before version 9, 25.6 gives 256 and
    // throws. A NaN rate fails the comparison and throws too.
    const double code =
        !extended || Rate < 12.8 ? std::nearbyint(Rate * 10) : std::nearbyint((Rate - 12.8) * 5) + 128;
    if (!(code >= 0 && code <= 255))
        throw ERangeError(QStringLiteral("Скорость приёмника ") + FloatToStrFix(1, Rate) +
                          QStringLiteral(" кбит/с вне пределов ") + FloatToStrFix(1, 0) +
                          QStringLiteral("..") + FloatToStrFix(1, extended ? 38.2 : 25.5) +
                          QStringLiteral(" кбит/с"));
    return quint8(code);
}

TZKBoard::TZKBoard(TMonitorCore &core) : Core(core) {}

void TZKBoard::SetView(IZKView *view) {
    // View is never null afterwards, so the handlers call it without checks.
    View = view ? view : &NullView;
}

bool TZKBoard::Completes(quint8 PendCmd, quint8 Cmd) const {
    const bool stateCmd = Cmd >= CmdZKState1 && Cmd <= CmdZKState3;
    // A pending state 1 request is completed by the answer for any of the three channels. Every
    // other request needs its own command back.
    return Cmd == PendCmd || (PendCmd == CmdZKState1 && stateCmd);
}

bool TZKBoard::WriteButtonShown(const TMonitorState &St) const {
    return St.ZKPage != TZKPage::TabZKdump && St.ZKPage != TZKPage::TabZKStateCH &&
           St.ZKPage != TZKPage::TabZK_Log && St.ZKPage != TZKPage::TabZK_FW;
}

bool TZKBoard::ReadsOnPageChange(const TMonitorState &St) const {
    return St.ZKPage != TZKPage::TabZKdump;
}

bool TZKBoard::AutoReadAllowed(const TMonitorCore &C) const {
    return C.State().ZKPage == TZKPage::TabZKStateCH;
}

void TZKBoard::CollectValues(TBoardValues &V) {
    V.Of<TZKValues>() = View->CollectZKValues();
    V.Of<TZKLogValues>().CountCode = View->ZKLogCountCode();
}

void TZKBoard::DevShown(bool Opened) {
    if (Opened) Core.ZKJournal().DevOpened();
    View->ZKDevShown(Opened);
}

void TZKBoard::PagesToStart() {
    Core.St.ZKPage = TZKPage::TabZK_FW;
    View->SetZKPage(Core.St.ZKPage);
}

quint8 TZKBoard::CurBrdVersion(const TStructDev &Dev) const {
    // The current board record's version wins; without a record, the modem slot's version is used.
    const TBRDS *b = Core.CurBrdRec();
    return b ? b->VerMajor : ModemVersion(Dev);
}

TBoardPayloads TZKBoard::MakeReqZK(const TBoardRequest &R) {
    TBoardPayloads p;
    switch (Core.St.ZKPage) {
    case TZKPage::TabZKdump:
        p[0] = MakeReqDump(R);
        break;
    case TZKPage::TabZKcfgCH:
        MakeReqSettings(R, p);
        break;
    case TZKPage::TabZKStateCH:
        // A read on the state page asks for the states. Any other direction sends the counter
        // commands.
        if (R.Dir == DirRead)
            MakeReqStateRead(R, p);
        else
            MakeReqCounters(R, p);
        break;
    case TZKPage::TabZK_Log:
        p[0] = MakeReqZKLog(R);
        break;
    case TZKPage::TabZK_FW:
        R.PendCmd = CmdZKVersions;
        // The firmware page asks only for the versions, whatever the direction.
        p[0] = QByteArray(1, char(CmdZKVersions));
        break;
    }
    return p;
}

QByteArray TZKBoard::MakeReqDump(const TBoardRequest &R) {
    R.PendCmd = CmdZKDump;
    const TZKValues v = R.Values.Get<TZKValues>();
    QByteArray addr, len;
    // The address is typed high byte first and travels low byte first. A longer entry would push
    // the count out of its place, so it is refused like a short one.
    HexToStr(v.DumpAddr.toLatin1(), addr);
    if (addr.size() != 2)
        throw ERangeError(QStringLiteral("Адрес дампа \"") + v.DumpAddr +
                          QStringLiteral("\" должен состоять из двух байтов (0000..FFFF)"));
    // Typed "12AB" goes out as AB 12.
    std::swap(addr[0], addr[1]);
    HexToStr(v.DumpLen.toLatin1(), len);
    // The count comes from one byte, or from two bytes high first. An empty entry, or one longer
    // than two bytes, gives 0 and is refused.
    const int count = len.size() == 1   ? quint8(len[0])
                      : len.size() == 2 ? quint8(len[0]) << 8 | quint8(len[1])
                                        : 0;
    if (count == 0)
        throw ERangeError(QStringLiteral("Длина дампа \"") + v.DumpLen +
                          QStringLiteral("\" должна быть числом 1..FFF"));
    // One dump returns 1..256 bytes; the edit shows the count actually asked for.
    const quint8 last = quint8((count - 1) & 0xFF);
    QByteArray p(1, char(CmdZKDump));
    p.append(addr);
    p.append(char(last));
    // RequestBuilt shows this once the request is built, then clears it so it is shown only once.
    DumpLenAsked = Hex(quint32(last) + 1, 3);
    return p;
}

void TZKBoard::RequestBuilt() {
    if (DumpLenAsked.isEmpty()) return;
    View->SetZKDumpLen(DumpLenAsked);
    DumpLenAsked.clear();
}

void TZKBoard::MakeReqSettings(const TBoardRequest &R, TBoardPayloads &P) {
    TStructDev &d = R.Dev;
    R.PendCmd = CmdZKCommon;
    P[0] = QByteArray(1, char(CmdZKCommon));
    // The read flags are cleared for both directions, so old values are not shown as read.
    d.ZKCfgShown = 0;
    d.ZKCfgRead = 0;
    for (int c = 1; c <= 3; ++c) {
        // Only the answer to the last one completes the request.
        R.PendCmd = quint8(CmdZKCommon + c);
        P[std::size_t(c)] = QByteArray(1, char(CmdZKCommon + c));
        d.ZKCh[std::size_t(c)].CfgShown = 0;
        d.ZKCh[std::size_t(c)].CfgRead = 0;
    }
    if (R.Dir != DirRead) {
        const TZKValues v = R.Values.Get<TZKValues>();
        // The aggregation byte depends on the modem slot's version, but the rate codes use
        // CurBrdVersion.
        P[0].append(CommonSettingsBytes(v, ModemVersion(d) >= 8));
        const quint8 ver = CurBrdVersion(d);
        for (int c = 1; c <= 3; ++c)
            P[std::size_t(c)].append(ChannelSettingsBytes(c, v.Ch[std::size_t(c)], ver));
    }
    // The panel shows the settings as not read until the answers arrive.
    R.PanelStale = true;
}

// Logs the number of the failed check and returns false, so every check can end with return
// Fail(n).
bool TZKBoard::Fail(int Stage) {
    Core.AddLog(QStringLiteral("  GetInfZK err") + QString::number(Stage), true);
    return false;
}

bool TZKBoard::GetInfZK(quint16 DevN, TStructDev &Dev, const QByteArray &Data, quint8 Slot) {
    Core.AddLog(QStringLiteral("  GetInfZK "));
    if (Data.isEmpty()) return Fail(0);
    const qsizetype len = Data.size();
    const quint8 cmd = quint8(Data[0]);
    switch (cmd) {
    case CmdZKDump:
        // A dump answer is the command, the address low byte first, then the data. The address is
        // logged before the check for data.
        if (len < 3) return Fail(1);
        {
            const quint32 a = quint32(quint8(Data[1])) | quint32(quint8(Data[2])) << 8;
            Core.AddLog(QStringLiteral("CMD dump ADDR=0x") + Hex(a, 4) + u' ' + QString::number(len - 3) +
                            QStringLiteral(" bytes"),
                        true);
        }
        // An answer carrying no data is logged but fails.
        if (len == 3) return Fail(2);
        DecodeDump(Data);
        break;
    case CmdZKFwMcu:
    case CmdZKFwFpga:
        if (len < 3) return Fail(3);
        // Without a GetInfFW handler the answer is dropped but still counts as accepted.
        if (GetInfFW) GetInfFW(DevN, Dev, Data, Slot);
        break;
    case CmdZKCommon:
        // Three level bytes are needed; the fifth (aggregation) byte is optional.
        if (len < 4) return Fail(4);
        DecodeCommon(Dev, Data);
        break;
    case CmdZKChan1:
    case CmdZKChan1 + 1:
    case CmdZKChan3:
        if (len < 7) return Fail(5);
        // DecodeChannel finds the channel as the command minus CmdZKCommon, matching the commands
        // MakeReqSettings sends.
        if (!DecodeChannel(Dev, Data)) return Fail(6);
        break;
    case CmdZKState1:
    case CmdZKState2:
    case CmdZKState3:
        if (len < 3) return Fail(6);
        DecodeState(Dev, Data, Slot);
        break;
    case CmdZKVersions:
        if (len < 3) return Fail(7);
        DecodeVersions(Dev, Data, Slot);
        break;
    case CmdZKClock:
        DecodeClock(Dev, Data, Slot);
        break;
    case CmdZKLog:
        if (!Core.ZKJournal().GetInfZKLOG(DevN, Dev, Slot, Data)) return Fail(0);
        break;
    default:
        // Answers to the restart and to the counter and loop commands carry nothing to show.
        break;
    }
    // Every accepted answer refreshes the mode rows and shows the board panel.
    ModeRowTexts(Dev);
    Core.ShowBoardPanel(DevN, Slot);
    return true;
}

void TZKBoard::DecodeDump(const QByteArray &Data) {
    const quint32 a = quint32(quint8(Data[1])) | quint32(quint8(Data[2])) << 8;
    const qsizetype n = Data.size() - 3;
    // The dump goes into the log as it is, without time tags and in any mode.
    const QString rule(41, u'_');
    Core.View.AddLogLine(rule);
    QString row;
    for (qsizetype i = 0; i < n; ++i) {
        if (i % 16 == 0) {
            Core.View.AddLogLine(row);
            row = Hex(a + quint32(i), 4) + u':';
        }
        row += i % 4 == 0 ? u' ' : u'-';
        row += Hex(quint8(Data[3 + i]), 2);
    }
    Core.View.AddLogLine(row);
    Core.View.AddLogLine(rule);
}

void TZKBoard::DecodeVersions(TStructDev &Dev, const QByteArray &Data, quint8 Slot) {
    TBRDS &b = Dev.Brds[Slot];
    b.VerMajor = quint8(Data[1]);
    b.VerMinor = quint8(Data[2]);
    b.InfoRead = 1;
}

void TZKBoard::DecodeCommon(TStructDev &Dev, const QByteArray &Data) {
    Dev.ZKCfgRead = 1;
    // This reverses CommonSettingsBytes: a first byte of 50 is 25 steps, which is -10 dB.
    Dev.ZKTxLevel = ((quint8(Data[1]) >> 1) & 0x3F) * -0.4;
    Dev.ZKRxLevel = (quint8(Data[2]) & 0x7F) * -0.2;
    Dev.ZKAgcLevel = quint8(Data[3]) * -0.2;
    if (Data.size() >= 5) {
        Dev.ZKAggrPresent = 1;
        // Only the low two bits carry the mode.
        Dev.ZKAggrMode = quint8(Data[4]) & 3;
    } else {
        Dev.ZKAggrPresent = 0;
    }
}

bool TZKBoard::DecodeChannel(TStructDev &Dev, const QByteArray &Data) {
    const std::size_t c = std::size_t(quint8(Data[0]) - CmdZKCommon);
    TZKChCfg &r = Dev.ZKCh[c];
    r.CfgRead = 1;
    const quint8 w1 = quint8(Data[1]), w2 = quint8(Data[2]);
    // Bit 7 of the high byte is bit 15 of the word, the transmit enable.
    r.TxEn = w2 >> 7;
    r.TxFreq = quint16((w1 | w2 << 8) & 0x3FF);
    r.RxFreq = quint16((quint8(Data[3]) | quint8(Data[4]) << 8) & 0x3FF);
    const quint8 m = quint8(Data[5]);
    r.Mode = m >> 6;
    // Modes 0 and 1 get an empty name.
    r.ModeName = r.Mode == 2   ? QStringLiteral("ведущий")
                 : r.Mode == 3 ? QStringLiteral("ведомый")
                               : QString();
    T_MODULES &mod = Dev.Brds[SlotZK].Mods[c];
    // Frequency 100 gives "98-102 кГц".
    const auto band = [](int F) {
        return QString::number(F - 2) + u'-' + QString::number(F + 2) + QStringLiteral(" кГц");
    };
    mod.ModStr[4] = band(r.TxFreq);
    mod.ModStr[5] = band(r.RxFreq);
    r.MonEoc = (m >> 5) & 1;
    // This reverses the writer's 31 - margin.
    r.Noise = quint8(31 - (m & 0x1F));
    r.Rate = ZKRateFromCode(ModemVersion(Dev), quint8(Data[6]));
    if (ModemVersion(Dev) >= 11) {
        // When this fails, the fields decoded above are already stored.
        if (Data.size() < 8) return false;
        r.Rate2 = ZKRateFromCode(ModemVersion(Dev), quint8(Data[7]));
    }
    return true;
}
