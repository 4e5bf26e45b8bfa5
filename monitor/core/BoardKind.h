// One shape for every board kind: what the dispatcher, the answer path and the board panel need of
// a kind (its request builder, its decoder, its page rules and its panel's picture), the values its
// panel hands over for a request, and the table of the kinds, registered once (BoardKinds.cpp).
// The shared core asks the kind of the selected board and decides nothing by kind itself.
#pragma once

#include "CoreErrors.h"
#include "Devs.h"
#include "MonitorState.h"
#include "Protocol.h"

#include <QByteArray>
#include <any>
#include <array>
#include <functional>
#include <typeindex>
#include <utility>
#include <vector>

class TMonitorCore;

// The buttons and menu items that start a device or board command; the window maps its controls
// to these.
enum class TSenderId {
    Other,
    ButRD,
    ButWR,
    ButZKLog,
    ButZKLogRD,
    ButZKLogCLR,
    ButTimeRefrZK,
    ButTimeSyncZK,
    ButTimeSpeedZK,
    ButCRC,
    ButCRC1,
    ButCRC2,
    ButCRC3,
    ButCRCall,
    MenuDFclr,
    MenuDFset1,
    MenuDFset2,
    MenuDFset3,
    ButVTClear,
};

// The values the board panels show for writing, collected when a command starts: each kind's
// record under its own type (TZKValues, TAPValues, ...). A record never set reads as its defaults.
class TBoardValues {
public:
    template <class T> T &Of() {
        for (auto &[type, value] : Records)
            if (type == std::type_index(typeid(T))) return std::any_cast<T &>(value);
        Records.emplace_back(std::type_index(typeid(T)), T{});
        return std::any_cast<T &>(Records.back().second);
    }
    template <class T> T Get() const {
        for (const auto &[type, value] : Records)
            if (type == std::type_index(typeid(T))) return std::any_cast<const T &>(value);
        return T{};
    }

private:
    std::vector<std::pair<std::type_index, std::any>> Records;
};

// What a board builder is given. It runs with the direction set (Dir, as PendDir) and PendDev the
// selected device; it sets PendCmd to the code whose answer completes the request and returns the
// payloads (command code first, no route), an empty one meaning nothing to send. A builder that
// changed what the panel shows (read marks cleared) sets PanelStale; the dispatcher then has the
// kind show its panel again before anything is sent.
struct TBoardRequest {
    TStructDev &Dev;
    int DevN;
    quint8 Slot;
    quint8 BusAddr;
    TSenderId Sender;
    TPendDir Dir;
    quint8 &PendCmd;
    const TBoardValues &Values;
    bool &PanelStale;
};
using TBoardPayloads = std::array<QByteArray, 6>;
using TBoardBuilder = std::function<TBoardPayloads(const TBoardRequest &)>;

// A board decoder: device index, its record, the payload (byte 0 the command code) and the slot.
// Returns false when the answer was too short for its command.
using TBoardDecoder =
    std::function<bool(quint16 DevN, TStructDev &Dev, const QByteArray &Payload, quint8 Slot)>;

class IBoardKind {
public:
    virtual ~IBoardKind() = default;

    // ---- the request
    virtual TBoardPayloads MakeReq(const TBoardRequest &R) = 0;
    // How many of the builder's payloads go out (the first ones), and whether a request whose
    // payloads are all empty still reports the command as sent.
    virtual std::size_t PayloadsSent() const { return 1; }
    virtual bool EmptyIsSent() const { return false; }
    // Whether answer Cmd completes the request in flight with code PendCmd.
    virtual bool Completes(quint8 PendCmd, quint8 Cmd) const { return Cmd == PendCmd; }
    // Run once the builder has built a request, before it goes out: the kind hands its panel what
    // the request itself decided (the builders only build).
    virtual void RequestBuilt() {}

    // ---- the answers, from the bus addresses the kind was registered with
    virtual bool Decode(quint16 DevN, TStructDev &Dev, const QByteArray &Payload, quint8 Slot) = 0;

    // ---- the page rules
    // The write button beside the read button.
    virtual bool WriteButtonShown(const TMonitorState &) const { return true; }
    // A change of the kind's own pages reads the new page at once.
    virtual bool ReadsOnPageChange(const TMonitorState &) const { return true; }
    // The automatic read applies to the page shown.
    virtual bool AutoReadAllowed(const TMonitorCore &) const { return false; }

    // ---- the panel
    // The values the kind's panel shows for writing, into V.
    virtual void CollectValues(TBoardValues &) {}
    // The picture of board Slot of device DevN, handed to the kind's panel.
    virtual void ShowPanel(int /*DevN*/, quint8 /*Slot*/) {}
    // The kind's pages go back to where an unopened board starts.
    virtual void PagesToStart() {}
    // The attributes of the selected device were shown: what the panel shows of the previous
    // device's board goes. Opened: the device was just opened.
    virtual void DevShown(bool /*Opened*/) {}
};

// The kinds by TBoardKind. A kind without an entry has no builder, decoder or panel.
class TBoardKinds {
public:
    void Register(TBoardKind Kind, IBoardKind &Board) { Kinds[Index(Kind)] = &Board; }
    // The kind's entry (nullptr when none); a value outside the enum raises ERangeError.
    IBoardKind *Find(TBoardKind Kind) const { return Kinds[Index(Kind)]; }
    // The kind of the board in Slot.
    IBoardKind *OfSlot(int Slot) const { return Find(BoardKindOf(Slot)); }
    template <class F> void ForEach(F &&Fn) const {
        for (IBoardKind *k : Kinds)
            if (k) Fn(*k);
    }
    static std::size_t Index(TBoardKind Kind) {
        const auto i = std::size_t(Kind);
        if (i >= BoardKindCount) throw ERangeError(QStringLiteral("Range check error: board kind %1").arg(i));
        return i;
    }

private:
    std::array<IBoardKind *, BoardKindCount> Kinds{};
};
