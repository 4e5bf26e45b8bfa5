// The main window's link and dispatch without its widgets: the UDP endpoint and receive queue,
// the send routines, answer parsing and dispatch, registration, the device-level commands,
// discovery with the common timer, and the status line and diagnostic log. It reports to the
// windows through IMonitorView and asks the operator through IDialogs.
//
// The core owns the monitor's state and the device table. The windows read them through State()
// and Model() and change them only through the intent routines below (select a device or a board,
// open a device, probe a channel, change the address, ...), so the bookkeeping of each action
// lives in one place.
#pragma once

#include "BoardKind.h"
#include "Devs.h"
#include "Dialogs.h"
#include "MonitorLink.h"
#include "MonitorState.h"
#include "MonitorView.h"
#include "Protocol.h"
#include "uClock.h"
#include "uFlog.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class TZKJournal;
class TVTBoards;
class TZKBoard;
class TAPBoards;
class TFwZKEngine;
class TMsClock;

class TMonitorCore : public QObject {
    Q_OBJECT
public:
    TMonitorCore(IMonitorView &View, IDialogs &Dialogs, const TClock &Clock, QObject *Parent = nullptr);
    ~TMonitorCore() override;

    const TMonitorState &State() const { return St; }
    const TDevModel &Model() const { return Devs; }
    const TStructDev &Dev(int K) const { return Devs.Dev(K); }

    // ---- start-up and settings
    // The start's zeroing: working directory, administrator mode without a password, discovery,
    // automatic read, clock correction, receive queue, tick count and debug mode.
    void InitState(const QString &AppDir);
    // The values of the settings file that belong to the core, and back for a save.
    void ApplySettings(const TSettingsValues &V);
    void FillSettings(TSettingsValues &V) const;
    // Where the socket binds (the IPv4 any address unless a test picks one).
    void SetLocalAddress(const QHostAddress &Address) { LocalAddress = Address; }

    // Every device record free.
    void ResetDevices() { Devs.InitAll(); }

    // ---- intents of the windows
    // The tree selected device Dev (0 none) or its channel Ch (0 the device itself).
    void SelectNode(int Dev, quint8 Ch);
    // The open request to the selected device (pending code 1, a read); returns the caption the
    // device panel shows. Nothing without a selected device.
    QString OpenDevice();
    // The probe into the selected channel of the selected device; returns the panel's caption.
    QString ProbeChannel();
    // The board button Slot (0 the device level) is down: the selection and its records.
    void SelectBoard(quint8 Slot);
    void SetDevPage(TDevPage Page) { St.DevPage = Page; }
    void SetZKPage(TZKPage Page) { St.ZKPage = Page; }
    void SetVTPage(TVTPage Page) { St.VTPage = Page; }
    // The device the request in flight went to is forgotten (its answer completes nothing).
    void ForgetPendingDevice() { St.PendDev = 0; }
    // Shows or hides channel P of device Dev in the tree.
    void ToggleChannelShown(int Dev, quint8 P);
    // ShowInTree of every record from the channels' shown flags.
    void MarkShownDevs();
    // Frees the device and every device behind it; nothing is selected afterwards.
    void DeleteDevice(int Dev);
    // The debug mode's tree display test.
    void FillTestDevices();
    void SetDebugMode(bool On);
    void SetAdminMode(bool Admin) { St.AdminMode = Admin ? 1 : 0; }
    // The automatic read period from its edit: the value when it is within 1..60, then 0 while the
    // edit is hidden; an empty text changes nothing.
    void SetAutoReadPeriod(const QString &Text, int Value, bool EditVisible);
    // No automatic read until the period is taken again from its edit (SetAutoReadPeriod).
    void PauseAutoRead() { St.AutoReadSec = 0; }
    // Address item K of the menu (0 a new address asked for); false when nothing changed.
    bool ChooseAddress(int K);
    // Every record free, nothing selected or pending, discovery from the start, and the answers
    // queued from the old address dropped so that none can register as the new root.
    void ForgetNetwork();
    // The mode button: the mode switch with its password check, and the password change (Save
    // writes the settings file and reports whether it was written).
    void ToggleMode(const std::function<void(bool Admin)> &Enter);
    void ChangePassword(const std::function<bool()> &Save);

    // The timers TimerCommon (100 ms) and TimerRecv (150 ms); tests call the handlers instead.
    void StartTimers();
    void StopTimers();

    // Status line, diagnostic log.
    void SetRWStatus(const QString &Text, quint32 Color);
    void AddLog(const QString &Text, bool Force = false);
    void UpdateStatusBar();
    void SetStatusPanel(int Panel, const QString &Text);
    void SetIPButtonCaption(const QString &Text);
    // Keeps CurIP in canonical dotted form when the text is a valid address; returns what it stored.
    QString SetCurIP(const QString &IP);

    // Framing and sending.
    void SendPacket(const QByteArray &Data);
    void SendPacketCS(const QByteArray &Data);
    void SendToBoard(const TStructDev &Dev, int Slot, const QByteArray &Payload);

    // The UDP endpoint and the receive queue. LocalAddress is where the socket binds (the IPv4
    // any address unless a test picks one).
    void StartUdpServer();
    void StopUdpServer();
    bool UdpActive() const;
    quint16 BoundPort() const;
    // The receive buffer the system granted the bound socket, in bytes as the kernel counts them.
    int RxBufferSize() const;
    void UDPsrvUDPRead(const QByteArray &Data, const QHostAddress &PeerIP, quint16 PeerPort);
    void TimerRecvTimer();
    void ProcessRx(const QByteArray &Data);

