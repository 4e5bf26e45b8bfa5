// The flash transfer engine: the requests of a job block after block, the answer checks and their
// codes, the progress texts and the pacing, and which answers a job takes at all.
#include "CoreFixture.h"
#include "Dispatch.h"
#include "VTBoards.h"

namespace {
// The check byte of the flash blocks, computed bit by bit (reflected polynomial $8C).
quint8 Crc8(const QByteArray &D, quint8 C = 0xFF) {
    // Each byte is XORed into the register, then shifted out eight times, and 0x8C is XORed in
    // whenever the bit shifted out is 1; with no final XOR, feeding a block's own check byte after
    // the block leaves 0.
    for (const char ch : D) {
        C = quint8(C ^ quint8(ch));
        for (int k = 0; k < 8; ++k)
            C = (C & 1) ? quint8((C >> 1) ^ 0x8C) : quint8(C >> 1);
    }
    return C;
}
QByteArray Addr(quint32 A) {
    // Three address bytes, high byte first: 0xE0000 gives 0E 00 00, and 0x8E0010 gives 8E 00 10,
    // so bit 23 (the last-block mark) survives because the char conversion keeps only the low
    // eight bits.
    return QByteArray(1, char(A >> 16)) + char(A >> 8 & 0xFF) + char(A & 0xFF);
}
// A read answer carrying Data from A, with its check byte (Bad: a wrong one).
QByteArray ReadAns(quint32 A, const QByteArray &Data, bool Bad = false) {
    const QByteArray body = Addr(A) + Data;
    // Layout 0x10, address, data, then the check over address and data only; Bad flips bit 0 so
    // the check can never match.
    return QByteArray(1, '\x10') + body + char(Crc8(body) ^ (Bad ? 1 : 0));
}
QByteArray Ack(quint32 A, quint8 C) {
    // An acknowledgement echoes the address and a check byte and carries no data.
    return QByteArray(1, '\x10') + Addr(A) + char(C);
}
QByteArray Pattern(int Len, int Seed = 0) {
    QByteArray b(Len, '\0');
    for (int i = 0; i < Len; ++i)
        b[i] = char((i * 7 + Seed) & 0xFF);
    return b;
}

// Records every view call in order, so tests can compare the last entries or count the closes.
class TRecFrw : public IFrwView {
public:
    QStringList Status, Progress, Memo;
    QList<int> Percent;
    int Closed = 0;
    void FrwStatus(const QString &T) override { Status.append(T); }
    void FrwProgress(int P, const QString &T) override {
        Percent.append(P);
        Progress.append(T);
    }
    void FrwMemo(const QString &L) override { Memo.append(L); }
    void FrwClose() override { ++Closed; }
};

class FrwTest : public CoreTest {
protected:
    TDispatcher Dispatcher{Core, Dlg};
    TFlashEngine &Frw = Core.VT().Frw();
    TRecFrw Rec;
    void SetUp() override {
        CoreTest::SetUp();
        TwoLevels();
        Select(1, 1);
        // The view is attached after the base setup, and TearDown clears it again before Rec is
        // destroyed along with the fixture.
        Frw.SetView(&Rec);
    }
    void TearDown() override { Frw.SetView(nullptr); }
    // Every job starts from FrwReset, so no marks, mode or timer state carry over between cases in
    // one test.
    TFrwShowView Job(TFrwMode Mode, quint16 Size, quint32 From, quint32 Count) {
        Frw.FrwReset();
        Frw.SetMode(Mode);
        Frw.SetBlockSize(Size);
        Frw.SetEnable(true);
        Frw.MarkReq(From, Count);
        return Frw.FrwStart();
    }
    // The payloads sent since the last call, as hex.
    QStringList Requests() {
        QStringList r;
        // Only outgoing lines of the 0053 command are kept; mid(8, size-10) drops the first 8 and
        // the last 2 characters, leaving the hex payload.
        for (const QString &l : View.Lines().filter(QStringLiteral(" >> 0053")))
            r.append(l.mid(8, l.size() - 10));
        // Clearing the log makes the next call see only requests sent after this one.
        View.Log.clear();
        return r;
    }
    void Ans(const QByteArray &P, quint8 Slot = 1, quint16 Dev = 1) {
        // The defaults, slot 1 of device 1, are the board the job talks to.
        Core.VT().GetInfVT(Dev, Devs.Dev(Dev), P, Slot);
    }
    bool Logged(const QString &L) const { return View.Has(L); }
};
} // namespace

