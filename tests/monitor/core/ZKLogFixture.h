// The modem journal of the core rig, wired as the program wires it: the journal page's builder asks
// the journal first and leaves every other sender to the clock; the modem decoder hands command 9
// to the journal. Device 1 (ID 3) and device 2 are registered, device 1's modem board is opened
// and selected on the journal page.
#pragma once

#include "CoreFixture.h"
#include "ZKLog.h"
#include "ZKLogBytes.h"
#include "uTimes.h"

#include <vector>

class ZKLogTest : public CoreTest {
protected:
    TZKJournal &J = Core.ZKJournal();
    TBoardValues &Values = Rig.Values;
    QByteArray Sent; // the payload of the last request sent
    int Built = 0;   // the requests sent

    void SetUp() override {
        CoreTest::SetUp();
        TwoLevels();
        // The board answered its versions request: its pages are shown.
        Devs.Dev(1).Brds[SlotZK].InfoRead = 1;
        Select(1, SlotZK);
        St.ZKPage = TZKPage::TabZK_Log;
        Seen = View.Sent;
    }
    TDispatcher::TResult Press(TSenderId S) {
        const TDispatcher::TResult r = Rig.Press(S);
        TakeSent();
        return r;
    }
    // An answer of device 1's modem board through the answer parser.
    void Reply(const QByteArray &Payload) { Core.ParseAnswer(WithCS(Bytes("8043") + Payload)); }
    bool Decode(const QByteArray &Payload, quint16 DevN = 1) {
        return J.GetInfZKLOG(DevN, Devs.Dev(DevN), SlotZK, Payload);
    }
    // The open request and its answer.
    void Open(int LastN, bool Full = false) {
        Press(TSenderId::ButRD);
        ASSERT_TRUE(Decode(ZKAnswer(4095, LastN, Full ? ZKEntry(4, 0, 1) : QByteArray())));
    }
    // Entries From .. From + Count - 1 of a board of no slot whose message code is the ring index,
    // so that a row's event text names the index it holds.
    static QByteArray Indexed(int From, int Count) {
        QByteArray e;
        for (int i = 0; i < Count; ++i)
            e += ZKEntry(9, 1000, quint16((From + i) % ZKLogRing));
        return e;
    }
    static QString IndexText(int Index) {
        return QStringLiteral("Неизвестное событие 0x") +
               QStringLiteral("%1").arg(Index, 4, 16, QLatin1Char('0')).toUpper();
    }
    const QString &Cell(int Col, int Row) const { return J.Grid().Cells(Col, Row); }
    // The ring index of the last read request.
    int SentIndex() const { return quint8(Sent[1]) | (quint8(Sent[2]) & 0xF) << 8; }
    // The clock value of a local date-time in the fixed present's period.
    static quint32 ClockOf(const QDateTime &At) { return quint32(LocalUnixTime(At) % ZKClockPeriod); }
    // Takes the requests sent since the last look: the last one's payload without 00, device 1's
    // modem route (43) and the checksum.
    void TakeSent() {
        if (View.Sent == Seen) return;
        Built += View.Sent - Seen;
        Seen = View.Sent;
        Sent = View.LastSent.mid(2, View.LastSent.size() - 3);
    }

private:
    int Seen = 0;
};
