// The main window's form: every control as it stands before InitMainForm runs, with its design
// place, texts and handlers. The board panels' controls are in MainZKForm.cpp and MainVTForm.cpp.
#include "main.h"

#include "TestPanel.h"
#include "VTBoards.h"
#include "ZKLog.h"
#include "boards/ap/APPanel.h"

#include "controls/FormBuild.h"

#include "icons/Icons.h"
#include "uColor.h"

#include <QCloseEvent>
#include <QFontDatabase>

using namespace FormBuild;

namespace {
TPanel *Pane(QWidget *Parent, const char *Name, int L, int Top, int W, int H, TBevelCut Outer = bvNone) {
    auto *p = Make<TPanel>(Parent, Name, L, Top, W, H);
    p->SetBevelOuter(Outer);
    return p;
}

TFont Regular(const QWidget *Of) {
    TFont f{Of->font(), Qt::black};
    f.Face.setBold(false);
    return f;
}
} // namespace

TFmain::TFmain(TMonitorPlaces places, IDialogs &dlg, const TClock &clock)
    : QWidget(nullptr), Dlg(dlg), Clock(clock), Places(std::move(places)), Core(*this, dlg, clock),
      Dispatcher(Core, dlg), ZK(Core, *this), FwZK(Core, dlg, FwClock), St(Core.State()) {
    setObjectName(QStringLiteral("Fmain"));
    // The form's places were laid out for an 8 point font.
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
    Core.SetLocalAddress(Places.LocalAddress);
    resize(1008, 735);
    move(242, 110);
    ImagesTree = TreeImages();
    TopBar = new TTopBar(this, Core, *this);
    CreateTreeAndLog();
    CreateDevicePanel();
    CreateMenus();
    // The boards' builders and decoders, and the panels they refresh.
    ZK.Attach(Dispatcher);
    ZK.GetInfFW = [this](quint16 N, TStructDev &D, const QByteArray &P, quint8 S) {
        FwZK.GetInfFW(N, D, P, S);
    };
    AttachAP(Core, Dispatcher);
    ShowZK = [this](const TStructDev &, quint8 Slot) { ZK.ShowZK(St.CurDev, Slot); };
    ShowAP = [this](const TStructDev &Dev, quint8 Slot) { APPanel->ShowAPPanel(::ShowAP(Core, Dev, Slot)); };
    // The read dialog's steps press the journal read button.
    Core.ZKJournal().Reader().SetPressRead([this] { ButRDClick(ButZKLogRD); });
}

