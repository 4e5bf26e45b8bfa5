// The modem board firmware write: the start's file checks, the session request, the blocks and
// their acknowledgements, the adaptive time-out and the repeats, the board's error answers, the
// texts of the dialog, and whole writes against the simulated board.
#include "FwFixture.h"

#include <QRandomGenerator>
#include <sys/stat.h>

namespace {
QString Hex(const QByteArray &B) {
    return QString::fromLatin1(B.toHex());
}
} // namespace

TEST_F(FwTest, ImagesAreSplitIntoBlocksOf256Bytes) {
    const struct {
        qsizetype Size;
        QList<qsizetype> DataBytes;
    } cases[] = {
        {1000, {256, 256, 256, 232}},
        {1024, {256, 256, 256, 256, 0}}, // the last block carries only its three header bytes
        {1, {1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Size);
        Sent.clear();
        const QByteArray img = Image(c.Size, quint32(c.Size));
        Begin(img);
        ASSERT_TRUE(RunToEnd());
        const QList<QByteArray> b = Blocks();
        ASSERT_EQ(b.size(), c.DataBytes.size());
        for (qsizetype k = 0; k < b.size(); ++k) {
            EXPECT_EQ(b[k].size() - 3, c.DataBytes[k]);
            EXPECT_EQ(b[k].left(3), Ans(CmdZKFwMcu, quint16(k), true));
            EXPECT_EQ(b[k].mid(3), img.mid(k * 256, 256));
        }
        EXPECT_EQ(Board.Image[0], img);
        EXPECT_TRUE(Board.Complete[0]);
        EXPECT_EQ(Fw.View().LabProgress, QStringLiteral("Завершено."));
        EXPECT_FALSE(Fw.TimerActive());
    }
    // Not in debug mode, the dialog closes by itself each time.
    EXPECT_EQ(FwView.Closed, 3);
    EXPECT_EQ(Fw.Mode(), FwModeIdle);
}

TEST_F(FwTest, WholeImageOf256KBWithTenPercentOfAcknowledgementsLost) {
    Board.DropAcks = 0.1;
    Board.Seed = 11;
    const QByteArray img = Image(256 * 1024 + 77);
    Begin(img, true);
    EXPECT_EQ(Fw.View().Caption, QStringLiteral("Запись программы FPGA"));
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Fw.View().LabProgress, QStringLiteral("Завершено."));
    EXPECT_EQ(Board.Image[1], img);
    EXPECT_TRUE(Board.Complete[1]);
    EXPECT_TRUE(Board.Image[0].isEmpty());
    EXPECT_GT(Board.Dropped, 50);
    // Every lost acknowledgement cost one repeat and nothing else: no block went out twice
    // because of a time-out too short.
    const QList<QByteArray> b = Blocks();
    EXPECT_EQ(b.size(), 1025 + Board.Dropped);
    EXPECT_EQ(Board.Repeats, Board.Dropped);
    EXPECT_TRUE(FwView.EverShowed(QStringLiteral("(повторный запрос №1)")));
    EXPECT_GE(Fw.Timeout(), FwMinTimeout);
    // Block 258 of an FPGA session.
    bool found = false;
    for (const QByteArray &p : b)
        if (p.startsWith(QByteArray::fromHex("030281"))) found = true;
    EXPECT_TRUE(found);
    for (quint32 k = 0; k <= 1024; ++k)
        ASSERT_TRUE(Fw.Acked(k)) << k;
}

TEST_F(FwTest, SessionRequestCarriesTheSessionNumberWithBit15Clear) {
    const struct {
        quint16 Drawn;
        bool Fpga;
        const char *Request;
    } cases[] = {
        {0x1234, false, "023412"},
        {0x7FFF, true, "03ff7f"},
        {0xFFFF, false, "02ff7f"}, // bit 15 is cleared
        {0x8000, false, "020100"}, // and the number is never 0
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Request);
        Sent.clear();
        NextSession = c.Drawn;
        Begin(Image(10), c.Fpga);
        EXPECT_EQ(Fw.View().ButClose, QStringLiteral("Отмена"));
        Fw.TimerRWTimer();
        Relay();
        ASSERT_EQ(Sent.size(), 1);
        EXPECT_EQ(Hex(Sent[0]), QLatin1String(c.Request));
        EXPECT_EQ(Fw.View().LabProgress, QStringLiteral("Запрос на запись ПО"));
        EXPECT_TRUE(Fw.View().LabTime.isEmpty());
        // The session request has no time-out: a minute later nothing more was sent.
        Wire.clear();
        Run(60'000);
        EXPECT_EQ(Sent.size(), 1);
        EXPECT_EQ(Fw.State(), FwStOpen);
        Fw.FwStop();
    }
    for (int i = 0; i < 5000; ++i) {
        const quint16 n = TFwZKEngine::DefaultRandom();
        ASSERT_TRUE(n >= 1 && n <= 0x7FFF) << n;
    }
}

