/*
 * Builds the termination board's requests and turns its info and line-state answers into the board
 * record and the panel pictures. Until InfoRead is set, every request is the info request.
 * VTLineLongEnough vets a line answer before VTLinePicture lays out the channel bars from left to
 * right and writes the counter text.
 */
#include "UnitGetsVT.h"

#include "uByteUtils.h"
#include "uStrUtils.h"
#include "uTimes.h"

#include <cmath>
#include <limits>

namespace {
quint8 B(const QByteArray &D, qsizetype I) {
    return quint8(D.at(I));
}
quint16 W(const QByteArray &D, qsizetype I) {
    return HiLoToWord(B(D, I), B(D, I + 1));
}
quint32 DW(const QByteArray &D, qsizetype I) {
    return BytesToDWordBE(B(D, I), B(D, I + 1), B(D, I + 2), B(D, I + 3));
}
// A rate in bit/s as kbit/s with one decimal.
QString Kbit(qint64 Rate) {
    // For example, 6400 bit/s gives "6.4".
    return FloatToStrFix(1, double(Rate) / 1000.0);
}
// The right edge of a bar, where the next one starts.
int RightEdge(const TVTBar &Bar) {
    // Bars overlap by one pixel: a bar at 10 with width 102 ends at 111, where the next bar
    // begins.
    return Bar.Left + Bar.Width - 1;
}
constexpr quint8 FlagVoice8k = 0x01;
constexpr quint8 FlagServiceRx = 0x10;
constexpr quint8 FlagServiceTx = 0x20;
constexpr quint8 FlagDataRx = 0x40;
constexpr quint8 FlagAnalog = 0x80;
// Byte 34 is the last one a digital picture reads; bytes 35..38 hold the word rates and 39..42 the
// PoE word.
constexpr qsizetype LineMin = 25;        // every line-state answer
constexpr qsizetype LineDigitalMin = 35; // a digital one
constexpr qsizetype LineWideRates = 39;  // carries the HF rates as words
constexpr qsizetype LinePoE = 43;        // carries the PoE word

QString PoELine(qint32 P, quint32 Word) {
    QString t = QStringLiteral("  ");
    // Bit 0 of P marks PoE support and bit 1 a block; bit 15 of Word marks a connected load.
    if ((P & 1) == 0) return t + QStringLiteral("PoE: не поддерживается");
    if (P & 2) return t + QStringLiteral("PoE: заблокировано");
    if ((Word & 0x8000) == 0) return t + QStringLiteral("PoE: нагрузка отключена");
    // Both fields are scaled and rounded half to even. The power is their product over 1000, shown
    // with two decimals.
    const qint64 u = RoundDivEven(qint64(GetBits32(Word, 16, 14)) * 5920, 1000000);
    const qint64 i = RoundDivEven(qint64(GetBits32(Word, 0, 14)) * 61035, 1000000);
    return t + QStringLiteral("PoE: ") + QStringLiteral("U=") + QString::number(u) + QStringLiteral("В") +
           QStringLiteral("  I=") + QString::number(i) + QStringLiteral("мА") + QStringLiteral("  P=") +
           FloatToStrFix(2, double(u * i) / 1000.0) + QStringLiteral("Вт");
}
} // namespace

qint64 RoundDivEven(qint64 N, qint64 D) {
    // This is floor division, with a negative remainder moved into 0..D-1 so that halves round to
    // the even quotient: 5/2 gives 2, 7/2 gives 4 and -5/2 gives -2. The callers here pass
    // positive divisors.
    qint64 q = N / D, r = N % D;
    if (r < 0) {
        r += D;
        --q;
    }
    if (2 * r > D || (2 * r == D && (q & 1) != 0)) ++q;
    return q;
}

qint32 RateToWidth(qint64 Rate) {
    // The width is 16 pixels per kbit/s and at least 32: 6400 bit/s gives 102, 8000 gives 128, and
    // 0 gives 32. Only a negative rate gives 1.
    if (Rate <= -1) return 1;
    const qint64 w = RoundDivEven(Rate * 16, 1000);
    if (w > std::numeric_limits<qint32>::max()) return std::numeric_limits<qint32>::max();
    return qint32(qMax<qint64>(w, 32));
}

