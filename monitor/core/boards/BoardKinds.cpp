// The board kinds of the monitor, registered once: each with the bus addresses whose answers it
// decodes. A new kind is one line here and its own folder beside this file.
#include "MainCore.h"
#include "UnitGetsAP.h"
#include "UnitGetsZK.h"
#include "VTBoards.h"
#include "uFRW_ZKCore.h"

template <class T>
T &TMonitorCore::AddKind(TBoardKind Kind, std::unique_ptr<T> Board, std::initializer_list<quint8> BusAddrs) {
    T &b = *Board;
    BoardKinds.Register(Kind, b);
    for (const quint8 addr : BusAddrs)
        SetBoardDecoder(addr, [&b](quint16 N, TStructDev &D, const QByteArray &P, quint8 S) {
            return b.Decode(N, D, P, S);
        });
    OwnedKinds.push_back(std::move(Board));
    return b;
}

void TMonitorCore::RegisterBoardKinds() {
    VTB = &AddKind(TBoardKind::VT, std::make_unique<TVTBoards>(*this, Dlg), {AddrVT1, AddrVT2, AddrVT3});
    ZKB = &AddKind(TBoardKind::ZK, std::make_unique<TZKBoard>(*this), {AddrZK});
    APB = &AddKind(TBoardKind::AP, std::make_unique<TAPBoards>(*this), {AddrAP1, AddrAP2});
    AddKind(TBoardKind::Power, std::make_unique<TPowerBoard>(), {});

    // The modem board hands its firmware answers to the firmware write.
    FwClock = std::make_unique<TMsClock>();
    FwZKE = std::make_unique<TFwZKEngine>(*this, Dlg, *FwClock);
    ZKB->GetInfFW = [this](quint16 N, TStructDev &D, const QByteArray &P, quint8 S) {
        FwZKE->GetInfFW(N, D, P, S);
    };
}
