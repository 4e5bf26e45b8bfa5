// UnitGets, the modem board (ZK71, slot 4, bus address 4): its request builder MakeReqZK and
// decoder GetInfZK with the memory dump, versions and settings (UnitGetsZK.cpp), the channel
// states, counters and data loop (UnitGetsZKState.cpp), the clock and its correction
// (UnitGetsZKClock.cpp), the journal page's hand-off (UnitGetsZKLog.cpp) and the panel's picture
// ShowZK (UnitGetsZKPanel.cpp). The panel fills its controls from that picture and hands the
// values to write over as TZKValues.
#pragma once

#include "BoardKind.h"
#include "MainCore.h"
#include "ZKPanelView.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <tuple>

// Receiver rates in kbit/s and their one-byte codes. Version is the MCU program version of the
// board concerned: from 9 the codes 128..255 use the extended scale up to 38.2 kbit/s.
double ZKRateFromCode(quint8 Version, quint8 Code);
// A rate whose code does not fit its byte raises ERangeError.
quint8 ZKRateToCode(quint8 Version, double Rate);

// The bit error ratio text of a state answer's code byte, e.g. "3,2•10e-4" or "<1,0•10e-6".
QString ZKBitErrorText(quint8 B);
// The receiver state 0..4 of a state answer's flags byte.
quint8 ZKReceiverState(quint8 Flags);

// The clock correction: the code written to the board for a number of steps, the steps of a code
// read, and the text of the clock box.
quint8 ClockCorrCodeOf(qint32 Steps);
qint32 ClockCorrStepsOf(qint32 Code);
QString ClockCorrText(qint32 Steps, bool Debug);
// The clock text of a clock value C read from the board, placed at Unix seconds Unix.
QString ZKClockText(quint32 C, qint64 Unix);
// The value that sets a board clock to the local time of Present.
quint32 ZKClockSetValue(const QDateTime &Present);
// The arrows' limits of the correction steps.
inline constexpr qint32 ClockCorrMin = -39;
inline constexpr qint32 ClockCorrMax = 72;

// The limits of a receiver rate edit (SetZKRateLimits): its maximum and step for the board's
// version and the edit's current value; the minimum is 0.
struct TZKRateLimits {
    double Max;
    double Step;
};
TZKRateLimits ZKRateLimits(quint8 Version, double Value);

// The validation colours of the main window's fractional edits (EditTXlvlChange).
enum class TFractionalColour {
    Normal,     // the system window colour
    Red,        // $0000FF: out of range
    DarkRed,    // $000080: the text is no number
    PaleYellow, // $BBFFFF: more than two decimals
    Yellow,     // $00FFFF: off the step grid
};
TFractionalColour FractionalColour(double V, double Min, double Max, double Step, bool IsNumber);
// The colour value $00BBGGRR of a validation colour other than Normal.
quint32 FractionalColourValue(TFractionalColour C);

// The modem board kind. The core owns it; its panel registers itself with SetView.
class TZKBoard : public IBoardKind {
public:
    explicit TZKBoard(TMonitorCore &Core);

    // The panel that shows the pictures and hands over the values (none: nothing shown).
    void SetView(IZKView *View);

    // ---- the board kind
    TBoardPayloads MakeReq(const TBoardRequest &R) override { return MakeReqZK(R); }
    // Up to six requests go out at once (the settings, the channel states); a page that sends
    // nothing still reports the command as sent.
    std::size_t PayloadsSent() const override { return std::tuple_size_v<TBoardPayloads>; }
    bool EmptyIsSent() const override { return true; }
    // The channel-state request is completed by any of its three answers.
    bool Completes(quint8 PendCmd, quint8 Cmd) const override;
    // A dump request shows the count it actually asks for in the count edit.
    void RequestBuilt() override;
    bool Decode(quint16 DevN, TStructDev &Dev, const QByteArray &Payload, quint8 Slot) override {
        return GetInfZK(DevN, Dev, Payload, Slot);
    }
    // The write button hides on the pages that write nothing; the dump page reads only on demand;
    // the automatic read serves the channel states.
    bool WriteButtonShown(const TMonitorState &St) const override;
    bool ReadsOnPageChange(const TMonitorState &St) const override;
    bool AutoReadAllowed(const TMonitorCore &Core) const override;
    void CollectValues(TBoardValues &V) override;
    void ShowPanel(int DevN, quint8 Slot) override {
        if (View != &NullView) ShowZK(DevN, Slot);
    }
    // An unopened board starts on its firmware page.
    void PagesToStart() override;
    // A device just opened starts its journal afresh.
    void DevShown(bool Opened) override;