// The board's answers, from the simulated board, and how each session ends.
TEST_F(FwTest, BoardAnswersEndTheSessionAsTheyShould) {
    const struct {
        const char *Name;
        void (*Fault)(TSimFwZK &);
        qsizetype Size;
        QString End;
        int BlocksSent;
    } cases[] = {
        {"sequence violated", [](TSimFwZK &B) { B.ViolateAt = 2; }, 1000, Error(3), 3},
        {"session over while blocks remain", [](TSimFwZK &B) { B.EndAt = 1; }, 1000, Error(4), 2},
        {"session over on the last block", [](TSimFwZK &B) { B.EndOnLast = true; }, 1000,
         QStringLiteral("Завершено."), 4},
        // Another block's number: logged, and the block in flight goes out again.
        {"another block acknowledged", [](TSimFwZK &B) { B.OtherAt = 1, B.OtherBlock = 300; }, 1000,
         QStringLiteral("Завершено."), 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Sent.clear();
        Board = TSimFwZK();
        c.Fault(Board);
        St.DebugMode = true;
        Begin(Image(c.Size));
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Fw.View().LabProgress, c.End);
        EXPECT_TRUE(Fw.View().LabTime.isEmpty());
        EXPECT_EQ(Fw.View().ButClose, QStringLiteral("Закрыть"));
        EXPECT_EQ(Blocks().size(), c.BlocksSent);
        EXPECT_FALSE(Fw.TimerActive());
        // A late answer once the session has ended changes nothing.
        const TFwZKView before = Fw.View();
        Fw.GetInfFW(1, Core.Dev(1), Ans(CmdZKFwMcu, FwSeqViolated, true), SlotZK);
        EXPECT_EQ(Fw.View().LabProgress, before.LabProgress);
        EXPECT_FALSE(Fw.TimerActive());
        Fw.FwStop();
    }
    EXPECT_TRUE(View.Has(QStringLiteral("!!! FW ZK N_BL = 300")));
    EXPECT_TRUE(View.Has(QStringLiteral("  GetInf CMD FRW err=3")));
    EXPECT_TRUE(View.Has(QStringLiteral("  GetInf CMD FRW err=4")));
}