TFmain::~TFmain() {
    Core.StopTimers();
    // The controls go while the core they report to is still there.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

void TFmain::closeEvent(QCloseEvent *e) {
    if (!Closed) {
        Closed = true;
        CloseMainForm();
    }
    e->accept();
}

void TFmain::CreateTreeAndLog() {
    StatusPan = Make<TStatusBar>(this, "StatusPan", 0, 716, 1008, 19);
    StatusPan->SetAlign(alBottom);
    for (const int w : {200, 250, 150, 50})
        StatusPan->AddPanel(w);
    Memolog = Make<TMemo>(this, "Memolog", 0, 627, 1008, 89);
    Memolog->SetAlign(alBottom);
    Memolog->SetMaxLines(MaxLogLines);
    Memolog->SetMaxChars(MaxLogChars);
    TFont mono{QFontDatabase::systemFont(QFontDatabase::FixedFont), Qt::black};
    mono.Face.setPixelSize(13);
    Memolog->SetFont(mono);
    Memolog->SetConstraints({0, 1, 0, 0});
    SplitterBot = new TSplitter(this);
    SplitterBot->SetName(QStringLiteral("SplitterBot"));
    SplitterBot->SetAlign(alBottom);
    SplitterBot->SetBounds(0, 625, 1008, 2);
    SplitterBot->SetMinSize(1);
    SplitterBot->OnMoved = Bind(this, &TFmain::SplitterBotMoved);

    DevTree = Make<TTreeView>(this, "DevTree", 0, 65, 177, 560);
    DevTree->SetAlign(alLeft);
    DevTree->SetConstraints({130, 0, 0, 0});
    DevTree->SetImages(ImagesTree);
    DevTree->OnClick = Bind(this, &TFmain::DevTreeClick);
    DevTree->OnContextPopup = Bind(this, &TFmain::DevTreeContextPopup);
    DevTree->OnCustomDrawItem = Bind(this, &TFmain::DevTreeCustomDrawItem);
    DevTree->OnCollapsing = Bind(this, &TFmain::DevTreeCollapsing);
    // The form's design items, which the start removes.
    DevTree->AddChild(nullptr, QStringLiteral("Блок"));
    SplitterL = Make<TSplitter>(this, "SplitterL", 177, 65, 3, 560);
    SplitterL->SetMinSize(130);
    SplitterL->OnMoved = Bind(this, &TFmain::SplitterLMoved);
}

void TFmain::CreateDevicePanel() {
    PanelDEV = Make<TGroupBox>(this, "PanelDEV", 180, 65, 828, 560);
    PanelDEV->SetAlign(alClient);
    PanelDEV->SetCaption(QStringLiteral("Информация о блоке"));
    TFont bold{PanelDEV->font(), Qt::black};
    bold.Face.setBold(true);
    PanelDEV->SetFont(bold);

    PanDevTop = Pane(PanelDEV, "PanDevTop", 0, 16, 828, 40);
    PanDevTop->SetAlign(alTop);
    PanDevTop->SetFont(Regular(this));
    ButExplor = Make<TButton>(PanDevTop, "ButExplor", 6, 4, 360, 32);
    ButExplor->SetVisible(false);
    ButExplor->OnClick = Bind(this, &TFmain::ButExplorClick);
    ButTest = Make<TButton>(PanDevTop, "ButTest", 372, 4, 60, 32);
    ButTest->SetCaption(QStringLiteral("test"));
    ButTest->SetVisible(false);
    ButTest->OnClick = Bind(this, &TFmain::ButTestClick);

    PanDevPar = Pane(PanelDEV, "PanDevPar", 0, 56, 828, 500);
    PanDevPar->SetAlign(alClient);
    PanDevPar->SetFont(Regular(this));
    PanDevPar->SetVisible(false);

    PanBoards = Pane(PanDevPar, "PanBoards", 0, 0, 105, 500, bvLowered);
    PanBoards->SetAlign(alLeft);
    ButBlock = Make<TSpeedButton>(PanBoards, "ButBlock", 4, 6, 97, 28);
    ButBlock->SetGroupIndex(1);
    ButBlock->SetCaption(QStringLiteral("Блок"));
    ButBlock->SetDown(true);
    ButBlock->OnClick = Bind(this, &TFmain::ButBrdClick);
    ButBrd = Make<TSpeedButton>(PanBoards, "ButBrd", 4, 42, 97, 26);
    ButBrd->SetGroupIndex(1);
    TFont brd{ButBrd->font(), Qt::black};
    brd.Face.setBold(true);
    ButBrd->SetFont(brd);
    ButBrd->SetVisible(false);
    ButBrd->OnClick = Bind(this, &TFmain::ButBrdClick);

    PanBrdsParams = Pane(PanDevPar, "PanBrdsParams", 105, 0, 723, 500);
    PanBrdsParams->SetAlign(alClient);
    TestPanel = new TTestPanel(PanBrdsParams, Core);
    CreateDevPage();
    CreateZKPanel();
    VTPanel = new TVTPanel(PanBrdsParams, Core, *this);
    // The termination boards' requests, answers and panel.
    Core.VT().Wire(Dispatcher);
    ShowVT = [this](const TStructDev &Dev, quint8 Slot) { VTPanel->ShowVTPanel(Dev, Slot); };
    APPanel = new TAPPanel(PanBrdsParams);
}

void TFmain::CreateDevPage() {
    PanParBlock = Pane(PanBrdsParams, "PanParBlock", 0, 0, 723, 400);
    TabsBlock = Make<TPageControl>(PanParBlock, "TabsBlock", 0, 0, 723, 400);
    TabsBlock->SetAlign(alClient);
    TabsBlock->OnChange = Bind(this, &TFmain::TabsBlockChange);
    TabAttr = Page(TabsBlock, "TabAttr", QStringLiteral("Атрибуты"));
    TabETH = Page(TabsBlock, "TabETH", QStringLiteral("Сетевые"));

    Lab(TabAttr, "LabName", 12, 18, QStringLiteral("Имя блока:"));
    EditName = Make<TEdit>(TabAttr, "EditName", 130, 14, 260, 22);
    EditName->SetMaxLength(MaxDevName);
    Lab(TabAttr, "LabID", 12, 50, QStringLiteral("ID блока:"));
    cbID = Make<TComboBox>(TabAttr, "cbID", 130, 46, 70, 22);
    cbID->SetStyle(csDropDownList);

    LabMAC = Lab(TabETH, "LabMAC", 12, 18, QStringLiteral("MAC     02E5B403"));
    EditMAC = Make<TEdit>(TabETH, "EditMAC", 150, 14, 60, 22);
    Lab(TabETH, "LabVLAN", 12, 46, QStringLiteral("VLAN ID"));
    EditVLAN = Make<TEdit>(TabETH, "EditVLAN", 150, 42, 60, 22);
    Lab(TabETH, "LabIP", 12, 74, QStringLiteral("IP адрес"));
    EditIP = Make<TEdit>(TabETH, "EditIP", 150, 70, 120, 22);
    PanMaskGW = Pane(TabETH, "PanMaskGW", 0, 96, 420, 56);
    Lab(PanMaskGW, "LabMask", 12, 6, QStringLiteral("Маска подсети"));
    EditMask = Make<TEdit>(PanMaskGW, "EditMask", 150, 2, 120, 22);
    Lab(PanMaskGW, "LabGW", 12, 34, QStringLiteral("Шлюз"));
    EditGW = Make<TEdit>(PanMaskGW, "EditGW", 150, 30, 120, 22);
    PanSNMP = Pane(TabETH, "PanSNMP", 0, 156, 420, 90);
    Lab(PanSNMP, "LabSNMP", 12, 6, QStringLiteral("SNMP"));
    chSNMPen = Make<TCheckBox>(PanSNMP, "chSNMPen", 150, 3, 120, 20);
    chSNMPen->SetCaption(QStringLiteral("Включить"));
    chSNMPen->OnClick = Bind(this, &TFmain::chSNMPenClick);
    PanSnmp2 = Pane(PanSNMP, "PanSnmp2", 0, 28, 420, 60);
    PanSnmp2->SetVisible(false);
    Lab(PanSnmp2, "LabSnmpIP", 12, 6, QStringLiteral("Адрес менеджера"));
    EditSnmpIP = Make<TEdit>(PanSnmp2, "EditSnmpIP", 150, 2, 120, 22);
    Lab(PanSnmp2, "LabSnmpComm", 12, 34, QStringLiteral("Community"));
    EditSnmpComm = Make<TEdit>(PanSnmp2, "EditSnmpComm", 150, 30, 120, 22);
    // The operator reads and edits the community here; only the log masks it.
    EditSnmpComm->SetMaxLength(8);
}

void TFmain::CreateMenus() {
    ContMenu = new TPopupMenu(this);
    ContMenu->setObjectName(QStringLiteral("ContMenu"));
    ExplorCh = ContMenu->Add(QStringLiteral("Исследовать канал"));
    ExplorCh->SetImageIndex(8, ImagesTree);
    ExplorCh->OnClick = Bind(this, &TFmain::ExplorChClick);
    MenuShowCh1 = ContMenu->Add(QStringLiteral("Показать каналы"));
    MenuShowCh2 = ContMenu->Add(QStringLiteral("Показать каналы"));
    MenuShowCh3 = ContMenu->Add(QStringLiteral("Показать каналы"));
    int img = 13;
    for (TMenuItem *m : {MenuShowCh1, MenuShowCh2, MenuShowCh3}) {
        m->SetImageIndex(img++, ImagesTree);
        m->OnClick = Bind(this, &TFmain::MenuShowCh1Click);
    }
    MenuDelDev = ContMenu->Add(QStringLiteral("Удалить устройство"));
    MenuDelDev->SetImageIndex(30, ImagesTree);
    MenuDelDev->OnClick = Bind(this, &TFmain::MenuDelDevClick);

    PopMenuIP = new TPopupMenu(this);
    PopMenuIP->setObjectName(QStringLiteral("PopMenuIP"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    PopMenuIP->setFont(mono);
    MenuNewIP = PopMenuIP->Add(QStringLiteral("Новый IP-адрес..."));
    MenuNewIP->OnClick = Bind(this, &TFmain::MenuNewIPClick);
    for (int i = 1; i <= 16; ++i) {
        IPItems[std::size_t(i)] = PopMenuIP->Add(QStringLiteral("ip") + QString::number(i));
        IPItems[std::size_t(i)]->OnClick = Bind(this, &TFmain::MenuNewIPClick);
    }
    PopMenuIP->OnPopup = Bind(this, &TFmain::PopMenuIPPopup);
    TopBar->ButIP->SetPopupMenu(PopMenuIP);
}
