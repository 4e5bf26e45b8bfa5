// The main window TFmain: the frame that holds the panels (the top bar, the device panel with the
// board buttons and the device page, the modem, termination board, amplifier and test panels), the
// device tree, the diagnostic log, the status bar and the menus, and the wiring between them and the
// monitor core. It shows what the core reports (IMonitorView) through the panels' views and answers
// what the panels ask of it (their host interfaces). Its parts live in several files by concern:
// main.cpp (the form), MainInit.cpp (start and stop), MainStatus.cpp (log, debug mode, splitters),
// MainTree.cpp, MainBoards.cpp (board selection and the dispatcher), MainIP.cpp, MainModes.cpp and
// MainView.cpp; the panels are in TopBar, DevicePanel, TestPanel and boards/{zk,vt,ap}.
#pragma once

#include "AddressList.h"
#include "DevNodeMap.h"
#include "Dispatch.h"
#include "MainCore.h"
#include "UnitGetsAP.h"
#include "UnitGetsZK.h"
#include "VTBoards.h"
#include "uFRW_ZKCore.h"
#include "uFlog.h"

#include "DevicePanel.h"
#include "TestPanel.h"
#include "TopBar.h"
#include "WorkArea.h"
#include "boards/ap/APPanel.h"
#include "boards/vt/VTPanel.h"
#include "boards/zk/ZKPanel.h"

#include "FloatSpin.h"
#include "controls/LazyCaption.h"
#include "controls/Memo.h"
#include "controls/Menus.h"
#include "controls/PageControl.h"
#include "controls/Panels.h"
#include "controls/SpeedButton.h"
#include "controls/SpinEdit.h"
#include "controls/Splitter.h"
#include "controls/StatusBar.h"
#include "controls/StringGrid.h"
#include "controls/TextControls.h"
#include "controls/TreeView.h"

#include <QHostAddress>
#include <QIcon>
#include <QList>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <array>
#include <functional>

class TFRW;
class TFVT;
class TFrwZK;
class TFAbout;
class TFZKlog;

// Where the monitor lives and what it may reach: its settings file is the program's path with
// ".ini"; AppDir is the working directory of the journal file and the viewer; Screen is the
// primary screen's size for the window corrections and ScreenAreas the free area of every screen,
// the primary's first (none: the primary screen whole); OpenDocument opens a file with the desktop's
// viewer (the help file). Timers off leaves the common and receive timers to the caller (tests).
struct TMonitorPlaces {
    QString ProgramPath;
    QString AppDir;
    QSize Screen;
    QList<QRect> ScreenAreas;
    std::function<bool(const QString &Path)> OpenDocument;
    QHostAddress LocalAddress = QHostAddress(QHostAddress::AnyIPv4);
    bool Timers = true;
};

