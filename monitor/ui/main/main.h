// The main window TFmain: the address, mode and read/write bar at the top, the device tree, the
// device panel with the board buttons and the device and board pages, the diagnostic log and the
// status bar. It holds the monitor core, shows what the core reports (IMonitorView) and turns
// the operator's actions into the core's routines. Its parts live in several files by concern:
// main.cpp (the form), MainInit.cpp (start and stop), MainStatus.cpp (status, log, debug mode,
// splitters), MainTree.cpp, MainBoards.cpp (board selection and the dispatcher), MainDevPage.cpp,
// MainIP.cpp, MainModes.cpp, MainZKForm.cpp (the board pages' controls), MainVTForm.cpp (the
// termination board panel), MainZKFw.cpp (the modem firmware write) and MainView.cpp.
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

class TFmain : public QWidget, public IMonitorView, public IZKView, public IVTView, public IAPView {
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
    void CloseMainForm();
    void FormCreate() {}
    // The settings as the window holds them, for a save.
    TSettingsValues CollectSettings() const;
    bool WriteSettings();

    // ---- status line, log, debug mode, splitters (MainStatus.cpp)
    void ButIPMouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void SetDebugMode(bool On);
    void EditRouteChange(QObject *Sender);
    void ButSendClick(QObject *Sender);
    void ButTestaddClick(QObject *Sender);
    void ButADDClick(QObject *Sender);
    void ButTestClick(QObject *Sender);
    void ButStartStopClick(QObject *Sender);
    void SplitterBotMoved(QObject *Sender);
    void SplitterLMoved(QObject *Sender);
    void SplitTop1CanResize(QObject *Sender, int &NewSize, bool &Accept);
    void SplitTop2CanResize(QObject *Sender, int &NewSize, bool &Accept);

    // ---- device tree (MainTree.cpp)
    void BuildDevTree(int OnlyDev);
    void ClearDevTree();
    void DevTreeClick(QObject *Sender);
    void DevTreeContextPopup(QObject *Sender, QPoint MousePos, bool &Handled);
    void ExplorChClick(QObject *Sender);
    void ButExplorClick(QObject *Sender);
    void MenuShowCh1Click(QObject *Sender);
    void MenuDelDevClick(QObject *Sender);
    void DevTreeCustomDrawItem(QObject *Sender, TTreeNode *Node, TTreeDrawItem &Item);
    void DevTreeCollapsing(QObject *Sender, TTreeNode *Node, bool &Allow);

    // ---- board selection and the dispatcher (MainBoards.cpp)
    void ButBrdClick(QObject *Sender);
    void BoardPageChanged(QObject *Sender);
    void ButRDClick(QObject *Sender);
    TSenderId SenderIdOf(const QObject *Sender) const;
    void ChAutoRDClick(QObject *Sender);
    void EditAutoRefrChange(QObject *Sender);
    void SG1DrawCell(QObject *Sender, int ACol, int ARow, const QRect &Rect, TGridDrawState State,
                     QPainter &Canvas);
    void SG1SelectCell(QObject *Sender, int ACol, int ARow, bool &CanSelect);
    void SendRestart(const TStructDev &Dev, quint8 Slot, bool NoAsk);
    void TabsZKChange(QObject *Sender);
    void TABS_VTChange(QObject *Sender);
    // Places the write button and the status beside the read button, whatever its size.
    void LayoutRWButtons();
    // Each board kind's panel and its page control (none for a kind without pages), shown while a
    // board of the kind is selected; RegisterBoardPanels (MainInit.cpp) fills them and hands the
    // kinds their panels' view interfaces.
    struct TKindPanel {
        TControl *Panel = nullptr;
        const QObject *Pages = nullptr;
    };
    std::array<TKindPanel, BoardKindCount> KindPanels{};
    void RegisterBoardPanels();

    // ---- the device page (MainDevPage.cpp)
    TDevPageValues CollectDevPage() const;
    void WriteDevPage(const TDevPageValues &V);
    void chSNMPenClick(QObject *Sender);
    void TabsBlockChange(QObject *Sender);

    // ---- the address list (MainIP.cpp)
    void ButIPClick(QObject *Sender);
    void PopMenuIPPopup(QObject *Sender);
    void MenuNewIPClick(QObject *Sender);
    // The main window's open dialog with its existence check; false when cancelled.
    bool RunOpenDlg(const QString &Filter, QString &FileName);
    void OpenDlgCanClose(const QString &FileName);

    // ---- the modes (MainModes.cpp)
    void SetAdminControls(bool On);
    void EnterAdminMode();
    void EnterUserMode();
    void ToggleMode();
    void ChangePassword();
    void ButUSRMouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void ButUSRClick(QObject *Sender);
    void ButHelpClick(QObject *Sender);
    bool UsrShift = false;
    // The controls that the administrator mode enables, in their order.
    QList<TControl *> AdminControls() const;

