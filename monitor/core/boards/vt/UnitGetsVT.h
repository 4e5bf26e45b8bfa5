// UnitGets, termination boards: the request builder of the board panel, the decoding of the info
// and line-state answers, the bar widths and the line-state picture, and the info page's texts.
// Pure routines over plain values; TVTBoards (VTBoards.h) ties them to the core.
#pragma once

#include "Devs.h"
#include "Dispatch.h"
#include "VTViews.h"

#include <QByteArray>
#include <QString>

// Bar width in pixels for a rate in bit/s: 16 pixels a kbit/s, at least 32; 1 for an absent
// channel (a rate of -1 or less).
qint32 RateToWidth(qint64 Rate);

// The panel's request on page Page: the info on the info page or while the board has not answered
// it, the line state on the line-state page (with the counters cleared on a write), nothing
// otherwise.
TBoardPayloads MakeReqVT(const TBoardRequest &R, TVTPage Page);

// Info answer (at least 6 bytes) into the board record; the later fields only when the answer
// carries them. HasWordX: the answer carried the hardware word (contacts and PoE bits).
void DecodeVTInfo(TBRDS &B, const QByteArray &Data, bool &HasWordX);

// Whether a line-state answer holds every byte that its mode reads.
bool VTLineLongEnough(const QByteArray &Data);
// The picture of a line-state answer that VTLineLongEnough accepted. PoE is the board's PoE bits
// from its info answer; Debug adds the analog panel's details.
TVTLineView VTLinePicture(const QByteArray &Data, qint32 PoE, bool Debug);
// The diagnostic counters of a digital line-state answer, as logged.
QString VTLineCounters(const QByteArray &Data);

// The info page of a board record.
TVTInfoView VTInfoView(const TBRDS &B);

// N / D rounded to the nearest integer, halves to even (D > 0).
qint64 RoundDivEven(qint64 N, qint64 D);
