// The main window's link and dispatch without its widgets: the UDP endpoint and receive queue,
// the send routines, answer parsing and dispatch, registration, the device-level commands,
// discovery with the common timer, and the status line and diagnostic log. It reports to the
// windows through IMonitorView and asks the operator through IDialogs.
#pragma once

#include "Devs.h"
#include "Dialogs.h"
#include "MonitorLink.h"
#include "MonitorState.h"
#include "MonitorView.h"
#include "uClock.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>
#include <array>
#include <functional>

// A board decoder: device index, its record, the payload (byte 0 the command code) and the slot.
// Returns false when the answer was too short for its command.
using TBoardDecoder =
    std::function<bool(quint16 DevN, TStructDev &Dev, const QByteArray &Payload, quint8 Slot)>;

class TMonitorCore : public QObject {
    Q_OBJECT
public:
    TMonitorCore(IMonitorView &View, IDialogs &Dialogs, const TClock &Clock, QObject *Parent = nullptr);
    ~TMonitorCore() override;

    TMonitorState St;
    TDevModel Devs;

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
    void UDPsrvUDPRead(const QByteArray &Data, const QHostAddress &PeerIP, quint16 PeerPort);
    void TimerRecvTimer();
    void ProcessRx(const QByteArray &Data);
    QHostAddress LocalAddress = QHostAddress(QHostAddress::AnyIPv4);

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
    TStructDev *CurDevRec();
    TBRDS *CurBrdRec();

private:
    void OnReadyRead();
    void LogErr(int N);

    IMonitorView &View;
    IDialogs &Dlg;
    const TClock &Clock;
    QUdpSocket *UDPsrv = nullptr;
    QTimer *TimerCommon = nullptr;
    QTimer *TimerRecv = nullptr;
    std::array<TBoardDecoder, 16> Decoders;
    // The last network write that carried the community, so its log line can mask it.
    QByteArray SecretRequest;
    TSecretSpan SecretSpan;
};