    // The request builder of the page shown (dump, settings, channel states, journal page,
    // versions). A value that does not fit its field raises ERangeError and nothing is sent; the
    // pending code and the read flags cleared by then stay so.
    TBoardPayloads MakeReqZK(const TBoardRequest &R);
    // The decoder: false when the answer is too short for its command.
    bool GetInfZK(quint16 DevN, TStructDev &Dev, const QByteArray &Data, quint8 Slot);
    // The journal page's request: the journal's, or else the clock's (read, correction, set).
    QByteArray MakeReqZKLog(const TBoardRequest &R);

    // ShowZK: the picture of modem board Slot of device DevN for the panel. Loads the settings
    // into the controls once per request cycle and takes the board's clock correction.
    void ShowZK(int DevN, quint8 Slot);

    // ---- intents of the panel
    // UpDownZKtimeClick: one correction step up or down within the arrows' limits.
    void UpDownZKtimeClick(bool Up);
    // chShowCHst1Click for a channel unchecked: its kind is forgotten, so that its transit
    // indicator and reset button stay hidden until its next state answer.
    void StateChannelHidden(int Ch);

    // The correction as shown and as it will be written.
    qint32 ClockCorrSteps() const;
    quint8 ClockCorrCode() const { return ClockCorrCodeOf(ClockCorrSteps()); }
    QString ZKtimeCorrRefr() const;

    // Hand-offs. Answers 2 and 3 of at least 3 bytes go to the firmware write (GetInfFW; its
    // result is not used); unset, they are taken without effect.
    std::function<void(quint16 DevN, TStructDev &Dev, const QByteArray &Data, quint8 Slot)> GetInfFW;

private:
    // The journal's requests of the journal page (open, read, clear): true with the payload set
    // and PendCmd 9 when the sender and the journal's state ask for one; false leaves the page's
    // request to the clock.
    bool MakeReqZKLogJournal(const TBoardRequest &R, QByteArray &Payload);
    // The journal is open: its grid and buttons show.
    bool ZKLogOpen() const;

    QByteArray MakeReqDump(const TBoardRequest &R);
    void MakeReqSettings(const TBoardRequest &R, TBoardPayloads &P);
    void MakeReqStateRead(const TBoardRequest &R, TBoardPayloads &P);
    static void MakeReqCounters(const TBoardRequest &R, TBoardPayloads &P);
    QByteArray MakeReqClock(const TBoardRequest &R);

    bool Fail(int Stage);
    void DecodeDump(const QByteArray &Data);
    void DecodeVersions(TStructDev &Dev, const QByteArray &Data, quint8 Slot);
    static void DecodeCommon(TStructDev &Dev, const QByteArray &Data);
    bool DecodeChannel(TStructDev &Dev, const QByteArray &Data);
    static void DecodeState(TStructDev &Dev, const QByteArray &Data, quint8 Slot);
    void DecodeClock(TStructDev &Dev, const QByteArray &Data, quint8 Slot);
    static void ModeRowTexts(TStructDev &Dev);

    // The version that the request side's gates read: the selected board's.
    quint8 CurBrdVersion(const TStructDev &Dev) const;

    TMonitorCore &Core;
    TNullZKView NullView;
    IZKView *View = &NullView;
    // The dump count the last dump request asked for, until it is shown (RequestBuilt).
    QString DumpLenAsked;
};
