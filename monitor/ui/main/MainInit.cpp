// The main window's start (InitMainForm, run once every window exists) and its stop.
#include "main.h"

#include "VTBoards.h"

#include <QDir>

void TFmain::InitMainForm() {
    Core.InitState(Places.AppDir);
    ClearDevTree();
    Memolog->SetHeight(qMax(1, Memolog->Constraints().MinHeight));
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
    EditFileNameZK->SetText(Flog.FwCpuPath);
    if (St.AdminPwdDigest.isEmpty())
        EnterAdminMode();
    else
        EnterUserMode();

    CloneBoardButtons();
    Core.ResetDevices();
    MenuShowCh = {nullptr, MenuShowCh1, MenuShowCh2, MenuShowCh3};
    const QStringList rows = {QStringLiteral("Включение канала"),
                              QStringLiteral("Средняя частота полосы передатчика, кГц"),
                              QStringLiteral("Средняя частота полосы приёмника, кГц"),
                              QStringLiteral("Режим"),
                              QStringLiteral("  запас по шуму, дБ"),
                              QStringLiteral("  мин. скорость приёмника, кбит/с"),
                              QStringLiteral("  макс. скорость приёмника, кбит/с"),
                              QStringLiteral("  мониторинг через служебный канал (EOC)")};
    for (int r = 0; r < rows.size(); ++r)
        SG1->SetCells(0, r, rows[r]);
    SG1->SetDefaultColWidth(PanSetsCh1->Width() - 2);
    SG1->SetColWidths(0, 274);
    PanSetsCh1->SetLeft(SG1->ColWidths(0) + SG1->Left() + 2);
    SG1->SetWidth(SG1->ColWidths(0) + SG1->ColWidths(1) + SG1->ColWidths(2) + SG1->ColWidths(3) + 7);
    TabsZK->SetActivePage(TabZKcfgCH);
    Core.SetZKPage(TZKPage::TabZKcfgCH);
    QStringList ids;
    for (int i = 1; i <= 14; ++i)
        ids.append(QString::number(i));
    cbID->SetItems(ids);
    cbID->SetItemIndex(0);
    for (TControl *c :
         std::initializer_list<TControl *>{PanParBlock, PanelVT, PanelZK, PanelAP, PanVT_dig, PanVT_An})
        c->SetAlign(alClient);
    CloneChannelControls();
    SetFractionalHints();
    Core.StartUdpServer();
    SplitterLMoved(SplitterL);
    if (Places.Timers) Core.StartTimers();
}

void TFmain::RegisterBoardPanels() {
    KindPanels[TBoardKinds::Index(TBoardKind::VT)] = {PanelVT, TABS_VT};
    KindPanels[TBoardKinds::Index(TBoardKind::ZK)] = {PanelZK, TabsZK};
    KindPanels[TBoardKinds::Index(TBoardKind::AP)] = {PanelAP, nullptr};
    Core.VT().SetView(this);
    Core.ZK().SetView(this);
    Core.AP().SetView(this);
}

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
    Core.StopTimers();
    Core.StopUdpServer();
    WriteSettings();
}