TBoardPayloads MakeReqVT(const TBoardRequest &R, TVTPage Page) {
    TBoardPayloads out;
    const bool infoRead = R.Dev.Brds[R.Slot].InfoRead != 0;
    // An unread board gets the info request whatever page is shown.
    if (Page == TVTPage::TabVT_Info || !infoRead) {
        R.PendCmd = CmdVTInfo;
        out[0] = QByteArray(1, char(CmdVTInfo));
    } else if (Page == TVTPage::TabVT_Stat) {
        R.PendCmd = CmdVTLine;
        out[0] = QByteArray(1, char(CmdVTLine));
        if (R.Dir != DirRead) out[0].append(char(VTClearCounters));
    }
    return out;
}

void DecodeVTInfo(TBRDS &Brd, const QByteArray &D, bool &HasWordX) {
    // Bytes 1..5 are read unconditionally, so the answer needs at least 6 bytes. The serial, the
    // running time and the extra word come only with longer answers. Module types take the low
    // four bits of bytes 3..5.
    Brd.VerMajor = B(D, 1);
    Brd.VerMinor = B(D, 2);
    Brd.InfoRead = 1;
    for (std::size_t k = 1; k <= 3; ++k)
        Brd.Mods[k].ModType = B(D, qsizetype(2 + k)) & 0x0F;
    if (D.size() >= 8) Brd.Serial = W(D, 6);
    // The cell holds values below 2^31; a longer running time (none is real) shows the largest.
    if (D.size() >= 12)
        Brd.Info[1] = qint32(qMin<quint32>(DW(D, 8), quint32(std::numeric_limits<qint32>::max())));
    // Without the extra word, Info[2] and Info[3] keep their earlier values.
    HasWordX = D.size() >= 16;
    if (HasWordX) {
        const quint32 x = DW(D, 12);
        Brd.Info[2] = qint32(GetBits32(x, 12, 4));
        Brd.Info[3] = qint32(GetBits32(x, 17, 2));
    }
}

bool VTLineLongEnough(const QByteArray &D) {
    if (D.size() < LineMin) return false;
    // An analog answer needs 25 bytes and a digital one 35, because the digital picture reads up
    // to byte 34.
    return (B(D, 24) & FlagAnalog) != 0 || D.size() >= LineDigitalMin;
}

QString VTLineCounters(const QByteArray &D) {
    return QStringLiteral("N_CODOUT_F=") + QString::number(B(D, 1)) + u' ' + QStringLiteral("N_CODTOHF_E=") +
           QString::number(B(D, 2)) + u' ' + QStringLiteral("N_DECOD_E=") + QString::number(B(D, 3)) +
           QStringLiteral("  ") + QStringLiteral("N_FROMHFTODECOD_F=") + QString::number(B(D, 4));
}

