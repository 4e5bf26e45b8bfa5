// The journal page's hand-off to the event journal (ZKLog.h), which the core owns: its requests
// (open, read, clear) and whether it is open. Answers 9 reach the journal's GetInfZKLOG from
// GetInfZK.
#include "UnitGetsZK.h"
#include "ZKLog.h"

bool TZKBoard::MakeReqZKLogJournal(const TBoardRequest &R, QByteArray &Payload) {
    return Core.ZKJournal().MakeReqZKLog(R, Payload);
}

bool TZKBoard::ZKLogOpen() const {
    return Core.ZKJournal().Indexes().ZkLogState == ZkLogOpen;
}