// Answers staged while the session is opened.
TEST_F(FwTest, AnswersWhileTheSessionIsOpened) {
    Begin(Image(600));
    Fw.TimerRWTimer(); // the session request
    const auto answer = [this](const QByteArray &P) { Fw.GetInfFW(1, Core.Dev(1), P, SlotZK); };
    // The session's number with bit 7 of its high byte set is a block answer, not the session's;
    // no block has gone out, so block answers are ignored.
    answer(Ans(CmdZKFwMcu, 0x1234, true));
    answer(Ans(CmdZKFwMcu, 0x0000, true));
    EXPECT_EQ(Fw.State(), FwStOpen);
    EXPECT_FALSE(Fw.TimerActive());
    // The session answer opens it whatever its command code; the first block goes at the next tick.
    answer(Ans(CmdZKFwFpga, 0x1234, false));
    EXPECT_EQ(Fw.State(), FwStBlocks);
    Relay();
    Sent.clear();
    Fw.TimerRWTimer();
    Relay();
    ASSERT_EQ(Sent.size(), 1);
    EXPECT_EQ(Sent[0].left(3), Ans(CmdZKFwMcu, 0, true));
    EXPECT_EQ(Fw.View().LabProgress, QStringLiteral("Запись блока 1. Записано блоков: 0/3"));

    // Another session number, or an answer too short: a wrong answer.
    for (const QByteArray &wrong : {Ans(CmdZKFwMcu, 0x1235, false), QByteArray::fromHex("0234")}) {
        Fw.FwStop();
        Begin(Image(600));
        Fw.TimerRWTimer();
        answer(wrong);
        EXPECT_EQ(Fw.State(), FwStWrongAnswer);
        Fw.TimerRWTimer();
        EXPECT_EQ(Fw.View().LabProgress, Error(2));
        EXPECT_EQ(Fw.View().ButClose, QStringLiteral("Закрыть"));
        EXPECT_EQ(Fw.State(), FwStIdle);
    }
    // The board refuses the session: the session ends with the broken sequence, also before its
    // first block; before the request went out the refusal is not this session's.
    for (const bool opened : {false, true}) {
        SCOPED_TRACE(opened);
        Fw.FwStop();
        Begin(Image(600));
        answer(Ans(CmdZKFwMcu, FwSeqViolated, true));
        EXPECT_EQ(Fw.State(), FwStOpen);
        Fw.TimerRWTimer(); // the session request
        if (opened) answer(Ans(CmdZKFwMcu, 0x1234, false));
        answer(Ans(CmdZKFwMcu, FwSeqViolated, true));
        EXPECT_EQ(Fw.State(), FwStSequence);
        EXPECT_TRUE(View.Has(QStringLiteral("  GetInf CMD FRW err=3")));
        Fw.TimerRWTimer();
        EXPECT_EQ(Fw.View().LabProgress, Error(3));
        EXPECT_EQ(Fw.View().ButClose, QStringLiteral("Закрыть"));
        EXPECT_FALSE(Fw.TimerActive());
    }
    // The board ends the session while it is opened: its request has no answer to come, at the
    // next tick; before the request went out the end is not this session's.
    for (const bool sent : {false, true}) {
        SCOPED_TRACE(sent);
        Fw.FwStop();
        Begin(Image(600));
        if (sent) Fw.TimerRWTimer(); // the session request
        View.Log.clear();
        answer(Ans(CmdZKFwMcu, FwSessionOver, true));
        EXPECT_EQ(Fw.State(), sent ? FwStNoAnswer : FwStOpen);
        EXPECT_EQ(Fw.TimerActive(), true);
        Fw.TimerRWTimer();
        if (!sent) {
            EXPECT_EQ(Fw.View().LabProgress, QStringLiteral("Запрос на запись ПО"));
            continue;
        }
        EXPECT_EQ(Fw.View().LabProgress, Error(1));
        EXPECT_EQ(Fw.View().ButClose, QStringLiteral("Закрыть"));
        EXPECT_FALSE(Fw.TimerActive());
        EXPECT_FALSE(View.Has(QStringLiteral("  GetInf CMD FRW err=1")));
    }
    // A step that comes again before the session opened: no answer.
    Fw.FwStop();
    Begin(Image(600));
    Fw.FwStep();
    Fw.FwStep();
    Fw.TimerRWTimer();
    EXPECT_EQ(Fw.View().LabProgress, Error(1));
}

