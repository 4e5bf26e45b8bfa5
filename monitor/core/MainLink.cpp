// The send routines, the UDP endpoint with its peer filter and the receive queue.
#include "MainCore.h"

#include "uByteUtils.h"

#include <QNetworkDatagram>
#include <exception>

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
    while (UDPsrv->hasPendingDatagrams()) {
        // Datagrams are taken whole up to 8192 bytes; the rest of a longer one is lost.
        const QNetworkDatagram dg = UDPsrv->receiveDatagram(MaxDatagram);
        try {
            UDPsrvUDPRead(dg.data(), dg.senderAddress(), quint16(dg.senderPort()));
        } catch (const std::exception &) {
            // An error while taking one datagram drops it; the endpoint keeps listening.
        }
    }
}

void TMonitorCore::UDPsrvUDPRead(const QByteArray &Data, const QHostAddress &PeerIP, quint16 PeerPort) {
    // The sender is compared as an IPv4 address, so a mapped form or another spelling of the
    // same address still matches.
    bool peerOk = false, curOk = false;
    const quint32 peer = PeerIP.toIPv4Address(&peerOk);
    const quint32 cur = QHostAddress(St.CurIP).toIPv4Address(&curOk);
    if (peerOk && curOk && peer == cur && PeerPort == DevPort) {
        if (St.RxCount < RxQueueSize) {
            ++St.RxCount;
            St.RxQueue[St.RxCount] = Data;
        } else {
            AddLog(QStringLiteral("Udp err ovfl"), true);
        }
        return;
    }
    const QString peerText = peerOk ? QHostAddress(peer).toString() : PeerIP.toString();
    AddLog(QStringLiteral("  <<Remote ") + peerText + u':' + QString::number(PeerPort));
}

void TMonitorCore::TimerRecvTimer() {
    const int n = St.RxCount;
    std::array<QByteArray, RxQueueSize> batch;
    for (int i = 1; i <= n; ++i)
        batch[std::size_t(i - 1)] = St.RxQueue[std::size_t(i)];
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
