// Answer parsing: the nibble scan, the answer text, and the dispatch to devices and boards.
#include "CoreAccess.h"
#include "CoreFixture.h"

TEST(Scan, WorkedNibbleScans) {
    const struct {
        const char *Route; // the bytes after $80, before the payload
        TAnswerScan::TKind Kind;
        int Pos;
        const char *RouteText;
        quint8 Addr;
        int Bytes;
    } cases[] = {
        {"03", TAnswerScan::Device, 3, ".3.0", 0, 1},
        {"43", TAnswerScan::Board, 3, ".3.4", 4, 1},
        {"235000", TAnswerScan::Device, 6, ".3.2.0.5.0", 0, 3},
        {"2304", TAnswerScan::Board, 4, ".3.2.4", 4, 2},
        {"137000", TAnswerScan::Device, 6, ".3.1.0.7.0", 0, 3},
    };
    for (const auto &c : cases) {
        const QByteArray d = WithCS(Bytes("80") + Bytes(c.Route) + Bytes("abcd"));
        const TAnswerScan a = ScanAnswer(d);
        EXPECT_EQ(a.Kind, c.Kind) << c.Route;
        EXPECT_EQ(a.Pos, c.Pos) << c.Route;
        EXPECT_EQ(RouteToText(a.Route), QString::fromLatin1(c.RouteText));
        EXPECT_EQ(a.Addr, c.Addr);
        EXPECT_EQ(a.RouteBytes, c.Bytes);
        EXPECT_EQ(a.Payload, Bytes("abcd")) << c.Route;
    }
    // One scan reused for answers of other lengths holds each one's route and payload alone, and
    // a copy taken from it keeps its bytes.
    TAnswerScan reused;
    ScanAnswer(WithCS(Bytes("80235000") + QByteArray(40, 'x')), reused);
    const QByteArray longPayload = reused.Payload;
    for (const char *d : {"8043", "804301", "80435566", "8003"}) {
        const QByteArray datagram = WithCS(Bytes(d));
        ScanAnswer(datagram, reused);
        const TAnswerScan fresh = ScanAnswer(datagram);
        EXPECT_EQ(reused.Kind, fresh.Kind) << d;
        EXPECT_EQ(reused.Route, fresh.Route) << d;
        EXPECT_EQ(reused.Payload, fresh.Payload) << d;
    }
    EXPECT_EQ(longPayload, QByteArray(40, 'x'));
    ScanAnswer(Bytes("8003"), reused);
    EXPECT_EQ(reused.Kind, TAnswerScan::Rejected);
    EXPECT_TRUE(reused.Route.isEmpty() && reused.Payload.isEmpty());

    EXPECT_EQ(ScanAnswer(Bytes("8003")).Kind, TAnswerScan::Rejected);
    EXPECT_EQ(ScanAnswer(WithCS(Bytes("0003"))).Kind, TAnswerScan::Rejected);
    EXPECT_EQ(ScanAnswer(Bytes("800300")).Kind, TAnswerScan::BadCS);
    EXPECT_EQ(ScanAnswer(WithCS(Bytes("8011"))).Kind, TAnswerScan::NoRoute);
}

TEST_F(CoreTest, DeviceAnswerOfTheWorkedExample) {
    St.DebugMode = true;
    Core.ParseAnswer(Bytes("800300014142f7"));
    ASSERT_EQ(Devs.Dev(1).Used, 1);
    EXPECT_EQ(Devs.Dev(1).Name, QStringLiteral("AB"));
    EXPECT_EQ(Devs.Dev(1).BType, 1);
    const QStringList l = View.Lines();
    EXPECT_EQ(l.value(0), QStringLiteral("<< GET inf [7] 800300014142F7"));
    EXPECT_EQ(l.value(1), QStringLiteral(" ID_Route:.3.0 j=3"));
    EXPECT_EQ(l.value(2), QStringLiteral(" DevRoute:\".3 ID:3 Brd:0  Data:00014142"));
    EXPECT_TRUE(View.Has(QStringLiteral("  GetInfDEV Route:  .3 CMD=0x00")));
    EXPECT_EQ(View.LabAns, QStringLiteral("Ответ: [10:20:30] 800300014142F7  R:.3.0 "));
}

