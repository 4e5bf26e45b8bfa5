// The numbers of the wire protocol, named once: the request direction, the device-level command
// codes, the board slots with their bus addresses and the board kinds. Every board family adds its
// command codes here.
#pragma once

#include <QtGlobal>
#include <cstddef>

// The direction of the request in flight (PendDir).
enum TPendDir : quint8 {
    DirNone = 0,
    DirRead = 1,
    DirWrite = 2,
};

// Command codes of the device level: the first payload byte of a request and of its answer. The
// open request carries no command byte; its pending code is CmdOpen. Answers with a code below
// CmdRestart are identification answers.
inline constexpr quint8 CmdOpen = 0x01;
inline constexpr quint8 CmdDevAttr = 0x02;
inline constexpr quint8 CmdRestart = 0x04;
inline constexpr quint8 CmdNetwork = 0x11;

// Command codes of the modem board.
inline constexpr quint8 CmdZKDump = 0x00;     // memory dump
inline constexpr quint8 CmdZKVersions = 0x01; // MCU and FPGA program versions
inline constexpr quint8 CmdZKFwMcu = 0x02;    // firmware write of the MCU program
inline constexpr quint8 CmdZKFwFpga = 0x03;   // firmware write of the FPGA program
inline constexpr quint8 CmdZKClock = 0x08;    // clock read and set, clock correction
inline constexpr quint8 CmdZKLog = 0x09;      // event journal
inline constexpr quint8 CmdZKCommon = 0x10;   // common settings (levels, aggregation)
inline constexpr quint8 CmdZKChan1 = 0x11;    // settings of channel 1; 0x12, 0x13 channels 2, 3
inline constexpr quint8 CmdZKChan3 = 0x13;
inline constexpr quint8 CmdZKCounters = 0x14; // error counter reset and data loop
inline constexpr quint8 CmdZKState1 = 0x15;   // channel states: the request, and the answer of channel 1
inline constexpr quint8 CmdZKState2 = 0x16;
inline constexpr quint8 CmdZKState3 = 0x17;

// Command code of the amplifiers (state, alarms, mask) and of the power supply (its poll).
inline constexpr quint8 CmdAPState = 0x01;
inline constexpr quint8 CmdPowerPoll = 0x01;

// Command codes of the termination boards: board info, line state (a write form clears the
// counters), loop test and the flash memory transfer.
inline constexpr quint8 CmdVTInfo = 0x01;
inline constexpr quint8 CmdVTLine = 0x02;
inline constexpr quint8 CmdVTLoop = 0x07;
inline constexpr quint8 CmdFlash = 0x10;
inline constexpr quint8 VTClearCounters = 0x00; // after CmdVTLine
inline constexpr quint8 VTLoopAsk = 0x55;       // after CmdVTLoop

// The board slots (1..10) that have a role of their own; the others are filters.
inline constexpr quint8 SlotVT1 = 1;
inline constexpr quint8 SlotVT3 = 3;
inline constexpr quint8 SlotZK = 4;
inline constexpr quint8 SlotAP1 = 6;
inline constexpr quint8 SlotAP2 = 8;
inline constexpr quint8 SlotPower = 10;

// Route elements: a device-level route ends with RouteEnd, a discovery probe carries RouteProbe;
// a board bus address lies above the last channel number.
inline constexpr quint8 RouteEnd = 0x00;
inline constexpr quint8 RouteProbe = 0x0F;
inline constexpr quint8 MaxChannel = 3;

// Bus addresses of the boards, in slot order 1..10.
inline constexpr quint8 AddrVT1 = 5;
inline constexpr quint8 AddrVT2 = 6;
inline constexpr quint8 AddrVT3 = 7;
inline constexpr quint8 AddrZK = 4;
inline constexpr quint8 AddrRxFilter = 8;
inline constexpr quint8 AddrAP1 = 10;
inline constexpr quint8 AddrTxFilter1 = 11;
inline constexpr quint8 AddrAP2 = 12;
inline constexpr quint8 AddrTxFilter2 = 13;
inline constexpr quint8 AddrPower = 14;
// A bus address is the high half of a route byte.
inline constexpr std::size_t BusAddrCount = 16;

// The board kinds: each kind has its own request builder, decoder and panel.
enum class TBoardKind { None, VT, ZK, AP, Power, Last = Power };
inline constexpr std::size_t BoardKindCount = std::size_t(TBoardKind::Last) + 1;

constexpr TBoardKind BoardKindOf(int Slot) {
    if (Slot >= SlotVT1 && Slot <= SlotVT3) return TBoardKind::VT;
    switch (Slot) {
    case SlotZK:
        return TBoardKind::ZK;
    case SlotAP1:
    case SlotAP2:
        return TBoardKind::AP;
    case SlotPower:
        return TBoardKind::Power;
    default:
        return TBoardKind::None;
    }
}