TEST_F(FwTest, RoundTripSetsTheNextTimeout) {
    const struct {
        qint64 RoundTrip;
        quint32 Timeout;
    } cases[] = {
        {180, 720},
        {1000, 4000},
        {100, 500}, // four round trips of 100 ms would be less than a drain and a tick allow
        {0, 500},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.RoundTrip);
        Begin(Image(2000));
        EXPECT_EQ(Fw.Timeout(), FwFirstTimeout);
        Fw.TimerRWTimer();
        Fw.GetInfFW(1, Core.Dev(1), Ans(CmdZKFwMcu, 0x1234, false), SlotZK);
        Fw.TimerRWTimer(); // block 0
        EXPECT_EQ(Fw.Period(), FwFirstTimeout);
        Ms.T += c.RoundTrip;
        Fw.GetInfFW(1, Core.Dev(1), Ans(CmdZKFwMcu, 0, true), SlotZK);
        EXPECT_EQ(Fw.Timeout(), c.Timeout);
        Fw.TimerRWTimer(); // block 1 waits the new time-out
        EXPECT_EQ(Fw.Period(), c.Timeout);
        EXPECT_EQ(Fw.Block(), 1U);
        Fw.FwStop();
    }

    // During a wait of 720 ms the time text counts whole seconds, 0 all the way.
    Begin(Image(2000));
    Fw.TimerRWTimer();
    Fw.GetInfFW(1, Core.Dev(1), Ans(CmdZKFwMcu, 0x1234, false), SlotZK);
    Fw.TimerRWTimer();
    Ms.T += 180;
    Fw.GetInfFW(1, Core.Dev(1), Ans(CmdZKFwMcu, 0, true), SlotZK);
    Fw.TimerRWTimer();
    for (int i = 0; i < 14; ++i) {
        Fw.TimerRWTimer();
        ASSERT_EQ(Fw.View().LabTime, QStringLiteral("Ожидание ответа 0 сек")) << i;
    }
    // The 15th tick reaches 750 ms: block 1 goes out again, and the text tells the repeat. The
    // repeat waits twice as long, since the board may have slowed down.
    Fw.TimerRWTimer();
    EXPECT_EQ(Fw.Repeat(), 1U);
    EXPECT_EQ(Fw.Period(), 1440U);
    Fw.TimerRWTimer();
    EXPECT_EQ(Fw.View().LabTime, QStringLiteral("Ожидание ответа 1 сек(повторный запрос №1)"));
    // The acknowledgement of a block sent twice may answer its first sending: it is not measured,
    // and the longer wait stays.
    Ms.T += 10;
    Fw.GetInfFW(1, Core.Dev(1), Ans(CmdZKFwMcu, 1, true), SlotZK);
    EXPECT_EQ(Fw.Timeout(), 1440U);
    // Blocks 2..7, the last of 2000 bytes; the session ends through its 20 ms wait.
    Fw.TimerRWTimer(); // block 2
    for (quint16 k = 2; k <= 7; ++k) {
        Fw.GetInfFW(1, Core.Dev(1), Ans(CmdZKFwMcu, k, true), SlotZK);
        Fw.TimerRWTimer();
    }
    EXPECT_EQ(Fw.State(), FwStDone);
    EXPECT_EQ(Fw.Period(), FwDonePeriod);
    EXPECT_EQ(Fw.View().LabTime, QStringLiteral("Ожидание ответа 0 сек"));
    FwView.Changes.clear();
    Fw.TimerRWTimer();
    ASSERT_FALSE(FwView.Changes.isEmpty());
    EXPECT_EQ(FwView.Changes.back().LabProgress, QStringLiteral("Завершено."));
    EXPECT_TRUE(FwView.Changes.back().LabTime.isEmpty());
}