    // ---- the modem board panel (MainZKPanel.cpp): its picture, its values and its handlers
    void ShowZKPanel(const TZKPanelView &V) override;
    void SetZKDumpLen(const QString &Text) override;
    void SetZKPage(TZKPage Page) override;
    void ZKDevShown(bool Opened) override;
    TZKValues CollectZKValues() override;
    int ZKLogCountCode() override;
    void SetZKRateLimits(TFloatSpinEdit *Edit);
    void EditTXlvlChange(QObject *Sender);
    void ButLoopSetClick(QObject *Sender);
    void cbMode1Change(QObject *Sender);
    void ChTXen1Click(QObject *Sender);
    void ButVerZKClick(QObject *Sender);
    void ButRstZKClick(QObject *Sender);
    void chShowCHst1Click(QObject *Sender);
    void ButLoopClick(QObject *Sender);
    void ZKtimeCorrRefr();
    void UpDownZKtimeClick(QObject *Sender, bool Up);
    void ButTimeRefrZKClick(QObject *Sender);
    void ButZKClockClick(QObject *Sender);

    // ---- the amplifier panel (MainAPPanel.cpp)
    void ShowAPPanel(const TAPPanelView &V) override;
    TAPValues CollectAPValues() const override;

    // ---- the modem firmware write (MainZKFw.cpp)
    void ButOpenFileZKClick(QObject *Sender);
    void ButZKFwStartClick(QObject *Sender);
    void cbFwCpuFpgaChange(QObject *Sender);
    void ShowFwFileHint();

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

    // ---- the termination board panel (MainVTForm.cpp)
    void ShowVTPanel(const TVTInfoView &V) override;
    void SetVTPage(TVTPage Page) override;
    void VTDevShown(bool Opened) override;
    void ShowVTLine(const TVTLineView &Line) override;
    void SetVTLoopCaption(const QString &Caption) override;
    void ButCFG_VTClick(QObject *Sender);
    void ButVTClearClick(QObject *Sender);
    void ButVTloopClick(QObject *Sender);

    // ---- the modem journal page (MainZKLog.cpp)
    // ButZKLogRD and ButZKLogCLR.
    void ButZKLogClick(QObject *Sender);
    void ButZKLogALLClick(QObject *Sender);
    void ButZKLogSaveClick(QObject *Sender);
    void ButLogViewClick(QObject *Sender);
    void ZKLogMouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void ZKLogDblClick(QObject *Sender);
    void ZKLogSelectCell(QObject *Sender, int ACol, int ARow, bool &CanSelect);
    void ZKLogDrawCell(QObject *Sender, int ACol, int ARow, const QRect &Rect, TGridDrawState State,
                       QPainter &Canvas);

    // Run when a device was just opened, for the board modules' own per-device state.
    std::function<void()> OnDevOpened;

    // ---- the controls of the form
    QList<QIcon> ImagesTree;

    TPanel *PanelTop = nullptr;
    TPanel *PanTopButIP = nullptr;
    TSpeedButton *ButIP = nullptr;
    TSpeedButton *ButStartStop = nullptr;
    TSplitter *SplitTop1 = nullptr;
    TPanel *PanTopButs = nullptr;
    TSpeedButton *ButUSR = nullptr;
    TSpeedButton *ButHelp = nullptr;
    TSplitter *SplitTop2 = nullptr;
    TPanel *PanButsRW = nullptr;
    TSpeedButton *ButRD = nullptr;
    TSpeedButton *ButWR = nullptr;
    TLabel *LabRWstat = nullptr;
    TCheckBox *ChAutoRD = nullptr;
    TSpinEdit *EditAutoRefr = nullptr;
    TSpeedButton *ButTestadd = nullptr;
    TSpeedButton *ButADD = nullptr;

    TTreeView *DevTree = nullptr;
    TSplitter *SplitterL = nullptr;
    TSplitter *SplitterBot = nullptr;
    TMemo *Memolog = nullptr;
    TStatusBar *StatusPan = nullptr;

    TGroupBox *PanelDEV = nullptr;
    TPanel *PanDevTop = nullptr;
    TButton *ButExplor = nullptr;
    TButton *ButTest = nullptr;
    TPanel *PanDevPar = nullptr;
    TPanel *PanBoards = nullptr;
    TSpeedButton *ButBlock = nullptr;
    TSpeedButton *ButBrd = nullptr;
    // [0] ButBlock, [1..10] the board buttons.
    std::array<TSpeedButton *, NumSlots + 1> BrdButtons{};
    TPanel *PanBrdsParams = nullptr;