TEST(FlashCrc, ReflectedPolynomialOfTheCatalogue) {
    // CRC-8/MAXIM-DOW of "123456789" (start 0) is $A1; the transfer starts from $FF.
    EXPECT_EQ(FlashCrc8(QByteArrayLiteral("123456789"), 0, 0x00), 0xA1);
    // The engine's default start value must match the local reference, which starts from 0xFF.
    EXPECT_EQ(FlashCrc8(QByteArrayLiteral("123456789")), Crc8(QByteArrayLiteral("123456789")));
}

TEST_F(FrwTest, SettingsReadInTwoBlocks) {
    const TFrwShowView show = Job(FrwModeRead, 16, 0xE0000, 32);
    EXPECT_EQ(show.Caption, QStringLiteral("Чтение flash"));
    EXPECT_FALSE(show.MemoVisible);
    EXPECT_EQ(show.Height, 200);
    EXPECT_TRUE(Frw.TimerActive());
    EXPECT_EQ(Frw.TimerInterval(), 20);

    Frw.FrwTick();
    // The request is 0x10, the block's address and one more byte; only the address moves from
    // block to block.
    EXPECT_EQ(Requests(), QStringList{QStringLiteral("100E000003")});
    EXPECT_EQ(Rec.Progress.last(), QStringLiteral("Байт: 0/32"));
    EXPECT_EQ(Rec.Status.last(), QStringLiteral("Запрос  0x0E0000"));
    // While a block is in flight the timer waits 10 s for its answer; an accepted answer brings it
    // back to 20 ms.
    EXPECT_EQ(Frw.TimerInterval(), 10000);

    Ans(ReadAns(0xE0000, Pattern(16)));
    EXPECT_EQ(Frw.TimerInterval(), 20);
    // The second data row prints the check byte, and CRC=00 is the check run over the body plus
    // that byte, which comes to 0 when the byte is right.
    EXPECT_EQ(Rec.Memo.mid(Rec.Memo.size() - 4),
              (QStringList{QStringLiteral(" CMD Flash READ ADDR=0x0E0000 "),
                           QStringLiteral("5A0000 :") + QString::fromLatin1(Pattern(16).toHex().toUpper()),
                           QStringLiteral("5A0010 :") +
                               QString::fromLatin1(
                                   QByteArray(1, char(Crc8(Addr(0xE0000) + Pattern(16)))).toHex().toUpper()) +
                               QStringLiteral("  CRC=00"),
                           QStringLiteral("________")}));
    Frw.FrwTick();
    EXPECT_EQ(Requests(), QStringList{QStringLiteral("100E001003")});
    EXPECT_EQ(Rec.Progress.last(), QStringLiteral("Байт: 16/32"));
    // 16 of 32 bytes gives 50 percent.
    EXPECT_EQ(Rec.Percent.last(), 50);

    Ans(ReadAns(0xE0010, Pattern(16, 5)));
    Frw.FrwTick();
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_EQ(Rec.Progress.last(), QStringLiteral("Байт: 32/32"));
    EXPECT_EQ(Rec.Status.last(), QStringLiteral("Завершено."));
    EXPECT_EQ(Rec.Memo.last(), QStringLiteral("ALL OK. timer off"));
    EXPECT_TRUE(Frw.Finished());
    EXPECT_FALSE(Frw.TimerActive());
    EXPECT_EQ(Rec.Closed, 1);
    EXPECT_EQ(Frw.DataSpan(0xE0000, 32), Pattern(16) + Pattern(16, 5));
    EXPECT_EQ(Devs.Dev(1).Brds[1].Requests, 2u);
}