TVTLineView VTLinePicture(const QByteArray &D, qint32 PoE, bool Debug) {
    TVTLineView v;
    const quint8 f = B(D, 24);
    v.Analog = (f & FlagAnalog) != 0;
    if (v.Analog) {
        v.AnalogText = QStringLiteral("-");
        quint16 l = W(D, 1);
        // A zero level would make log10 of 0, so it is raised to 1.
        if (l == 0) l = 1;
        const double level = 20.0 * std::log10(double(l) / 23170.0);
        if (Debug)
            v.AnalogText = QStringLiteral("0x") + QString::fromLatin1(D.mid(1, 5).toHex().toUpper()) + u' ' +
                           QString::number(l) + u' ' + FloatToStrFix(2, level) + QStringLiteral("dBm");
        return v;
    }

    // The HF rates, from the words of a long answer.
    qint64 t = qint64(B(D, 7)) * 100, r = qint64(B(D, 8)) * 100;
    // Short answers give the rates in bytes 7 and 8, in units of 100 bit/s, so 64 means 6400
    // bit/s.
    if (D.size() >= LineWideRates) {
        t = qint64(W(D, 35)) * 100;
        r = qint64(W(D, 37)) * 100;
    }
    v.HFtx = QStringLiteral("Передача: ") + Kbit(t) + QStringLiteral(" кбит/с");
    v.HFrx = QStringLiteral("Приём:    ") + Kbit(r) + QStringLiteral(" кбит/с");

    const qint64 s = qint64(B(D, 23)) * 100;
    const qint64 mRate = qint64(B(D, 33)) * 100;
    // m is -1 for a missing channel, which draws a 1-pixel bar, while mUsed stays 0 so that the
    // sums below subtract nothing for it.
    const qint64 m = mRate == 0 ? -1 : mRate; // no telemechanics channel
    const qint64 mUsed = mRate;
    const qint64 voice = (f & FlagVoice8k) ? 8000 : 6400;
    const int n1 = (f >> 2) & 3;
    const int n2 = B(D, 34) & 3;
    // Each voice channel with a nonzero mode takes the voice rate: two channels at 8000 take 16000
    // bit/s.
    const qint64 voiceTotal = (n1 > 0 ? voice : 0) + (n2 > 0 ? voice : 0);

    // Service channel.
    v.OKStx = {VTBarsLeft, RateToWidth(s), (f & FlagServiceTx) ? clVTService : clVTAlarm};
    v.OKSrx = {VTBarsLeft, RateToWidth(s), (f & FlagServiceRx) ? clVTService : clVTAlarm};
    v.LabOksTx = {v.OKStx.Left + 4, Kbit(s)};
    v.LabOksRx = {v.OKSrx.Left + 4, Kbit(s)};

    // Telemechanics, 1 pixel wide when absent.
    v.TMtx = {RightEdge(v.OKStx), RateToWidth(m), clVTTelemech};
    v.TMrx = {RightEdge(v.OKSrx), RateToWidth(m), clVTTelemech};
    const QString mText = m > 0 ? Kbit(m) : QString();
    v.LabTMTx = {v.TMtx.Left + 4, mText};
    v.LabTMRx = {v.TMrx.Left + 4, mText};

    // Voice channels, both at the voice rate.
    const qint32 vw = RateToWidth(voice);
    v.VoiceTx = {RightEdge(v.TMtx), vw, clVTVoice};
    v.VoiceRx = {v.VoiceTx.Left, vw, clVTVoice};
    v.VoiceTx2 = {RightEdge(v.VoiceTx), vw, clVTVoice2};
    v.VoiceRx2 = {v.VoiceTx2.Left, vw, clVTVoice2};
    v.VoiceTx.Visible = v.VoiceRx.Visible = n1 > 0;
    v.VoiceTx2.Visible = v.VoiceRx2.Visible = n2 > 0;
    const QString cod1 = Kbit(voice) + QStringLiteral("[мод.") + QString::number(n1) + u']';
    const QString cod2 = Kbit(voice) + QStringLiteral("[мод.") + QString::number(n2) + u']';
    v.LabCodTx = {v.VoiceTx.Left + 4, cod1, n1 > 0};
    v.LabCodRx = {v.VoiceRx.Left + 4, cod1, n1 > 0};
    v.LabCodTx2 = {v.VoiceTx2.Left + 4, cod2, n2 > 0};
    v.LabCodRx2 = {v.VoiceRx2.Left + 4, cod2, n2 > 0};

    // Data channel: what the HF rate leaves, under the voice bars.
    v.PDtx.Left = RightEdge(v.TMtx);
    v.PDrx.Left = v.PDtx.Left;
    // tr and rr are what the HF rate leaves after the service and telemechanics channels; dt and
    // dr are what the voice channels leave for data. For example, t = 32000 with s = 2400, no
    // telemechanics and one 6400 voice channel gives tr = 29600 and dt = 23200.
    qint64 tr = t - (s + mUsed), rr = r - (s + mUsed);
    qint64 dt = tr - voiceTotal, dr = rr - voiceTotal;
    v.VoiceRx.Brush = n1 > 0 && rr < voice ? clVTAlarm : clVTVoice;
    // The second voice bar shows the alarm colour when the rate cannot carry two voice channels:
    // with voice 6400 and rr = 10000 it does.
    v.VoiceRx2.Brush = n2 > 0 && 2 * voice > rr ? clVTAlarm : clVTVoice2;
    v.VoiceTx.Brush = n1 > 0 && tr < voice ? clVTAlarm : clVTVoice;
    v.VoiceTx2.Brush = n2 > 0 && 2 * voice > tr ? clVTAlarm : clVTVoice2;
    // The Tx data border shows whether any data rate is left, and the Rx border follows the data
    // flag.
    v.PDtx.Pen = dt > 0 ? clVTPenOk : clVTDataPenLow;
    v.PDrx.Pen = (f & FlagDataRx) ? clVTPenOk : clVTAlarm;
    v.PDtx.Brush = v.PDrx.Brush = clVTData;
    dt = qMax<qint64>(dt, 0);
    dr = qMax<qint64>(dr, 0);
    // Fast lines are drawn squeezed, so that the bars stay on the panel.
    if (tr > 15000) tr = 15000 + tr / 20;
    if (rr > 15000) rr = 15000 + rr / 20;
    v.PDtx.Width = RateToWidth(tr);
    v.PDrx.Width = RateToWidth(rr);
    // The data label goes after the last visible voice bar: 8 pixels into the data bar with no
    // first voice channel, 16 past the hidden second bar's start, or 8 past the second bar's end.
    const auto dataLeft = [&](const TVTBar &Data, const TVTBar &Voice2) {
        if (n1 == 0) return Data.Left + 8;
        if (n2 == 0) return Voice2.Left + 16;
        return Voice2.Left + Voice2.Width + 8;
    };
    v.LabPDTx = {dataLeft(v.PDtx, v.VoiceTx2), dt == 0 ? QString() : Kbit(dt)};
    v.LabPDRx = {dataLeft(v.PDrx, v.VoiceRx2), dr == 0 ? QString() : Kbit(dr)};

    // The counters.
    const auto speed = [&](qsizetype I) { return FloatToStrFix(1, double(W(D, I)) / 100.0); };
    QStringList lines;
    lines << QStringLiteral("ETH/IP")
          << QStringLiteral("  Tx/Rx: ") + QString::number(W(D, 15)) + u'/' + QString::number(W(D, 17)) +
                 QStringLiteral(" байт")
          << QStringLiteral("  скорость Tx/Rx: ") + speed(25) + u'/' + speed(27) + QStringLiteral(" кбит/с");
    // The PoE line appears only when the answer carries bytes 39..42.
    if (D.size() >= LinePoE) lines << PoELine(PoE, DW(D, 39));
    lines << QString() << QStringLiteral("RS-232")
          << QStringLiteral("  Tx/Rx: ") + QString::number(W(D, 19)) + u'/' + QString::number(W(D, 21)) +
                 QStringLiteral(" байт")
          << QStringLiteral("  скорость Tx/Rx: ") + speed(29) + u'/' + speed(31) + QStringLiteral(" кбит/с")
          << QString()
          << QStringLiteral("Ошибки: ") + QStringLiteral("ОКС: ") + QString::number(B(D, 6)) +
                 QStringLiteral("  ПД: ") + QString::number(B(D, 10));
    v.RateText = lines.join(u'\r');
    return v;
}

