// The main window's form: every control as it stands before InitMainForm runs, with its design
// place, texts and handlers. The board panels' controls are in MainZKForm.cpp and MainVTForm.cpp.
#include "main.h"

#include "ZKLog.h"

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
      Dispatcher(Core, dlg), St(Core.State()) {
    setObjectName(QStringLiteral("Fmain"));
    // The form's places were laid out for an 8 point font.
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
    Core.SetLocalAddress(Places.LocalAddress);
    resize(1008, 735);
    move(242, 110);
    ImagesTree = TreeImages();
    CreateTopBar();
    CreateTreeAndLog();
    CreateDevicePanel();
    CreateMenus();
    // The board kinds' panels.
    RegisterBoardPanels();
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

void TFmain::CreateTopBar() {
    PanelTop = Pane(this, "PanelTop", 0, 0, 1008, 65, bvRaised);
    PanelTop->SetAlign(alTop);

    PanTopButIP = Pane(PanelTop, "PanTopButIP", 0, 0, 177, 65);
    PanTopButIP->SetAlign(alLeft);
    ButIP = Make<TSpeedButton>(PanTopButIP, "ButIP", 2, 2, 173, 61);
    ButIP->SetFlat(true);
    ButIP->SetLayout(blGlyphTop);
    ButIP->SetGlyph(AddressGlyph());
    ButIP->SetCaption(QStringLiteral("Имя 192.168.0.254"));
    ButIP->SetHint(QStringLiteral("Подключиться к другому блоку"));
    ButIP->OnMouseDown = Bind(this, &TFmain::ButIPMouseDown);
    ButIP->OnClick = Bind(this, &TFmain::ButIPClick);
    ButStartStop = Make<TSpeedButton>(PanTopButIP, "ButStartStop", 108, 20, 67, 26);
    ButStartStop->SetGroupIndex(2);
    ButStartStop->SetAllowAllUp(true);
    ButStartStop->SetCaption(QStringLiteral("Активен"));
    ButStartStop->SetVisible(false);
    ButStartStop->OnClick = Bind(this, &TFmain::ButStartStopClick);

    SplitTop1 = Make<TSplitter>(PanelTop, "SplitTop1", 177, 0, 3, 65);
    SplitTop1->SetAlign(alLeft);
    SplitTop1->OnCanResize = Bind(this, &TFmain::SplitTop1CanResize);

    PanTopButs = Pane(PanelTop, "PanTopButs", 180, 0, 110, 65);
    PanTopButs->SetAlign(alLeft);
    ButUSR = Make<TSpeedButton>(PanTopButs, "ButUSR", 4, 2, 50, 61);
    ButUSR->SetFlat(true);
    ButUSR->SetGlyph(UserGlyph(true));
    ButUSR->OnMouseDown = Bind(this, &TFmain::ButUSRMouseDown);
    ButUSR->OnClick = Bind(this, &TFmain::ButUSRClick);
    ButHelp = Make<TSpeedButton>(PanTopButs, "ButHelp", 56, 2, 50, 61);
    ButHelp->SetFlat(true);
    ButHelp->SetGlyph(HelpGlyph());
    ButHelp->SetHint(QStringLiteral("О программе"));
    ButHelp->OnClick = Bind(this, &TFmain::ButHelpClick);

    SplitTop2 = Make<TSplitter>(PanelTop, "SplitTop2", 290, 0, 3, 65);
    SplitTop2->SetAlign(alLeft);
    SplitTop2->OnCanResize = Bind(this, &TFmain::SplitTop2CanResize);

    ButADD = Make<TSpeedButton>(PanelTop, "ButADD", 968, 0, 40, 65);
    ButADD->SetAlign(alRight);
    ButADD->SetCaption(QStringLiteral("+"));
    ButADD->SetVisible(false);
    ButADD->OnClick = Bind(this, &TFmain::ButADDClick);
    ButTestadd = Make<TSpeedButton>(PanelTop, "ButTestadd", 928, 0, 40, 65);
    ButTestadd->SetAlign(alRight);
    ButTestadd->SetCaption(QStringLiteral("add"));
    ButTestadd->SetVisible(false);
    ButTestadd->OnClick = Bind(this, &TFmain::ButTestaddClick);

    PanButsRW = Pane(PanelTop, "PanButsRW", 293, 0, 600, 65);
    PanButsRW->SetAlign(alClient);
    PanButsRW->SetVisible(false);
    ButRD = Make<TSpeedButton>(PanButsRW, "ButRD", 6, 8, 96, 49);
    ButRD->SetGlyph(ReadGlyph());
    ButRD->SetCaption(QStringLiteral("Чтение"));
    ButRD->OnClick = Bind(this, &TFmain::ButRDClick);
    ButWR = Make<TSpeedButton>(PanButsRW, "ButWR", 108, 8, 96, 49);
    ButWR->SetGlyph(WriteGlyph());
    ButWR->SetCaption(QStringLiteral("Запись"));
    ButWR->OnClick = Bind(this, &TFmain::ButRDClick);
    LabRWstat = Lab(PanButsRW, "LabRWstat", 214, 10, QString());
    TFont bold = LabRWstat->Font();
    bold.Face.setBold(true);
    bold.Face.setPixelSize(13);
    LabRWstat->SetFont(bold);
    ChAutoRD = Make<TCheckBox>(PanButsRW, "ChAutoRD", 214, 36, 130, 20);
    ChAutoRD->SetCaption(QStringLiteral("Авто-чтение, сек"));
    ChAutoRD->OnClick = Bind(this, &TFmain::ChAutoRDClick);
    EditAutoRefr = Make<TSpinEdit>(PanButsRW, "EditAutoRefr", 348, 35, 52, 22);
    EditAutoRefr->SetMinValue(1);
    EditAutoRefr->SetMaxValue(60);
    EditAutoRefr->SetValue(5);
    EditAutoRefr->SetVisible(false);
    EditAutoRefr->OnChange = Bind(this, &TFmain::EditAutoRefrChange);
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
    CreateTestPanel();
    CreateDevPage();
    CreateZKPanel();
    CreateVTPanel();
    CreateAPPanel();
}

void TFmain::CreateTestPanel() {
    PanelTest = Make<TGroupBox>(PanBrdsParams, "PanelTest", 0, 408, 723, 92);
    PanelTest->SetAlign(alBottom);
    PanelTest->SetCaption(QStringLiteral("Параметры"));
    PanelTest->SetVisible(false);
    LabTestCap = Lab(PanelTest, "LabTestCap", 8, 22, QStringLiteral("Маршрут, данные, КС:"));
    EditRoute = Make<TEdit>(PanelTest, "EditRoute", 164, 18, 110, 22);
    EditRoute->SetText(QStringLiteral("000F"));
    EditRoute->OnChange = Bind(this, &TFmain::EditRouteChange);
    EditData = Make<TEdit>(PanelTest, "EditData", 274, 18, 260, 22);
    EditData->OnChange = Bind(this, &TFmain::EditRouteChange);
    EditCS = Make<TEdit>(PanelTest, "EditCS", 538, 18, 40, 22);
    EditCS->SetMaxLength(4);
    EditCS->SetText(QStringLiteral("F0"));
    ButSend = Make<TButton>(PanelTest, "ButSend", 584, 17, 90, 24);
    ButSend->SetCaption(QStringLiteral("test send"));
    ButSend->OnClick = Bind(this, &TFmain::ButSendClick);
    LabAns = Lab(PanelTest, "LabAns", 8, 52, QStringLiteral("Ответ:"));
    LabAnsText = new TLazyCaption(LabAns);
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
    ButIP->SetPopupMenu(PopMenuIP);
}