TEST_F(CoreTest, RejectedDatagramsLeaveTheirLinesAndTheAnswerText) {
    const struct {
        const char *Data;
        bool AddCS;
        const char *Line; // besides the received line; empty for none
        bool Forced;
    } cases[] = {
        {"800300014142f6", false, "   cs err", true},
        {"00030001", true, "", false},
        {"80ff", false, "", false},
        {"8011", true, "  Route not found", false},
        {"8003", true, "  GetInfDev Err:1", true},
    };
    for (const auto &c : cases) {
        for (bool debug : {false, true}) {
            View.Log.clear();
            St.DebugMode = debug;
            const QByteArray d = c.AddCS ? WithCS(Bytes(c.Data)) : Bytes(c.Data);
            Core.ParseAnswer(d);
            const QStringList l = View.Lines();
            EXPECT_TRUE(l.value(0).startsWith(QStringLiteral("<< GET inf [")));
            if (*c.Line) {
                EXPECT_EQ(l.contains(QString::fromLatin1(c.Line)), debug || c.Forced) << c.Data;
            }
            if (!debug) {
                EXPECT_EQ(l.size(), *c.Line && c.Forced ? 2 : 1) << c.Data;
            }
            EXPECT_TRUE(View.LabAns.startsWith(QStringLiteral("Ответ: [10:20:30] ") +
                                               QString::fromLatin1(d.toHex().toUpper()) +
                                               QStringLiteral("  R:")));
            EXPECT_EQ(Devs.Dev(1).Used, 0);
        }
    }
}

TEST_F(CoreTest, BoardAnswersAreTakenOnlyForTheSelectedDeviceAfterARequest) {
    TwoLevels();
    QList<std::pair<quint16, quint8>> decoded;
    Core.SetBoardDecoder(4, [&](quint16 n, TStructDev &, const QByteArray &, quint8 s) {
        decoded.append({n, s});
        return true;
    });
    const TBRDS &modem = Devs.Dev(2).Brds[4];

    Select(2, 0); // device level: the answer is dropped
    St.PendDir = 1;
    Answer("802304"
           "0100");
    EXPECT_EQ(modem.Answers, 0u);

    Select(2, 4);
    St.PendDir = 0; // no request yet
    Answer("802304"
           "0100");
    EXPECT_EQ(modem.Answers, 0u);

    St.PendDir = 1;
    St.PendCmd = 1;
    Answer("802304"
           "01"); // one byte: "    len<2", neither counted nor decoded
    Answer("8043"
           "0100"); // another device than the selected one
    Answer("802309"
           "0100"); // a bus address of no slot
    EXPECT_EQ(modem.Answers, 0u);
    EXPECT_TRUE(decoded.isEmpty());
    EXPECT_TRUE(View.Status.isEmpty());

    Answer("802304"
           "0100");
    EXPECT_EQ(modem.Answers, 1u);
    EXPECT_EQ(decoded, (QList<std::pair<quint16, quint8>>{{2, 4}}));
    ASSERT_EQ(View.Status.size(), 1);
    EXPECT_EQ(View.Status[0],
              (std::pair<QString, quint32>{QStringLiteral("[10:20:30] Команда чтения исполнена"), 0x008000}));
    // The pending command stays: the next equal answer completes it again.
    St.PendDir = 2;
    Answer("802304"
           "0100");
    EXPECT_EQ(View.Status.last().first, QStringLiteral("[10:20:30] Команда записи исполнена"));
    // The next second's answer carries the next time stamp.
    Clock.Set(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 31)));
    Core.UpdateStatusBar();
    Answer("802304"
           "0100");
    EXPECT_EQ(View.Status.last().first, QStringLiteral("[10:20:31] Команда записи исполнена"));
    EXPECT_EQ(St.RWStatusText, View.Status.last().first);
}

// The parser keeps its buffers from one answer to the next: a decoder's copy of a payload stays as
// it was, and an answer parsed while a decoder waits (a dialog's own event loop) leaves the
// waiting decoder's payload whole.
TEST_F(CoreTest, PayloadsStayWholeAcrossAnswersAndAnswersParsedInsideADecoder) {
    TwoLevels();
    Select(2, 4);
    St.PendDir = 1;
    QList<QByteArray> kept;
    QByteArray afterInner;
    Core.SetBoardDecoder(4, [&](quint16, TStructDev &, const QByteArray &P, quint8) {
        kept.append(P);
        if (kept.size() == 1) {
            Answer("802304"
                   "02030405060708");
            afterInner = P;
        }
        return true;
    });
    Answer("802304"
           "0100");
    EXPECT_EQ(afterInner, Bytes("0100"));
    Answer("802304"
           "09");
    Answer("802304"
           "0a0b0c");
    EXPECT_EQ(kept, (QList<QByteArray>{Bytes("0100"), Bytes("02030405060708"), Bytes("0a0b0c")}));
    EXPECT_EQ(View.LabAns,
              QStringLiteral("Ответ: [10:20:30] 8023040A0B0C") +
                  QString::number(CalcCS(Bytes("8023040a0b0c")), 16).toUpper().rightJustified(2, u'0') +
                  QStringLiteral("  R:.3.2.4 "));
}