TEST_F(FrwTest, SettingsWriteMarksTheLastBlock) {
    // Debug mode makes the log visible, the dialog taller, and stops it closing at the end.
    St.DebugMode = true;
    const QByteArray block = Pattern(32, 3);
    for (quint32 i = 0; i < 32; ++i)
        Frw.SetData(0xE0000 + i, quint8(block[i]));
    const TFrwShowView show = Job(FrwModeWrite, 16, 0xE0000, 32);
    EXPECT_EQ(show.Caption, QStringLiteral("Запись flash"));
    EXPECT_TRUE(show.MemoVisible);
    EXPECT_EQ(show.Height, 500);
    const QByteArray body1 = QByteArray::fromHex("0E0000") + block.left(16);
    // The second block is the last one, so its address byte carries bit 23: 0x0E becomes 0x8E.
    const QByteArray body2 = QByteArray::fromHex("8E0010") + block.mid(16);
    const quint8 c1 = Crc8(body1), c2 = Crc8(body2);

    Frw.FrwTick();
    EXPECT_TRUE(Logged(QStringLiteral(" Send WR flash CRC=0x") +
                       QStringLiteral("%1").arg(c1, 2, 16, QLatin1Char('0')).toUpper()));
    EXPECT_EQ(Requests(),
              QStringList{QStringLiteral("10") + QString::fromLatin1((body1 + char(c1)).toHex().toUpper())});
    // Crc() keeps the check byte of the block in flight; tests build matching or mismatching
    // acknowledgements from it.
    EXPECT_EQ(Frw.Crc(), c1);
    EXPECT_EQ(Rec.Memo.mid(Rec.Memo.size() - 2),
              (QStringList{QStringLiteral("WR"),
                           QStringLiteral("10") + QString::fromLatin1(body1.toHex().toUpper())}));
    Ans(Ack(0xE0000, c1));
    // One acknowledgement marks all 16 bytes of its block, 0xE0000 to 0xE000F, and nothing beyond
    // them.
    EXPECT_TRUE(Frw.Done(0xE000F));
    EXPECT_FALSE(Frw.Done(0xE0010));
    Frw.FrwTick();
    EXPECT_EQ(Requests(),
              QStringList{QStringLiteral("10") + QString::fromLatin1((body2 + char(c2)).toHex().toUpper())});
    // The acknowledgement's address is taken without the last-block bit.
    Ans(Ack(0x8E0010, c2));
    Frw.FrwTick();
    EXPECT_TRUE(Frw.Finished());
    // Debug mode keeps the dialog open with its log.
    EXPECT_EQ(Rec.Closed, 0);
}