    // Answers.
    void ParseAnswer(const QByteArray &Data);
    void GetInfDEV(quint8 ID, const TRoute &Route, const QByteArray &Payload);
    void GetInfBRD(quint8 Addr, const TRoute &Route, const QByteArray &Payload);
    void SetBoardDecoder(quint8 BusAddr, TBoardDecoder Decoder);

    // Identification, registration and the device-level commands.
    void RegisterDev(quint8 ID, const TRoute &Route, quint8 DevN, const QByteArray &Payload);
    void ShowDevAttrs(quint8 DevN);
    QByteArray BuildDevCmd(TDevPage Page, TDevPageValues &Values, QString &Errors);
    void GetDevCmdAns(quint8 DevN, quint8 Cmd, const QByteArray &Payload, int Len);

    // Discovery and the common timer.
    void TimerCommonTimer();
    void AutoFindStep();

    // The device model routines that depend on the selection.
    void UpdateDevName(int DevN, const TStructDev &Rec);
    void ShowBoardPanel(int DevN, int Slot);
    bool AutoReadAllowed() const;
    void UpdateAutoReadBox();
    // The record and board that the last board selection made current (nullptr when none).
    const TStructDev *CurDevRec() const;
    const TBRDS *CurBrdRec() const;

    // The board kinds (BoardKinds.cpp registers them), and the decoder of each bus address; a
    // decoder set here takes the place of the kind's.
    const TBoardKinds &Kinds() const { return BoardKinds; }
    // The values of the board panels for a request, as each kind's panel shows them.
    TBoardValues CollectBoardValues() const;

    // The modem board: its builder, decoder and panel picture, and its firmware write.
    TZKBoard &ZK() { return *ZKB; }
    const TZKBoard &ZK() const { return *ZKB; }
    TFwZKEngine &FwZK() { return *FwZKE; }
    const TFwZKEngine &FwZK() const { return *FwZKE; }
    // The amplifiers.
    TAPBoards &AP() { return *APB; }
    // The modem board's event journal, one for all devices.
    TZKJournal &ZKJournal() { return *Journal; }
    const TZKJournal &ZKJournal() const { return *Journal; }
    // The termination boards: their decoder, the flash transfer and the termination board dialog.
    TVTBoards &VT() { return *VTB; }
    const TVTBoards &VT() const { return *VTB; }

private:
    friend class TDispatcher;
    // The modem board keeps its panel's shown flags, the channels' kinds and the clock correction.
    friend class TZKBoard;
    friend class TVTBoards;
    // Tests stage states that only a long exchange would reach otherwise.
    friend struct TCoreAccess;

    TStructDev *CurDevRecW();
    // Registers every board kind (BoardKinds.cpp), and one kind with the bus addresses whose
    // answers it decodes.
    void RegisterBoardKinds();
    template <class T>
    T &AddKind(TBoardKind Kind, std::unique_ptr<T> Board, std::initializer_list<quint8> BusAddrs);
    TMonitorState St;
    TDevModel Devs;
    QHostAddress LocalAddress = QHostAddress(QHostAddress::AnyIPv4);

    void OnReadyRead();
    // The scan of the answer being parsed, its buffers kept for the next one, and how deep
    // ParseAnswer runs (a decoder's dialog may parse answers in its own event loop).
    TAnswerScan Scan;
    int ParseDepth = 0;
    struct TDepth {
        int &N;
        explicit TDepth(int &Depth) : N(Depth) { ++N; }
        ~TDepth() { --N; }
        TDepth(const TDepth &) = delete;
        TDepth &operator=(const TDepth &) = delete;
    };
    // The receive path: whether a datagram comes from the device address and port (the sender
    // as an IPv4 number in PeerV4 when PeerOk), the queue, and the drop of any other sender's.
    bool FromDevice(const QHostAddress &Peer, quint16 PeerPort, quint32 &PeerV4, bool &PeerOk);
    void QueueAnswer(const QByteArray &Data);
    void DropForeign(const QHostAddress &Peer, bool PeerOk, quint32 PeerV4, quint16 PeerPort);
    void TakeDatagram(QByteArrayView Data, const QHostAddress &Peer, quint16 PeerPort);
    // The socket is read into one buffer; only the device's datagrams are copied out of it.
    QByteArray RxBuf;
    QHostAddress RxPeer;
    quint16 RxPeerPort = 0;
    void LogErr(int N);
    // The status text of a completed request. It changes only with the time stamp and the
    // direction, so it is built once for each and then shared.
    const QString &DoneText();
    QString DoneCache;
    QString DoneTag;
    quint8 DoneDir = 0xFF;
    // The device address as a number, parsed again only when its text changes; a datagram's
    // sender is compared with it.
    bool DeviceIPv4(quint32 &Addr);
    QString DevIPText;
    quint32 DevIPv4 = 0;
    bool DevIPValid = false;

    IMonitorView &View;
    IDialogs &Dlg;
    const TClock &Clock;
    QUdpSocket *UDPsrv = nullptr;
    QTimer *TimerCommon = nullptr;
    QTimer *TimerRecv = nullptr;
    std::array<TBoardDecoder, BusAddrCount> Decoders;
    TBoardKinds BoardKinds;
    std::vector<std::unique_ptr<IBoardKind>> OwnedKinds;
    TZKBoard *ZKB = nullptr;
    TAPBoards *APB = nullptr;
    // The modem firmware write's clock and engine.
    std::unique_ptr<TMsClock> FwClock;
    std::unique_ptr<TFwZKEngine> FwZKE;
    // The last network write that carried the community, so its log line can mask it.
    QByteArray SecretRequest;
    TSecretSpan SecretSpan;
    std::unique_ptr<TZKJournal> Journal;
    TVTBoards *VTB = nullptr;
};