TEST_F(CoreTest, CompletionRules) {
    TwoLevels();
    // The core's own rules: the boards' decoders, which judge the payloads, are taken out.
    for (const quint8 addr : {AddrZK, AddrVT1})
        Core.SetBoardDecoder(addr, {});
    const struct {
        int CurBrd;
        int PendCmd;
        const char *Answer;
        int Slot;
        bool Completes;
    } cases[] = {
        {4, 0x15,
         "8043"
         "1600",
         4, true},
        {4, 0x15,
         "8043"
         "1700",
         4, true},
        {4, 0x15,
         "8043"
         "1500",
         4, true},
        {4, 0x15,
         "8043"
         "0100",
         4, false},
        {4, 0x16,
         "8043"
         "1500",
         4, false},
        {1, 0x15,
         "8043"
         "1500",
         4, false}, // another slot than the selected one: counted and decoded only
        {1, 0x01,
         "8053"
         "0100",
         1, true},
        {4, 0x01,
         "8053"
         "0100",
         1, false},
        {4, 0x15,
         "8053"
         "1600",
         1, false}, // a state code from another board does not complete the modem's request
    };
    // Decoders that take every answer, so that only the completion sets the status.
    for (const quint8 addr : {AddrZK, AddrVT1})
        Core.SetBoardDecoder(addr, [](quint16, TStructDev &, const QByteArray &, quint8) { return true; });
    for (const auto &c : cases) {
        Select(1, c.CurBrd);
        St.PendDir = 1;
        St.PendCmd = quint8(c.PendCmd);
        View.Status.clear();
        const quint32 before = Devs.Dev(1).Brds[std::size_t(c.Slot)].Answers;
        Answer(c.Answer);
        EXPECT_EQ(View.Status.size(), c.Completes ? 1 : 0) << c.Answer << " brd " << c.CurBrd;
        EXPECT_EQ(Devs.Dev(1).Brds[std::size_t(c.Slot)].Answers, before + 1) << c.Answer;
    }
}

TEST_F(CoreTest, UnknownBoardsAndFailingDecoders) {
    TwoLevels();
    Select(1, 4);
    St.PendDir = 1;
    St.PendCmd = 3;
    Answer("8083"
           "0300"); // receiver filter: only logged, forced
    EXPECT_TRUE(View.Has(QStringLiteral(" Unknown brd")));
    EXPECT_EQ(Devs.Dev(1).Brds[5].Answers, 1u);
    EXPECT_TRUE(View.Status.isEmpty());

    Core.SetBoardDecoder(4, [](quint16, TStructDev &, const QByteArray &, quint8) { return false; });
    Answer("8043"
           "0300");
    ASSERT_EQ(View.Status.size(), 2);
    EXPECT_EQ(View.Status[1],
              (std::pair<QString, quint32>{QStringLiteral("[10:20:30] Команда чтения исполнена с ошибкой"),
                                           0x000080}));
    EXPECT_EQ(St.RWStatusText, QStringLiteral("[10:20:30] Команда чтения исполнена с ошибкой"));

    // A board that keeps failing, with answers that complete the request or not, adds the suffix
    // once: the label keeps its text and its colour.
    for (const char *again : {"80430300", "80430500", "80430300"}) {
        Answer(again);
        EXPECT_EQ(View.Status.last(),
                  (std::pair<QString, quint32>{
                      QStringLiteral("[10:20:30] Команда чтения исполнена с ошибкой"), 0x000080}))
            << again;
    }
    // A request sent anew is followed by its own failure, once.
    Core.SetRWStatus(QStringLiteral("[10:20:30] Команда отправлена..."), 0x0000DD);
    Answer("80430500");
    Answer("80430500");
    EXPECT_EQ(St.RWStatusText, QStringLiteral("[10:20:30] Команда отправлена... с ошибкой"));
}