TEST_F(FrwTest, RejectedAnswersAndTheirCodes) {
    const struct {
        const char *What;
        TFrwMode Mode;
        quint16 Size;
        quint32 From, Count;
        QByteArray Answer;
        // Codes 6, 7 and 9 need the check byte of the request actually sent, so their answers are
        // built inside the loop.
        int Code;
    } cases[] = {
        {"empty", FrwModeRead, 16, 0xE0000, 32, {}, 0},
        {"four bytes", FrwModeRead, 16, 0xE0000, 32, QByteArray::fromHex("100E0000"), 2},
        {"read check byte", FrwModeRead, 16, 0xE0000, 32, ReadAns(0xE0000, Pattern(16), true), 3},
        {"read past the end", FrwModeRead, 4, 0xFFFFC, 4, ReadAns(0xFFFFC, Pattern(8)), 5},
        {"acknowledged check byte", FrwModeWrite, 16, 0xE0000, 32, Ack(0xE0000, 0x00), 6},
        {"acknowledged address", FrwModeWrite, 16, 0xE0000, 32, {}, 7},
        {"acknowledged past the end", FrwModeWrite, 512, 0xFFFF0, 16, Ack(0xFFFF0, 0x00), 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        View.Log.clear();
        Job(c.Mode, c.Size, c.From, c.Count);
        Frw.FrwTick();
        const QStringList first = Requests();
        QByteArray a = c.Answer;
        // Code 7 acknowledges with the right check byte but the next block's address, 0xE0010.
        if (c.Code == 7) a = Ack(0xE0010, Frw.Crc());
        // Code 6 inverts every bit of the check byte, so it cannot match.
        if (c.Code == 6) a = Ack(0xE0000, quint8(Frw.Crc() ^ 0xFF));
        // Code 9: a 512-byte block from 0xFFFF0 would run past the end, so even a correct
        // acknowledgement is rejected.
        if (c.Code == 9) a = Ack(0xFFFF0, Frw.Crc());
        const QByteArray before = Frw.DataSpan(c.From, c.Count);
        // The board decoder stops an empty answer itself; the engine checks it all the same.
        if (a.isEmpty())
            Frw.GetInfFRW(1, Devs.Dev(1), a, 1);
        else
            Ans(a);
        EXPECT_TRUE(Logged(QStringLiteral("  GetInf CMD FRW err") + QString::number(c.Code)));
        // A rejected answer must leave the data and every done mark as they were.
        EXPECT_EQ(Frw.DataSpan(c.From, c.Count), before);
        for (quint32 i = 0; i < c.Count; ++i)
            ASSERT_FALSE(Frw.Done(c.From + i));
        // The same block goes out again 20 ms later.
        EXPECT_EQ(Frw.TimerInterval(), 20);
        Frw.FrwTick();
        // The repeated request must be byte for byte the first one.
        EXPECT_EQ(Requests(), first);
    }
}

TEST_F(FrwTest, AShortReadLeavesTheRestPending) {
    Job(FrwModeRead, 16, 0xE0000, 32);
    Frw.FrwTick();
    Requests();
    // Only 8 of the 16 bytes come back, so only those 8 are marked.
    Ans(ReadAns(0xE0000, Pattern(8)));
    for (quint32 i = 0; i < 16; ++i)
        EXPECT_EQ(Frw.Done(0xE0000 + i), i < 8) << i;
    Frw.FrwTick();
    // The next request starts at the first byte still missing, 0xE0008.
    EXPECT_EQ(Requests(), QStringList{QStringLiteral("100E000803")});
}

TEST_F(FrwTest, OnlyTheJobsOwnAnswersCount) {
    // Read data in a write job, an acknowledgement in a read job, another board's or device's
    // answer, and read data for a block no longer in flight: logged, nothing marked, no repeat.
    const struct {
        const char *What;
        TFrwMode Mode;
        int Answer; // 0 read data for the block in flight, 1 its acknowledgement, 2 stale read data
        quint8 Slot;
        quint16 Dev;
        const char *Why;
    } cases[] = {
        {"read data in a write job", FrwModeWrite, 0, 1, 1, "no read job"},
        {"acknowledgement in a read job", FrwModeRead, 1, 1, 1, "no write job"},
        {"another board", FrwModeRead, 0, 2, 1, "not the job's board"},
        {"another device", FrwModeRead, 0, 1, 2, "not the job's board"},
        {"a stale address", FrwModeRead, 2, 1, 1, "not the address in flight"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        View.Log.clear();
        Job(c.Mode, 16, 0xE0000, 32);
        Frw.FrwTick();
        // This confirms a request is in flight before the foreign answer arrives.
        ASSERT_EQ(Frw.TimerInterval(), 10000);
        const QByteArray a = c.Answer == 1   ? Ack(0xE0000, Frw.Crc())
                             : c.Answer == 2 ? ReadAns(0xE0010, Pattern(16))
                                             : ReadAns(0xE0000, Pattern(16));
        Ans(a, c.Slot, c.Dev);
        EXPECT_TRUE(Logged(QStringLiteral("  GetInf CMD FRW skipped: ") + QString::fromLatin1(c.Why)));
        for (quint32 i = 0; i < 32; ++i)
            ASSERT_FALSE(Frw.Done(0xE0000 + i));
        // A skipped answer does not reschedule the timer: the 10 s wait goes on.
        EXPECT_EQ(Frw.TimerInterval(), 10000);
    }
    // After a job and before any, answers change nothing either.
    Frw.FrwStop();
    Ans(ReadAns(0xE0000, Pattern(16)));
    EXPECT_FALSE(Frw.Done(0xE0000));
    EXPECT_FALSE(Frw.TimerActive());
}

TEST_F(FrwTest, FirmwareBlocksProgressAndTheEnd) {
    // 1536 bytes in 512-byte blocks make 3 blocks; with blocks this size the progress counts
    // blocks, not bytes.
    Job(FrwModeWrite, 512, 0, 1536);
    QStringList progress;
    for (int i = 0; i < 4; ++i) {
        Frw.FrwTick();
        progress.append(Rec.Progress.last());
        const QStringList r = Requests();
        if (i < 3) {
            ASSERT_EQ(r.size(), 1);
            // 1 + 3 + 512 + 1 bytes; the third block is the last.
            EXPECT_EQ(r[0].size(), 2 * 517);
            // Characters 2 and 3 of the hex are the address's high byte; block 2 at 0x400 is sent
            // as 0x800400.
            EXPECT_EQ(r[0].mid(2, 2), i == 2 ? QStringLiteral("80") : QStringLiteral("00"));
            // Acknowledgements carry the plain block address, with no last-block bit.
            Ans(Ack(quint32(i) * 512, Frw.Crc()));
        }
    }
    EXPECT_EQ(progress, (QStringList{QStringLiteral("Блок: 0/3"), QStringLiteral("Блок: 1/3"),
                                     QStringLiteral("Блок: 2/3"), QStringLiteral("Блок: 3/3")}));
    EXPECT_EQ(Rec.Closed, 1);
}

TEST_F(FrwTest, StoppedHaltedAndImpossibleJobs) {
    // A block that would run past the end of the image is never asked for.
    Job(FrwModeRead, 16, 0xFFFF8, 8);
    Frw.FrwTick();
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_EQ(Rec.Status.last(), QStringLiteral("Блок за концом памяти: 0x0FFFF8"));
    EXPECT_FALSE(Frw.TimerActive());

    // A job of no known mode.
    Job(FrwModeNone, 16, 0xE0000, 32);
    Frw.FrwTick();
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_EQ(Rec.Status.last(), QStringLiteral("Неизвестный режим"));
    EXPECT_FALSE(Frw.TimerActive());

    // Shift+Ctrl on the close button: the job stops, the dialog stays.
    Job(FrwModeRead, 16, 0xE0000, 32);
    Frw.FrwTick();
    Requests();
    // Halting stops the job but clears AutoClose, so the dialog stays open, and a later tick sends
    // nothing.
    Frw.FrwHalt();
    EXPECT_FALSE(Frw.AutoClose());
    EXPECT_EQ(Frw.Mode(), FrwModeStopped);
    EXPECT_FALSE(Frw.TimerActive());
    Frw.FrwTick();
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_FALSE(Frw.Finished());

    // Nothing prepared: the request is not built.
    Frw.FrwReset();
    Frw.SetMode(FrwModeRead);
    Frw.SetBlockSize(16);
    Frw.MarkReq(0xE0000, 16);
    Frw.FrwStart();
    Frw.FrwTick();
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_EQ(Frw.TimerInterval(), 10000);
    // 0xFFFFF plus 2 bytes reaches one byte past the end, as does reading at FlashSize itself.
    EXPECT_THROW(Frw.MarkReq(0xFFFFF, 2), ERangeError);
    EXPECT_THROW(Frw.Data(FlashSize), ERangeError);
}
