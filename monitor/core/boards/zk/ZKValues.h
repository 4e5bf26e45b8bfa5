// The modem board panel's values for a request, as the window collects them from its controls when
// a command starts: the dump page's two hex edits, the common and channel settings, and which
// channels the state page shows.
#pragma once

#include "CoreErrors.h"

#include <QString>

struct TZKChannelValues {
    bool TxEn = false;   // ChTXen
    int TxFreq = 0;      // EditFTX, kHz
    int RxFreq = 0;      // EditFRX, kHz
    int Mode = 0;        // item index of cbMode, -1 when none is chosen
    bool MonEoc = false; // chMonEoc
    int Noise = 0;       // EditNoise, dB
    double Rate = 0;     // edRXrate, kbit/s
    double RateMax = 0;  // edRXrateMax, kbit/s
};

struct TZKValues {
    TZKValues() { Show.Fill(true); }

    QString DumpAddr = QStringLiteral("000F"); // EditZKaddr
    QString DumpLen = QStringLiteral("10");    // EditZKlen
    double TxLevel = 0;                        // EditTXlvl, dB
    double RxLevel = 0;                        // EditRXlvl, dB
    double AgcLevel = 0;                       // EditARUlvl, dB
    int AggrMode = 1;                          // item index of cbZK_aggr
    TArray1<TZKChannelValues, 3> Ch;
    TArray1<bool, 3> Show; // chShowCHst: the channels the state page requests
};
