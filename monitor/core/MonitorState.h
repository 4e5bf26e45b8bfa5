// The main window's variables: the device address and its list, the selection, the request in
// flight, the receive queue, the clock of the common timer, the time stamps and the modes.
// Settings arrive as plain values in these fields.
#pragma once

#include "CoreErrors.h"
#include "Devs.h"
#include "MonitorView.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>

inline constexpr quint16 DevPort = 12348;
inline constexpr int RxQueueSize = 16;
inline constexpr int MaxDatagram = 8192;
// Datagrams taken from the socket in one turn of the event loop at most.
inline constexpr int RxReadsPerTurn = 64;
// The socket's receive buffer as the kernel counts it. A small datagram costs the buffer about 832
// bytes, so the system's default of about 208 KB holds some 256 of them: 5 ms of a flood of 50,000
// a second, and any stall of the window's thread would lose the device's answers behind it. 64 MB
// hold about 80,000, more than a second of such a flood.
inline constexpr int RxBufferBytes = 64 * 1024 * 1024;

struct TMonitorState {
    QString AppDir;
    quint8 AdminMode = 1;
    QByteArray AdminPwdDigest;
    bool DebugMode = false;

    // The device address in work, always in canonical dotted form (SetCurIP).
    QString CurIP;
    quint8 NumIPs = 1;
    TIPList IPList;
    TArray1<QString, 16> IPNames;
    QString ButIPCaption;

    int CurDev = 0;
    quint8 CurCh = 0;
    quint8 CurBrd = 0;
    // The record that the last board selection took as current (0 = none), and its slot.
    quint16 CurDevPtr = 0;
    quint8 CurBrdPtr = 0;
    TDevPage DevPage = TDevPage::TabAttr;
    TZKPage ZKPage = TZKPage::TabZKcfgCH;
    TVTPage VTPage = TVTPage::TabVT_Info;

    quint8 PendCmd = 0;
    quint8 PendDir = 0;
    quint16 PendDev = 0;

    quint16 SrvPort = 12347;
    TArray1<QByteArray, RxQueueSize> RxQueue;
    quint8 RxCount = 0;

    quint32 TickMs = 0;
    quint8 AutoStep = 0;
    quint8 AutoFindMax = 32;
    quint8 AutoReadSec = 0;
    qint32 ClockCorrSteps = 0;

    QDateTime NowStamp;
    QString TimeStr;
    QString DateStr;
    QString TimeTag;

    QString RWStatusText;
    quint32 RWStatusColor = 0;
    std::array<QString, 4> StatusPanels;
    QString LabAns;
};
