// The send routines, the UDP endpoint with its peer filter and the receive queue.
#include "MainCore.h"

#include "uByteUtils.h"

#include <exception>

#include <sys/socket.h>

namespace {

int RxBufferOf(qintptr Fd) {
    int v = 0;
    socklen_t len = sizeof v;
    return getsockopt(int(Fd), SOL_SOCKET, SO_RCVBUF, &v, &len) == 0 ? v : 0;
}

// Asks for the receive buffer; the kernel doubles what it is asked for (its bookkeeping) and caps
// a plain request at the system's limit, which a privileged program may pass. Returns what it got.
int TakeRxBuffer(qintptr Fd) {
    const int ask = RxBufferBytes / 2;
    setsockopt(int(Fd), SOL_SOCKET, SO_RCVBUF, &ask, sizeof ask);
    if (RxBufferOf(Fd) < RxBufferBytes) setsockopt(int(Fd), SOL_SOCKET, SO_RCVBUFFORCE, &ask, sizeof ask);
    return RxBufferOf(Fd);
}

} // namespace

void TMonitorCore::SendPacket(const QByteArray &Data) {
    if (UDPsrv->state() == QAbstractSocket::BoundState) {
        // A failed send is not reported: the missing answer shows it.
        UDPsrv->writeDatagram(Data, QHostAddress(St.CurIP), DevPort);
    }
    TSecretSpan span;
    if (!SecretRequest.isEmpty() && Data.size() == SecretRequest.size() + 1 && Data.startsWith(SecretRequest))
        span = SecretSpan;
    AddLog(QStringLiteral(" >> ") + QString::fromLatin1(MaskedHex(Data, span)), true);
}

void TMonitorCore::SendPacketCS(const QByteArray &Data) {
    SendPacket(WithCS(Data));
}

void TMonitorCore::SendToBoard(const TStructDev &Dev, int Slot, const QByteArray &Payload) {
    if (Slot == 0) return;
    SendPacketCS(BoardRequest(Dev.FwdRoute, BoardAddr(Slot), Payload));
    if (TStructDev *cur = CurDevRecW()) IncDWord(cur->Brds[std::size_t(Slot)].Requests);
}

bool TMonitorCore::UdpActive() const {
    return UDPsrv->state() == QAbstractSocket::BoundState;
}

quint16 TMonitorCore::BoundPort() const {
    return UdpActive() ? UDPsrv->localPort() : 0;
}

int TMonitorCore::RxBufferSize() const {
    return UdpActive() ? RxBufferOf(UDPsrv->socketDescriptor()) : 0;
}

void TMonitorCore::StartUdpServer() {
    const int first = St.SrvPort;
    // The fourth candidate may lie beyond the last port; such candidates are not tried.
    const int last = qMin(first + 3, 65535);
    int bound = -1;
    for (int port = first; port <= last; ++port) {
        UDPsrv->close();
        if (UDPsrv->bind(LocalAddress, quint16(port), QAbstractSocket::DontShareAddress)) {
            bound = port;
            break;
        }
    }
    if (bound < 0) {
        UDPsrv->close();
        SetStatusPanel(2, QStringLiteral("UDP:") + QString::number(first) + QStringLiteral(" занят"));
        Dlg.MessageDlg(QStringLiteral("Порты заняты ") + QString::number(first) + QStringLiteral("..") +
                           QString::number(last),
                       TMsgKind::Warning, mbOK);
    } else {
        St.SrvPort = UDPsrv->localPort();
        if (const int granted = TakeRxBuffer(UDPsrv->socketDescriptor()); granted < RxBufferBytes)
            AddLog(QStringLiteral("UDP: буфер приёма ") + QString::number(granted) +
                       QStringLiteral(" байт из ") + QString::number(RxBufferBytes),
                   true);
        SetStatusPanel(2, QStringLiteral("UDP:") + QString::number(St.SrvPort) + QStringLiteral("->") +
                              QStringLiteral("12348"));
        if (bound > first)
            Dlg.MessageDlg(QStringLiteral("Настроенный порт занят, старт программы на порту: ") +
                               QString::number(St.SrvPort),
                           TMsgKind::Warning, mbOK);
    }
    SetIPButtonCaption(St.CurIP);
}

