// The termination board panel as plain values: the info page of a board and the line-state
// picture that a line-state answer draws (the share of the HF rate that each sub-channel takes,
// as bars). The core computes them; the panel only applies them to its controls.
#pragma once

#include <QString>
#include <QtGlobal>

// Colours ($00BBGGRR) of the line-state picture and its legend.
inline constexpr quint32 clVTService = 0x66CC66;
inline constexpr quint32 clVTTelemech = 0xAEFFFF;
inline constexpr quint32 clVTVoice = 0xC0DCC0;
inline constexpr quint32 clVTVoice2 = 0xE0FCE0;
inline constexpr quint32 clVTData = 0xF0CAA6;
inline constexpr quint32 clVTAlarm = 0x0000FF;
inline constexpr quint32 clVTDataPenLow = 0x000080;
inline constexpr quint32 clVTPenOk = 0x000000;

// Where the service bars begin in the picture; every other bar follows from there.
inline constexpr int VTBarsLeft = 16;

// One bar: its left and width in pixels, brush and pen, and whether it shows.
struct TVTBar {
    int Left = 0;
    int Width = 0;
    quint32 Brush = 0;
    quint32 Pen = clVTPenOk;
    bool Visible = true;
};

// The text drawn over a bar, at its left.
struct TVTBarLabel {
    int Left = 0;
    QString Text;
    bool Visible = true;
};

// The line state of board Slot of device Dev. Analog: only the analog panel shows, with
// AnalogText; otherwise the digital panel with the rows of bars (transmit, receive), their
// captions and the counter text (lines separated by a CR alone).
struct TVTLineView {
    quint16 Dev = 0;
    quint8 Slot = 0;
    bool Analog = false;
    QString AnalogText;

    QString HFtx, HFrx;
    TVTBar OKStx, OKSrx, TMtx, TMrx, VoiceTx, VoiceRx, VoiceTx2, VoiceRx2, PDtx, PDrx;
    TVTBarLabel LabOksTx, LabOksRx, LabTMTx, LabTMRx, LabCodTx, LabCodRx, LabCodTx2, LabCodRx2, LabPDTx,
        LabPDRx;
    QString RateText;
};

// The info page of a board: whether its pages show at all, the version line, the module table
// (a CR between its two lines), the signalling contacts group and the two contacts' brushes.
struct TVTInfoView {
    bool PagesVisible = false;
    QString VerText;
    QString ModsText;
    bool DatsVisible = false;
    quint32 DatBrush = 0xC0C0C0;
    quint32 RelBrush = 0xC0C0C0;
};
