// Devs: the monitor's model of the device network: the device table with its board and module
// records, the board slot table, routes and the small lookups that the link, the tree and the
// board panels share. Plain data, owned by the monitor core.
#pragma once

#include "CoreErrors.h"
#include "Protocol.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <functional>

// A route: one element (0..15) per byte, at most MaxRouteLen elements. Free records hold 255, 255.
using TRoute = QByteArray;
inline constexpr int MaxRouteLen = 64;
inline constexpr int MaxDevs = 128;
inline constexpr int NumSlots = 10;
inline constexpr int MaxDevName = 32;

// One modem HF channel's settings as read.
struct TZKChCfg {
    quint8 CfgRead = 0;
    quint8 CfgShown = 0;
    quint8 TxEn = 0;
    quint16 TxFreq = 0;
    quint16 RxFreq = 0;
    quint8 Mode = 0;
    QString ModeName;
    quint8 Noise = 0;
    double Rate = 0;
    double Rate2 = 0;
    quint8 MonEoc = 0;
};

// One module or channel of a board.
struct T_MODULES {
    quint8 ModType = 0;
    TArray1<qint32, 12> ModVal;
    TArray1<QString, 12> ModStr;
};

// One board slot of a device.
struct TBRDS {
    quint8 InfoRead = 0;
    quint8 VerMajor = 0;
    quint8 VerMinor = 0;
    TArray1<qint32, 20> Info;
    TArray1<QString, 20> InfoStr;
    TArray1<T_MODULES, 3> Mods;
    quint8 CfgRead = 0;
    quint16 Serial = 0;
    quint32 Requests = 0;
    quint32 Answers = 0;
};

struct TDevChan {
    quint8 ChShown = 1;
};

// One device.
struct TStructDev {
    quint8 Used = 0;
    QString Name;
    quint8 ID = 0;
    quint8 BType = 0;
    TRoute FwdRoute;
    TRoute IdRoute;
    TArray1<TBRDS, NumSlots> Brds;
    TArray1<TDevChan, 3> Chans;
    TArray1<TZKChCfg, 3> ZKCh;
    quint8 ZKCfgRead = 0;
    quint8 ZKCfgShown = 0;
    double ZKTxLevel = 0;
    double ZKRxLevel = 0;
    double ZKAgcLevel = 0;
    quint8 ZKAggrPresent = 0;
    quint8 ZKAggrMode = 0;
    quint8 ShowInTree = 1;
    quint8 UpConn = 0;
    quint16 RootN = 0;
    quint8 RootPort = 0;
    QString RootName;
};

// The modem board's clock cell value for a clock not read.
inline constexpr qint32 ClockNotRead = 0x7FFFFFFF;

// Tree icon per UpConn 0..3; the tree uses icon 4 for any other value.
inline constexpr std::array<quint8, 4> ConnIcons = {0, 1, 2, 3};

struct TBoardSlot {
    quint8 Addr;
    QStringView ShortName; // 10 characters, trailing blanks included: button captions, status bar, journal
    QStringView LongName;
};
inline constexpr std::array<TBoardSlot, NumSlots> BoardSlots = {{
    {AddrVT1, u"VT53 (к.1)", u"Плата окончания 1"},
    {AddrVT2, u"VT53 (к.2)", u"Плата окончания 2"},
    {AddrVT3, u"VT53 (к.3)", u"Плата окончания 3"},
    {AddrZK, u"ZK71      ", u"Плата модема"},
    {AddrRxFilter, u"XOFE      ", u"Плата фильтра ПРМ"},
    {AddrAP1, u"GL-46 (1) ", u"Плата 1го усилителя ПРД"},
    {AddrTxFilter1, u"XOFA  (1) ", u"Плата 1го фильтра ПРД"},
    {AddrAP2, u"GL-46 (2) ", u"Плата 2го усилителя ПРД"},
    {AddrTxFilter2, u"XOFA  (2) ", u"Плата 2го фильтра ПРД"},
    {AddrPower, u"QJ64      ", u"Плата Питания"},
}};

// Bus address and names of slot 1..10 (a range error otherwise).
quint8 BoardAddr(int Slot);
QString BoardShortName(int Slot);
QString BoardLongName(int Slot);

void InitDev(TStructDev &Dev);
quint8 SlotOfAddr(quint8 Addr);
QString BoardNameOfAddr(quint8 Addr);

using TIPList = TArray1<QString, 16>;
quint8 IPListIndex(const TIPList &IPList, const QString &IP);

QByteArray PackRoute(const TRoute &Route);
QString RouteToText(const TRoute &Route);
QString ModTypeName(quint8 Code);
QString PortName(quint8 Port);

// Room for every device but the root, indexed from 0.
using TDevList = std::array<quint16, MaxDevs>;

// The device table and the routines that walk it.
class TDevModel {
public:
    // Forced diagnostic lines (the table full) go to Log.
    explicit TDevModel(std::function<void(const QString &)> Log = {});

    TStructDev &Dev(int K) { return DevTable[std::size_t(K)]; }
    const TStructDev &Dev(int K) const { return DevTable[std::size_t(K)]; }
    static bool ValidIndex(int K) { return K >= 1 && K <= MaxDevs; }

    void InitAll();
    quint16 AllocDev();
    void FreeDev(int K);
    quint8 FindDevByFwdRoute(const TRoute &Route) const;
    quint8 FindDevByIdRoute(const TRoute &Route) const;
    void CollectChildren(quint16 Parent, quint8 Port, TDevList &List, quint16 &Count) const;
    QString DevPath(int DevN) const;

    TArray1<TStructDev, MaxDevs> DevTable;

private:
    std::function<void(const QString &)> Log;
};
