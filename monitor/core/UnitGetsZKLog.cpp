// The journal page's hand-off to the event journal: its requests (open, read, clear) and whether
// it is open. Until the journal is built, every request of the page is the clock's and the
// journal's grid and buttons stay hidden; the journal's answers reach GetInfZKLOG.
#include "UnitGetsZK.h"

bool TZKBoard::MakeReqZKLogJournal(const TBoardRequest &, QByteArray &) {
    return false;
}

bool TZKBoard::ZKLogOpen() const {
    return false;
}