TVTInfoView VTInfoView(const TBRDS &Brd) {
    TVTInfoView v;
    v.PagesVisible = Brd.InfoRead != 0;
    // The serial shows as four upper-case hex digits: 0x1A gives 001A.
    v.VerText = QStringLiteral("Плата VT   v.") + QString::number(Brd.VerMajor) + u'.' +
                QString::number(Brd.VerMinor) + QStringLiteral("    №") +
                QStringLiteral("%1").arg(Brd.Serial, 4, 16, QLatin1Char('0')).toUpper() +
                QStringLiteral("  Время работы: ") + SecToDHMS(Brd.Info[1]);
    v.ModsText = QStringLiteral("[1]   [2]   [3]") + u'\r';
    for (std::size_t k = 1; k <= 3; ++k)
        v.ModsText += ModTypeName(Brd.Mods[k].ModType) + u' ';
    // The indicators appear for major version 2 or later, or for a minor version of 8 or more.
    v.DatsVisible = Brd.VerMajor >= 2 || Brd.VerMinor >= 8;
    // Set bits 0 and 1 of Info[2] paint the two indicators 0x00FFFF; clear bits leave them grey.
    v.DatBrush = (Brd.Info[2] & 1) ? 0x00FFFF : 0xC0C0C0;
    v.RelBrush = (Brd.Info[2] & 2) ? 0x00FFFF : 0xC0C0C0;
    return v;
}
