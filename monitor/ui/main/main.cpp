// The main window's form: the frame's own controls (the tree, the log, the status bar and the menus)
// as they stand before InitMainForm runs, and the panels made in their order.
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
#include <QResizeEvent>

using namespace FormBuild;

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
    // The controls were laid out for the design's client size: a smaller window scrolls them. The
    // status bar stays at the window's foot, outside what scrolls, so that it is always seen.
    WorkArea = new TWorkArea(this, size() - QSize(0, StatusBarHeight));
    WorkArea->setGeometry(WorkAreaRect());
    ImagesTree = TreeImages();
    TopBar = new TTopBar(WorkArea->Client(), Core, *this);
    CreateTreeAndLog();
    CreateDevicePanel();
    CreateMenus();
    // The board kinds' panels.
    RegisterBoardPanels();
    // The read dialog's steps press the journal read button.
    Core.ZKJournal().Reader().SetPressRead([this] { ButRDClick(ZKPanel->TabZK_Log->ButZKLogRD); });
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

void TFmain::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    WorkArea->setGeometry(WorkAreaRect());
}

QRect TFmain::WorkAreaRect() const {
    return rect().adjusted(0, 0, 0, -StatusBarHeight);
}

void TFmain::CreateTreeAndLog() {
    QWidget *const client = WorkArea->Client();
    StatusPan = Make<TStatusBar>(this, "StatusPan", 0, 716, 1008, StatusBarHeight);
    StatusPan->SetAlign(alBottom);
    for (const int w : {200, 250, 150, 50})
        StatusPan->AddPanel(w);
    Memolog = Make<TMemo>(client, "Memolog", 0, 627, 1008, 89);
    Memolog->SetAlign(alBottom);
    Memolog->SetMaxLines(MaxLogLines);
    Memolog->SetMaxChars(MaxLogChars);
    TFont mono{QFontDatabase::systemFont(QFontDatabase::FixedFont), Qt::black};
    mono.Face.setPixelSize(13);
    Memolog->SetFont(mono);
    Memolog->SetConstraints({0, 1, 0, 0});
    SplitterBot = new TSplitter(client);
    SplitterBot->SetName(QStringLiteral("SplitterBot"));
    SplitterBot->SetAlign(alBottom);
    SplitterBot->SetBounds(0, 625, 1008, 2);
    SplitterBot->SetMinSize(1);
    SplitterBot->OnMoved = Bind(this, &TFmain::SplitterBotMoved);

    DevTree = Make<TTreeView>(client, "DevTree", 0, 65, 177, 560);
    DevTree->SetAlign(alLeft);
    DevTree->SetConstraints({130, 0, 0, 0});
    DevTree->SetImages(ImagesTree);
    DevTree->OnClick = Bind(this, &TFmain::DevTreeClick);
    DevTree->OnContextPopup = Bind(this, &TFmain::DevTreeContextPopup);
    DevTree->OnCustomDrawItem = Bind(this, &TFmain::DevTreeCustomDrawItem);
    DevTree->OnCollapsing = Bind(this, &TFmain::DevTreeCollapsing);
    // The form's design items, which the start removes.
    DevTree->AddChild(nullptr, QStringLiteral("Блок"));
    SplitterL = Make<TSplitter>(client, "SplitterL", 177, 65, 3, 560);
    SplitterL->SetMinSize(130);
    SplitterL->OnMoved = Bind(this, &TFmain::SplitterLMoved);
}

void TFmain::CreateDevicePanel() {
    DevPanel = new TDevicePanel(WorkArea->Client(), Core, Clock, *this);
    TestPanel = new TTestPanel(DevPanel->PanBrdsParams, Core);
    DevPanel->CreateDevPage();
    ZKPanel = new TZKPanel(DevPanel->PanBrdsParams, Core, Core.ZK(), Core.FwZK(), Flog, *this);
    VTPanel = new TVTPanel(DevPanel->PanBrdsParams, Core, *this);
    APPanel = new TAPPanel(DevPanel->PanBrdsParams);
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