TEST_F(FwTest, FirstBlockWaits72SecondsThenGoesAgain) {
    Board.DropAcks = 1; // the board never acknowledges
    Begin(Image(300));
    Run(1000);
    ASSERT_EQ(Blocks().size(), 1);
    EXPECT_EQ(Fw.View().LabTime, QStringLiteral("Ожидание ответа 71 сек"));
    Run(71'150);
    ASSERT_EQ(Blocks().size(), 2);
    EXPECT_EQ(Fw.Repeat(), 1U);
    EXPECT_TRUE(Fw.View().LabTime.endsWith(QStringLiteral(" сек(повторный запрос №1)")));
    // No limit to the repeats: they go on at the same period.
    Run(72'000 * 3);
    EXPECT_EQ(Blocks().size(), 5);
    EXPECT_EQ(Fw.Repeat(), 4U);
    EXPECT_EQ(Fw.View().LabProgress, QStringLiteral("Запись блока 1. Записано блоков: 0/2"));
    EXPECT_EQ(Fw.View().Progress, 0);
}

TEST_F(FwTest, StartChecksTheFile) {
    const QString dir = Tmp.filePath(QStringLiteral("dir.cbi"));
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString fifo = Tmp.filePath(QStringLiteral("pipe.cbi"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString notFound = QStringLiteral("Файл не найден или нет доступа.");
    const QString tooBig = QStringLiteral("FW : Файл большого размера");
    const struct {
        const char *Name;
        QString Path;
        QStringList Log;
    } cases[] = {
        {"missing", Tmp.filePath(QStringLiteral("none.cbi")), {notFound}},
        {"no path", QString(), {notFound}},
        {"empty",
         File({}, QStringLiteral("empty.cbi")),
         {QStringLiteral("Файл найден %1"), QStringLiteral("Размер: 0"), notFound}},
        {"directory", dir, {QStringLiteral("Файл найден %1"), notFound}},
        {"pipe", fifo, {QStringLiteral("Файл найден %1"), notFound}},
        {"over the limit",
         File(QByteArray(0x200000, 'x'), QStringLiteral("big.cbi")),
         {QStringLiteral("Файл найден %1"), QStringLiteral("Размер: 2097152"), tooBig}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        View.Log.clear();
        Seen = 0;
        EXPECT_FALSE(Fw.ButZKFwStartClick(false, c.Path));
        QStringList want;
        for (const QString &l : c.Log)
            want.append(l.contains(u"%1") ? l.arg(c.Path) : l);
        EXPECT_EQ(View.Lines(), want);
        EXPECT_EQ(Fw.Mode(), FwModeIdle);
    }
    EXPECT_EQ(Dlg.Messages.size(), qsizetype(std::size(cases)));
    EXPECT_EQ(Dlg.Messages[0].Text, QStringLiteral("Будет произведена запись ПО в плату. Продолжить?"));
    EXPECT_EQ(Dlg.Messages[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(Dlg.Messages[0].Buttons, TMsgButtons(mbOK | mbCancel));

    // The largest image is taken: 8192 blocks, the last with 255 bytes.
    const QByteArray big = Image(0x1FFFFF);
    const QString path = File(big, QStringLiteral("max.lbi"));
    View.Log.clear();
    ASSERT_TRUE(Fw.ButZKFwStartClick(true, path));
    EXPECT_EQ(View.Lines(),
              (QStringList{QStringLiteral("Файл найден ") + path, QStringLiteral("Размер: 2097151")}));
    EXPECT_EQ(Fw.Size(), 0x1FFFFFU);
    EXPECT_EQ(Fw.Mode(), FwModeFPGA);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(Fw.Data()), big.size()), big);
    quint32 first = 99;
    EXPECT_EQ(Fw.FwPending(first), 8192);
    EXPECT_EQ(first, 0U);
    EXPECT_EQ(Fw.View().LabProgress, QStringLiteral("Запись блока 1. Записано блоков: 0/8192"));

    // Anything but OK in the confirmation ends the click before the file is looked at.
    View.Log.clear();
    Dlg.MessageAnswers = {mbCancel};
    EXPECT_FALSE(Fw.ButZKFwStartClick(false, path));
    EXPECT_TRUE(View.Log.isEmpty());
    // Nothing was sent on any of these.
    Relay();
    EXPECT_TRUE(Sent.isEmpty());
}

TEST_F(FwTest, CancelDuringTheSessionRequest) {
    Begin(Image(600));
    Fw.TimerRWTimer();
    Relay();
    ASSERT_EQ(Sent.size(), 1);
    Fw.FwStop(); // the dialog's close
    EXPECT_EQ(Fw.Mode(), FwModeIdle);
    View.Log.clear();
    Seen = 0;
    ASSERT_TRUE(RunUntil([this] { return Wire.empty(); }, 1000));
    Run(300);
    EXPECT_EQ(Fw.State(), FwStOpen);
    EXPECT_FALSE(Fw.TimerActive());
    EXPECT_EQ(Sent.size(), 1);
    EXPECT_TRUE(View.Has(QStringLiteral("    GetInf FW ZK ")));
}

// Answers of a session cancelled while its blocks went out reach the next session late.
TEST_F(FwTest, LateAnswersOfAnEarlierSessionChangeNothing) {
    const QByteArray img = Image(3000);
    Begin(img);
    ASSERT_TRUE(RunUntil([this] { return Blocks().size() == 4; }, 10'000));
    Fw.FwStop();
    Wire.clear();
    Sent.clear();

    NextSession = 0x2222;
    Begin(img);
    Fw.TimerRWTimer();
    Relay();
    ASSERT_EQ(Hex(Sent.back()), QLatin1String("022222"));
    const auto answer = [this](const QByteArray &P) { Fw.GetInfFW(1, Core.Dev(1), P, SlotZK); };
    // While the session is opened: the old session's block 3 and its session answer.
    answer(Ans(CmdZKFwMcu, 3, true));
    answer(Ans(CmdZKFwMcu, 0x1234, false));
    EXPECT_EQ(Fw.State(), FwStOpen);
    EXPECT_FALSE(Fw.TimerActive());
    // Opened, before its first block went out: the old session's end and an acknowledgement of
    // block 0 are no answers to anything sent in this one.
    answer(Ans(CmdZKFwMcu, 0x2222, false));
    EXPECT_EQ(Fw.State(), FwStBlocks);
    answer(Ans(CmdZKFwMcu, FwSessionOver, true));
    answer(Ans(CmdZKFwMcu, 0, true));
    EXPECT_EQ(Fw.State(), FwStBlocks);
    EXPECT_FALSE(Fw.Acked(0));
    // The board's own answer to the session request comes now, and the write goes on as usual.
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Fw.View().LabProgress, QStringLiteral("Завершено."));
    EXPECT_EQ(Board.Image[0], img);
    ASSERT_FALSE(Blocks().isEmpty());
    EXPECT_EQ(Blocks().front().left(3), Ans(CmdZKFwMcu, 0, true));
    EXPECT_EQ(Blocks().size(), 12);
    EXPECT_EQ(Board.Sessions, 2);
}

TEST_F(FwTest, DebugModeKeepsTheDialogOpenAtTheEnd) {
    St.DebugMode = true;
    Begin(Image(700));
    EXPECT_FALSE(Fw.AutoClose());
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(FwView.Closed, 0);
    EXPECT_EQ(Fw.View().LabProgress, QStringLiteral("Завершено."));
    EXPECT_EQ(Fw.View().ButClose, QStringLiteral("Закрыть"));
    EXPECT_EQ(Fw.View().Progress, 100);
    EXPECT_TRUE(View.Has(QStringLiteral("FW: timer")));
    EXPECT_TRUE(View.Lines().filter(QStringLiteral("    FW : new timeout = ")).size() >= 2);
}

// Answers that come late, overtaken by later ones, or twice, on a board answering in about 200 ms:
// an answer to a block already acknowledged sends nothing again, and the time-out follows a board
// that slows down for good.
TEST_F(FwTest, LateReorderedAndDuplicatedAcknowledgements) {
    using TFault = std::function<QList<int>(quint32, int)>;
    const struct {
        const char *Name;
        TFault Fault;
        int Repeats;          // blocks sent again, at most
        quint32 SentOnceFrom; // every block from this one on went out once
        quint32 MinTimeout;   // at the end
    } cases[] = {
        // Block 20 goes out again after its time-out, is acknowledged for that sending, and the
        // answer to its first sending comes 3 s late, after the answers of the next blocks.
        {"one answer 3 s late", [](quint32 B, int S) { return QList<int>{B == 20 && S == 1 ? 3000 : 0}; }, 1,
         21, FwMinTimeout},
        // Each answer twice: at once, and again after the next blocks' answers.
        {"every answer duplicated",
         [](quint32, int) {
             return QList<int>{0, 700};
         },
         0, 0, FwMinTimeout},
        {"every third answer duplicated late",
         [](quint32 B, int) {
             return QList<int>{0, B % 3 ? 0 : 1900};
         },
         0, 0, FwMinTimeout},
        // From block 1 on the board answers 2 s later than before, for good.
        {"the board slows down", [](quint32 B, int) { return QList<int>{B >= 1 ? 2000 : 0}; }, 3, 4,
         4 * 2200},
    };
    const QByteArray img = Image(201 * 256 - 100);
    St.DebugMode = true; // for the log of the answers only logged
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Sent.clear();
        Wire.clear();
        Board = TSimFwZK();
        Board.DelayMs = 200;
        AnswerFault = c.Fault;
        Begin(img);
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Fw.View().LabProgress, QStringLiteral("Завершено."));
        EXPECT_EQ(Board.Image[0], img);
        EXPECT_TRUE(Board.Complete[0]);
        EXPECT_EQ(Board.Sessions, 1);
        EXPECT_LE(Blocks().size(), 201 + c.Repeats);
        for (const auto &[block, sendings] : Sendings)
            EXPECT_TRUE(block < c.SentOnceFrom || sendings == 1)
                << block << " went out " << sendings << " times";
        EXPECT_GE(Fw.Timeout(), c.MinTimeout);
        Fw.FwStop();
    }
    EXPECT_TRUE(View.Has(QStringLiteral("!!! FW ZK N_BL = 20")));
}

// The pending blocks, kept from step to step, against the flags themselves after every step: the
// count, the lowest unacknowledged block and the progress text, through repeats, answers twice or
// out of order, the session's end as the last block's answer, the last short or empty block, and
// a new job after one written in part.
TEST_F(FwTest, PendingBlocksFollowTheAcknowledgements) {
    enum TKind { Tick, Ack, Over, Lose, NewJob };
    struct TStep {
        TKind Kind;
        int N = 0; // the block acknowledged, or the new job's size
    };
    const struct {
        const char *Name;
        qsizetype Size;
        QList<TStep> Steps;
        QList<quint16> Sent; // the block numbers sent, in order
    } cases[] = {
        {"in order, the last block short",
         1000,
         {{Tick}, {Ack, 0}, {Tick}, {Ack, 1}, {Tick}, {Ack, 2}, {Tick}, {Ack, 3}, {Tick}},
         {0, 1, 2, 3}},
        {"an empty last block, answered by the session's end",
         1024,
         {{Tick}, {Ack, 0}, {Tick}, {Ack, 1}, {Tick}, {Ack, 2}, {Tick}, {Ack, 3}, {Tick}, {Over}, {Tick}},
         {0, 1, 2, 3, 4}},
        {"a lost answer, then answers twice",
         600,
         {{Tick}, {Ack, 0}, {Tick}, {Lose}, {Ack, 1}, {Ack, 1}, {Ack, 0}, {Tick}, {Ack, 2}, {Tick}},
         {0, 1, 1, 2}},
        {"answers of other blocks",
         1300,
         {{Tick},
          {Ack, 3},
          {Tick},
          {Ack, 0},
          {Tick},
          {Ack, 5},
          {Ack, 0},
          {Tick},
          {Ack, 1},
          {Tick},
          {Ack, 2},
          {Tick},
          {Ack, 3},
          {Tick},
          {Ack, 4},
          {Tick},
          {Over},
          {Tick}},
         {0, 0, 1, 1, 2, 3, 4, 5}},
        {"a new job after one written in part",
         2560,
         {{Tick},
          {Ack, 0},
          {Tick},
          {Ack, 1},
          {Tick},
          {Ack, 2},
          {NewJob, 600},
          {Tick},
          {Ack, 0},
          {Tick},
          {Ack, 1},
          {Tick},
          {Ack, 2},
          {Tick}},
         {0, 1, 2, 0, 1, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Sent.clear();
        quint32 blocks = 0;
        const auto open = [&](qsizetype Size) {
            Begin(Image(Size));
            blocks = quint32(Size / 256 + 1);
            Fw.TimerRWTimer(); // the session request
            Fw.GetInfFW(1, Core.Dev(1), Ans(CmdZKFwMcu, 0x1234, false), SlotZK);
        };
        open(c.Size);
        for (qsizetype i = 0; i < c.Steps.size(); ++i) {
            SCOPED_TRACE(i);
            const TStep &s = c.Steps[i];
            switch (s.Kind) {
            case Tick:
                Fw.TimerRWTimer();
                break;
            case Ack:
                // A round trip of 100 ms: the next block waits 500 ms.
                Ms.T += 100;
                Fw.GetInfFW(1, Core.Dev(1), Ans(CmdZKFwMcu, quint16(s.N), true), SlotZK);
                break;
            case Over:
                Fw.GetInfFW(1, Core.Dev(1), Ans(CmdZKFwMcu, FwSessionOver, true), SlotZK);
                break;
            case Lose:
                // No answer: the block in flight goes out again when its wait runs out.
                for (const quint32 repeats = Fw.Repeat(); Fw.Repeat() == repeats;)
                    Fw.TimerRWTimer();
                break;
            case NewJob:
                Fw.FwStop();
                open(s.N);
                break;
            }
            quint32 lowest = 0, acked = 0;
            bool found = false;
            for (quint32 k = 0; k < blocks; ++k) {
                if (Fw.Acked(k))
                    ++acked;
                else if (!found)
                    lowest = k, found = true;
            }
            quint32 block = 99;
            ASSERT_EQ(Fw.FwPending(block), qint32(blocks - acked));
            EXPECT_EQ(block, lowest);
            EXPECT_EQ(Fw.View().LabProgress, QStringLiteral("Запись блока %1. Записано блоков: %2/%3")
                                                 .arg(lowest + 1)
                                                 .arg(acked)
                                                 .arg(blocks));
        }
        EXPECT_EQ(Fw.State(), FwStDone);
        Relay();
        QList<quint16> sent;
        for (const QByteArray &p : Blocks())
            sent.append(quint16(quint8(p[1]) | (quint8(p[2]) & 0x7F) << 8));
        EXPECT_EQ(sent, c.Sent);
        Fw.FwStop();
    }
}