    // The device page.
    TPanel *PanParBlock = nullptr;
    TPageControl *TabsBlock = nullptr;
    TTabSheet *TabAttr = nullptr;
    TTabSheet *TabETH = nullptr;
    TEdit *EditName = nullptr;
    TComboBox *cbID = nullptr;
    TLabel *LabMAC = nullptr;
    TEdit *EditMAC = nullptr;
    TEdit *EditVLAN = nullptr;
    TEdit *EditIP = nullptr;
    TPanel *PanMaskGW = nullptr;
    TEdit *EditMask = nullptr;
    TEdit *EditGW = nullptr;
    TPanel *PanSNMP = nullptr;
    TCheckBox *chSNMPen = nullptr;
    TPanel *PanSnmp2 = nullptr;
    TEdit *EditSnmpIP = nullptr;
    TEdit *EditSnmpComm = nullptr;

    // The modem board panel.
    TGroupBox *PanelZK = nullptr;
    TPageControl *TabsZK = nullptr;
    TTabSheet *TabZKdump = nullptr;
    TTabSheet *TabZKcfgCH = nullptr;
    TTabSheet *TabZKStateCH = nullptr;
    TTabSheet *TabZK_Log = nullptr;
    TTabSheet *TabZK_FW = nullptr;
    TLabel *LabelDump = nullptr;
    TEdit *EditZKaddr = nullptr;
    TEdit *EditZKlen = nullptr;
    TGroupBox *PanelSetsComm = nullptr;
    TLabel *LabTXlvl = nullptr;
    TFloatSpinEdit *EditTXlvl = nullptr;
    TLabel *LabRXlvl = nullptr;
    TFloatSpinEdit *EditRXlvl = nullptr;
    TLabel *LabARU = nullptr;
    TFloatSpinEdit *EditARUlvl = nullptr;
    TLabel *LabZK_Aggr = nullptr;
    TComboBox *cbZK_aggr = nullptr;
    TShape *shRW_HFcfg = nullptr;
    TGroupBox *PanelCfgCH = nullptr;
    TStringGrid *SG1 = nullptr;
    TCheckBox *ChTXen1 = nullptr;
    TPanel *PanSetsCh1 = nullptr;
    TSpinEdit *EditFTX1 = nullptr;
    TSpinEdit *EditFRX1 = nullptr;
    TComboBox *cbMode1 = nullptr;
    TPanel *PanDigMode1 = nullptr;
    TSpinEdit *EditNoise1 = nullptr;
    TFloatSpinEdit *edRXrate1 = nullptr;
    TFloatSpinEdit *edRXrateMax1 = nullptr;
    TCheckBox *chMonEoc1 = nullptr;
    // Per modem channel, [1..3] ([0] unused).
    std::array<TCheckBox *, 4> ChTXen{};
    std::array<TPanel *, 4> PanSetsCh{};
    std::array<TSpinEdit *, 4> EditFTX{}, EditFRX{}, EditNoise{};
    std::array<TComboBox *, 4> cbMode{};
    std::array<TPanel *, 4> PanDigMode{};
    std::array<TFloatSpinEdit *, 4> edRXrate{}, edRXrateMax{};
    std::array<TCheckBox *, 4> chMonEoc{};
    TLabel *LabelChstCap = nullptr;
    TCheckBox *chShowCHst1 = nullptr, *chShowCHst2 = nullptr, *chShowCHst3 = nullptr;
    std::array<TCheckBox *, 4> chShowCHst{};
    TLabel *LabStateCh1 = nullptr;
    TShape *ShStCh1 = nullptr;
    // [1..12] the row captions; [ch][1..12] the values; [ch][1..2] the indicator shapes.
    std::array<TLabel *, 13> LabStateCap{};
    std::array<std::array<TLabel *, 13>, 4> LabState{};
    std::array<std::array<TShape *, 3>, 4> ShState{};
    TSpeedButton *ButCRC1 = nullptr, *ButCRC2 = nullptr, *ButCRC3 = nullptr;
    std::array<TSpeedButton *, 4> ButCRCs{};
    TSpeedButton *ButCRCall = nullptr;
    TSpeedButton *ButLoop = nullptr;
    TPopupMenu *PopupMenuDF = nullptr;
    TMenuItem *MenuDFclr = nullptr, *MenuDFset1 = nullptr, *MenuDFset2 = nullptr, *MenuDFset3 = nullptr;
    TPanel *PanZKLog = nullptr;
    TSpeedButton *ButZKLogRD = nullptr;
    TComboBox *cbNumLogRD = nullptr;
    TSpeedButton *ButZKLogCLR = nullptr;
    TSpeedButton *ButZKLogSave = nullptr;
    TSpeedButton *ButZKLogALL = nullptr;
    TSpeedButton *ButLogView = nullptr;
    TStringGrid *ZKLog = nullptr;
    TGroupBox *PanZKClock = nullptr;
    TLabel *LabTimeZK = nullptr;
    TSpeedButton *ButTimeRefrZK = nullptr;
    TLabel *LabTimeSyncZK = nullptr;
    TSpeedButton *ButTimeSyncZK = nullptr;
    TLabel *LabZKtimecorr = nullptr;
    TSpinButton *UpDownZKtime = nullptr;
    TSpeedButton *ButTimeSpeedZK = nullptr;
    TSpeedButton *ButZKClock = nullptr;
    TLabel *LabVerZK = nullptr;
    TSpeedButton *ButVerZK = nullptr;
    TLabel *LabZKfw = nullptr;
    TComboBox *cbFwCpuFpga = nullptr;
    TEdit *EditFileNameZK = nullptr;
    TSpeedButton *ButOpenFileZK = nullptr;
    TSpeedButton *ButZKFwStart = nullptr;
    TLabel *LabRstZK = nullptr;
    TSpeedButton *ButRstZK = nullptr;

