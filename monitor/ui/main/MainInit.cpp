// The main window's start (InitMainForm, run once every window exists) and its stop.
#include "main.h"

#include "VTBoards.h"
#include "boards/ap/APPanel.h"
#include "controls/FormFront.h"

#include <QDir>

// The core's state comes first and the presets next. LoadSettings overrides the presets and sends
// its log lines to the core log, before ApplySettings and the window geometry use the result.
void TFmain::InitMainForm() {
    Core.InitState(Places.AppDir);
    ClearDevTree();
    Memolog->SetHeight(qMax(1, Memolog->Constraints().MinHeight));
    // Flog needs its file name before LoadSettings and SaveSettings use it.
    Flog.IniFileName = IniFileNameOf(Places.ProgramPath);
    Core.UpdateStatusBar();
    setWindowTitle(QStringLiteral("KX19-Vemrak Monitor (Конфигуратор) v.1.43 211222"));

    // The presets of the address and the local port, overridden by the file's keys.
    TSettingsValues v;
    v.CurIP = QStringLiteral("192.168.0.7");
    v.SrvPort = 12347;
    v.Left = x();
    v.Top = y();
    v.Width = width();
    v.Height = height();
    LoadSettings(Flog, v, TScreens{Places.Screen, Places.ScreenAreas},
                 [this](const QString &Line) { Core.AddLog(Line, true); });
    Core.ApplySettings(v);
    Core.VT().SetFwVTPath(v.FwVTPath);
    move(v.Left, v.Top);
    resize(v.Width, v.Height);
    if (v.FitScreen) TFitWhenFramed::Install(this);
    ZKPanel->TabZK_FW->EditFileNameZK->SetText(Flog.FwCpuPath);
    // An empty administrator password digest opens the window in administrator mode.
    if (St.AdminPwdDigest.isEmpty())
        EnterAdminMode();
    else
        EnterUserMode();

    DevPanel->CloneBoardButtons();
    Core.ResetDevices();
    // Slot 0 is null so that channel p's menu item sits at index p, 1 to 3.
    MenuShowCh = {nullptr, MenuShowCh1, MenuShowCh2, MenuShowCh3};
    ZKPanel->TabZKcfgCH->InitGrid();
    ZKPanel->TabsZK->SetActivePage(ZKPanel->TabZKcfgCH);
    Core.SetZKPage(TZKPage::TabZKcfgCH);
    QStringList ids;
    // ID choices run 1 to 14; item index 0 stands for ID 1.
    for (int i = 1; i <= 14; ++i)
        ids.append(QString::number(i));
    DevPanel->cbID->SetItems(ids);
    DevPanel->cbID->SetItemIndex(0);
    for (TControl *c : std::initializer_list<TControl *>{DevPanel->PanParBlock, VTPanel, ZKPanel, APPanel,
                                                         VTPanel->PanVT_dig, VTPanel->PanVT_An})
        c->SetAlign(alClient);
    ZKPanel->CloneChannelControls();
    ZKPanel->TabZKcfgCH->SetFractionalHints();
    ZKPanel->TabZKcfgCH->NameChannelControls();
    Core.StartUdpServer();
    // Called once to lay out the top bar before any splitter has moved.
    SplitterLMoved(SplitterL);
    // Timers start only when Places allows them; the UDP server above starts regardless.
    if (Places.Timers) Core.StartTimers();
}

void TFmain::RegisterBoardPanels() {
    KindPanels[TBoardKinds::Index(TBoardKind::VT)] = {VTPanel, VTPanel->TABS_VT};
    KindPanels[TBoardKinds::Index(TBoardKind::ZK)] = {ZKPanel, ZKPanel->TabsZK};
    // The AP board has no page control, so its Pages stays null and BoardPageChanged's match skips
    // it.
    KindPanels[TBoardKinds::Index(TBoardKind::AP)] = {APPanel, nullptr};
    Core.VT().SetView(VTPanel);
    Core.ZK().SetView(ZKPanel);
    Core.AP().SetView(APPanel);
}

// The core fills its fields first; the window's current position and size are written last.
TSettingsValues TFmain::CollectSettings() const {
    TSettingsValues v;
    Core.FillSettings(v);
    v.FwVTPath = Core.VT().FwVTPath;
    v.Left = x();
    v.Top = y();
    v.Width = width();
    v.Height = height();
    return v;
}

bool TFmain::WriteSettings() {
    return SaveSettings(Flog, CollectSettings());
}

void TFmain::CloseMainForm() {
    // Timers and the UDP server stop before the settings are saved; the result of WriteSettings is
    // ignored.
    Core.StopTimers();
    Core.StopUdpServer();
    WriteSettings();
}