class TFmain : public QWidget,
               public IMonitorView,
               private IBoardPanelHost,
               private ITopBarHost,
               private IDevicePanelHost {
    Q_OBJECT
public:
    TFmain(TMonitorPlaces Places, IDialogs &Dlg, const TClock &Clock);
    ~TFmain() override;

    IDialogs &Dlg;
    const TClock &Clock;
    TMonitorPlaces Places;
    TMonitorCore Core;
    TDispatcher Dispatcher;
    TFlogState Flog;
    // The core's state, read only: the window changes it through the core's intents.
    const TMonitorState &St;
    // The tree's nodes of the devices and their channels.
    TDevNodeMapT<TTreeNode> Nodes;

    // The other windows; the program block sets them as it creates them.
    TFRW *FRW = nullptr;
    TFVT *FVT = nullptr;
    TFrwZK *FrwZK = nullptr;
    TFAbout *FAbout = nullptr;
    TFZKlog *FZKlog = nullptr;

    // ---- start and stop (MainInit.cpp)
    void InitMainForm();

    // ---- status line, log, debug mode, splitters (MainStatus.cpp)
    void SetDebugMode(bool On) override;

    // ---- device tree (MainTree.cpp)
    void BuildDevTree(int OnlyDev);
    void DevTreeCustomDrawItem(QObject *Sender, TTreeNode *Node, TTreeDrawItem &Item);

    // ---- board selection and the dispatcher (MainBoards.cpp)
    void ButRDClick(QObject *Sender) override;
    TSenderId SenderIdOf(const QObject *Sender) const;
    void SendRestart(const TStructDev &Dev, quint8 Slot, bool NoAsk) override;

    // ---- the address list (MainIP.cpp)
    // The main window's open dialog with its existence check; false when cancelled.
    bool RunOpenDlg(const QString &Filter, QString &FileName) override;

    // ---- the modes (MainModes.cpp)
    // The controls that the administrator mode enables, in their order.
    QList<TControl *> AdminControls() const;

    // ---- the controls of the form, on the working area's client (the status bar below it)
    static constexpr int StatusBarHeight = 19;
    TWorkArea *WorkArea = nullptr;
    TTopBar *TopBar = nullptr;

    TTreeView *DevTree = nullptr;
    TSplitter *SplitterL = nullptr;
    TSplitter *SplitterBot = nullptr;
    TMemo *Memolog = nullptr;
    TStatusBar *StatusPan = nullptr;

    // The device panel with the board buttons and the device page.
    TDevicePanel *DevPanel = nullptr;

    // The modem board panel.
    TZKPanel *ZKPanel = nullptr;

    // The termination board panel.
    TVTPanel *VTPanel = nullptr;

    // The amplifier panel.
    TAPPanel *APPanel = nullptr;

    // The test panel.
    TTestPanel *TestPanel = nullptr;

    // The tree's context menu and the address menu.
    TPopupMenu *ContMenu = nullptr;
    TMenuItem *ExplorCh = nullptr;
    TMenuItem *MenuShowCh1 = nullptr, *MenuShowCh2 = nullptr, *MenuShowCh3 = nullptr;
    std::array<TMenuItem *, 4> MenuShowCh{};
    TMenuItem *MenuDelDev = nullptr;
    TPopupMenu *PopMenuIP = nullptr;
    TMenuItem *MenuNewIP = nullptr;
    std::array<TMenuItem *, 17> IPItems{}; // [1..16]

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // The window less the status bar at its foot.
    QRect WorkAreaRect() const;
    // ---- start and stop (MainInit.cpp)
    void CloseMainForm();
    void FormCreate() {}
    // The settings as the window holds them, for a save.
    TSettingsValues CollectSettings() const;
    bool WriteSettings();

    // ---- status line, log, debug mode, splitters (MainStatus.cpp)
    void SplitterBotMoved(QObject *Sender);
    void SplitterLMoved(QObject *Sender);

    // ---- device tree (MainTree.cpp)
    void ClearDevTree();
    void DevTreeClick(QObject *Sender);
    void DevTreeContextPopup(QObject *Sender, QPoint MousePos, bool &Handled);
    void ExplorChClick(QObject *Sender);
    void MenuShowCh1Click(QObject *Sender);
    void MenuDelDevClick(QObject *Sender);
    void DevTreeCollapsing(QObject *Sender, TTreeNode *Node, bool &Allow);

    // ---- board selection and the dispatcher (MainBoards.cpp)
    void BoardPageChanged(QObject *Sender) override;
    // The board panel of the board just selected.
    void BoardSelected() override;
    // Each board kind's panel and its page control (none for a kind without pages), shown while a
    // board of the kind is selected; RegisterBoardPanels (MainInit.cpp) fills them and hands the
    // kinds their panels as their views.
    struct TKindPanel {
        TControl *Panel = nullptr;
        const QObject *Pages = nullptr;
    };
    std::array<TKindPanel, BoardKindCount> KindPanels{};
    void RegisterBoardPanels();

    // ---- the address list (MainIP.cpp)
    void PopMenuIPPopup(QObject *Sender);
    void MenuNewIPClick(QObject *Sender);
    void OpenDlgCanClose(const QString &FileName);

    // ---- the modes (MainModes.cpp)
    void SetAdminControls(bool On);
    void EnterAdminMode();
    void EnterUserMode();
    void ToggleMode() override;
    void ChangePassword() override;

    // ---- IMonitorView (MainView.cpp)
    void SetRWStatus(const QString &Text, quint32 Color) override;
    void AddLogLine(const QString &Line) override;
    void SetStatusPanel(int Panel, const QString &Text) override;
    void SetLabAns(const QString &Text) override;
    void SetIPButtonCaption(const QString &Text) override;
    void DevAdded(quint16 Dev) override;
    void DevRenamed(quint16 Dev) override;
    void ShowBoardPanel(const TBoardPanelView &Panel) override;
    void SetAutoReadBox(bool Visible) override;
    void ShowDevAttrs(const TDevAttrsView &Attrs) override;
    void ShowDevNet(const TDevNetView &Net) override;
    void AutoRead() override;
    void ShowZKLog(const TZKLogView &V) override;

    QList<QIcon> ImagesTree;

    void CreateTreeAndLog();
    void CreateDevicePanel();
    void CreateMenus();
    // IBoardPanelHost: what the board panels ask of the window (MainBoards.cpp).
    void ResumeAutoRead() override;
    void OpenWindow(TBoardWindow W) override;
    void PressRead() override;
    QPoint BoardPanelOrigin() const override;
    // ITopBarHost: what the top bar asks of the window.
    void ShowAbout() override;
    void PopupAddressMenu(QPoint At) override;
    void AddTestNodes() override;
    void AddTestDevices() override;
    // IDevicePanelHost: the device panel's open button.
    void OpenSelected() override;

    bool Closed = false;
};

// The diagnostic log keeps the newest lines only, so that weeks of running stay cheap: at most
// this many lines and this much text (a peer that keeps sending long answers fills the lines with
// hex dumps of 16 kB each).
inline constexpr int MaxLogLines = 100000;
inline constexpr int MaxLogChars = 4 * 1024 * 1024;