void TMonitorCore::StopUdpServer() {
    UDPsrv->close();
    SetStatusPanel(2, QStringLiteral("UDP сервер остановлен"));
}

void TMonitorCore::OnReadyRead() {
    // One turn of the event loop takes at most RxReadsPerTurn datagrams. While more wait, the
    // socket reports them again at the next turn, so that a flood from any sender leaves the
    // window, the timers and the queue's drain their turns.
    if (RxBuf.size() != MaxDatagram) RxBuf.resize(MaxDatagram);
    for (int i = 0; i < RxReadsPerTurn && UDPsrv->hasPendingDatagrams(); ++i) {
        // Datagrams are taken whole up to 8192 bytes; the rest of a longer one is lost.
        const qint64 n = UDPsrv->readDatagram(RxBuf.data(), MaxDatagram, &RxPeer, &RxPeerPort);
        if (n < 0) continue;
        try {
            TakeDatagram(QByteArrayView(RxBuf.constData(), n), RxPeer, RxPeerPort);
        } catch (const std::exception &) {
            // An error while taking one datagram drops it; the endpoint keeps listening.
        }
    }
}

bool TMonitorCore::DeviceIPv4(quint32 &Addr) {
    if (DevIPText != St.CurIP) {
        DevIPText = St.CurIP;
        DevIPv4 = QHostAddress(St.CurIP).toIPv4Address(&DevIPValid);
    }
    Addr = DevIPv4;
    return DevIPValid;
}

bool TMonitorCore::FromDevice(const QHostAddress &Peer, quint16 PeerPort, quint32 &PeerV4, bool &PeerOk) {
    // The sender is compared as an IPv4 address, so a mapped form or another spelling of the
    // same address still matches.
    PeerV4 = Peer.toIPv4Address(&PeerOk);
    quint32 cur = 0;
    return PeerOk && PeerPort == DevPort && DeviceIPv4(cur) && PeerV4 == cur;
}

void TMonitorCore::QueueAnswer(const QByteArray &Data) {
    if (St.RxCount < RxQueueSize) {
        ++St.RxCount;
        St.RxQueue[St.RxCount] = Data;
    } else {
        AddLog(QStringLiteral("Udp err ovfl"), true);
    }
}

void TMonitorCore::DropForeign(const QHostAddress &Peer, bool PeerOk, quint32 PeerV4, quint16 PeerPort) {
    // Only debug mode shows the line, so it is built only then.
    if (!St.DebugMode) return;
    const QString peerText = PeerOk ? QHostAddress(PeerV4).toString() : Peer.toString();
    AddLog(QStringLiteral("  <<Remote ") + peerText + u':' + QString::number(PeerPort));
}

void TMonitorCore::TakeDatagram(QByteArrayView Data, const QHostAddress &Peer, quint16 PeerPort) {
    quint32 peer = 0;
    bool peerOk = false;
    if (FromDevice(Peer, PeerPort, peer, peerOk))
        QueueAnswer(Data.toByteArray());
    else
        DropForeign(Peer, peerOk, peer, PeerPort);
}

void TMonitorCore::UDPsrvUDPRead(const QByteArray &Data, const QHostAddress &PeerIP, quint16 PeerPort) {
    quint32 peer = 0;
    bool peerOk = false;
    if (FromDevice(PeerIP, PeerPort, peer, peerOk))
        QueueAnswer(Data);
    else
        DropForeign(PeerIP, peerOk, peer, PeerPort);
}

void TMonitorCore::TimerRecvTimer() {
    const int n = St.RxCount;
    std::array<QByteArray, RxQueueSize> batch;
    for (int i = 1; i <= n; ++i)
        batch[std::size_t(i - 1)] = std::move(St.RxQueue[std::size_t(i)]);
    // The queue is empty before anything is parsed, so an answer that raises is not parsed again.
    St.RxCount = 0;
    std::exception_ptr first;
    for (int i = 0; i < n; ++i) {
        try {
            ProcessRx(batch[std::size_t(i)]);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void TMonitorCore::ProcessRx(const QByteArray &Data) {
    ParseAnswer(Data);
}