    // The termination board panel.
    TGroupBox *PanelVT = nullptr;
    TPageControl *TABS_VT = nullptr;
    TTabSheet *TabVT_Info = nullptr;
    TTabSheet *TabVT_Stat = nullptr;
    TLabel *LabVerVT = nullptr;
    TSpeedButton *ButCFG_VT = nullptr;
    TSpeedButton *ButVT_FW = nullptr;
    TGroupBox *PanVT_dig = nullptr;
    TGroupBox *PanVT_An = nullptr;
    TLabel *LabRateVT = nullptr;
    TSpeedButton *ButVTClear = nullptr;
    TLabel *LabAnalog = nullptr;
    TSpeedButton *ButVTloop = nullptr;
    TGroupBox *VTPanelMODs = nullptr;
    TLabel *LabModsVT = nullptr;
    TGroupBox *VTPanelDats = nullptr;
    TLabel *LabDat = nullptr, *LabRel = nullptr;
    TShape *shDat = nullptr, *shREL = nullptr;
    // The line state's bars, transmit and receive, with the labels drawn over them.
    TLabel *LabHFtx = nullptr, *LabHFrx = nullptr;
    TShape *shOKStx = nullptr, *shOKSrx = nullptr, *shTMtx = nullptr, *shTMrx = nullptr;
    TShape *shVoiceTx = nullptr, *shVoiceRx = nullptr, *shVoiceTx2 = nullptr, *shVoiceRx2 = nullptr;
    TShape *shPDtx = nullptr, *shPDrx = nullptr;
    TLabel *LabOksTx = nullptr, *LabOksRx = nullptr, *LabTMTx = nullptr, *LabTMRx = nullptr;
    TLabel *LabCodTx = nullptr, *LabCodRx = nullptr, *LabCodTx2 = nullptr, *LabCodRx2 = nullptr;
    TLabel *LabPDTx = nullptr, *LabPDRx = nullptr;

    // The amplifier panel.
    TGroupBox *PanelAP = nullptr;
    TPanel *PanelAPpar = nullptr;
    TLabel *LabAPver = nullptr;
    TCheckBox *ChAP2 = nullptr;
    TGroupBox *PanlAPmask = nullptr;
    TCheckBox *ChMaskAP1 = nullptr, *ChMaskAP3 = nullptr, *ChMaskAP4 = nullptr;

    // The test panel.
    TGroupBox *PanelTest = nullptr;
    TLabel *LabTestCap = nullptr;
    TEdit *EditRoute = nullptr;
    TEdit *EditData = nullptr;
    TEdit *EditCS = nullptr;
    TButton *ButSend = nullptr;
    TLabel *LabAns = nullptr;
    // Every answer's text goes to LabAns through this, which shows the newest once a screen update.
    TLazyCaption *LabAnsText = nullptr;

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

private:
    void CreateTopBar();
    void CreateTreeAndLog();
    void CreateDevicePanel();
    void CreateDevPage();
    void CreateZKPanel();
    void CreateZKCfgPage();
    void CreateZKStatePage();
    void CreateZKLogPage();
    void CreateZKFwPage();
    void CreateVTPanel();
    void CreateAPPanel();
    void CreateTestPanel();
    void CreateMenus();
    void CloneBoardButtons();
    void CloneChannelControls();
    void SetFractionalHints();
    TZKPage ZKPageOf(const TTabSheet *Page) const;
    TTabSheet *ZKSheet(TZKPage Page) const;

    bool Closed = false;
};

// The diagnostic log keeps the newest lines only, so that weeks of running stay cheap: at most
// this many lines and this much text (a peer that keeps sending long answers fills the lines with
// hex dumps of 16 kB each).
inline constexpr int MaxLogLines = 100000;
inline constexpr int MaxLogChars = 4 * 1024 * 1024;

// Y(ch): the left of channel ch's column in the channel state table.
inline constexpr int StateColumnLeft(int Ch) {
    return 226 + 160 * (Ch - 1);
}
