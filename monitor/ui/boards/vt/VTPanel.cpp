// The termination board panel: its info page (version, modules, signalling contacts and the
// buttons of the termination board dialog) and its line-state page, where the share of the HF rate
// that each sub-channel takes is drawn as bars. The core computes what the panel shows (VTViews.h);
// this file only builds the controls and applies the values.
#include "VTPanel.h"

#include "MainCore.h"
#include "UnitGetsVT.h"
#include "VTBoards.h"
#include "controls/FormBuild.h"
#include "uColor.h"

#include <QFontDatabase>

using namespace FormBuild;

namespace {
// The rows of bars, transmit above receive.
constexpr int TxRowTop = 40;
// The receive row sits 48 pixels below the transmit row; with 22-pixel bars this leaves a 26-pixel
// gap, and the receive HF label (at 88 - 18 = 70) lands in that gap below the transmit bar's
// bottom edge (40 + 22 = 62).
constexpr int RxRowTop = 88;
constexpr int BarHeight = 22;

// The bar starts at VTBarsLeft with a 32-pixel width, but Apply later replaces its left and width
// with the core's values. Only the row's Top and BarHeight are kept from here.
TShape *Bar(QWidget *Parent, const char *Name, int Top, quint32 Brush) {
    auto *s = Make<TShape>(Parent, Name, VTBarsLeft, Top, 32, BarHeight);
    s->SetBrush(TBrush{BgrColor(Brush)});
    return s;
}

// The label is inset 4 pixels into its bar and is transparent, so the bar's colour shows behind
// the text. Apply later replaces its left, so only Top + 4 lasts.
TLabel *BarLabel(QWidget *Parent, const char *Name, int Top) {
    TLabel *l = Lab(Parent, Name, VTBarsLeft + 4, Top + 4, QString());
    l->SetTransparent(true);
    return l;
}

// The bar keeps the Top and height of its row; the left edge, width, colours and visibility all
// come from the view.
void Apply(TShape *S, const TVTBar &B) {
    S->SetBounds(B.Left, S->Top(), B.Width, S->Height());
    S->SetBrush(TBrush{BgrColor(B.Brush)});
    S->SetPen(TPen{BgrColor(B.Pen)});
    S->SetVisible(B.Visible);
}

// BringToFront raises the label each time it is moved, so its text stays above the bar it
// overlaps.
void Apply(TLabel *L, const TVTBarLabel &B) {
    L->SetCaption(B.Text);
    L->SetLeft(B.Left);
    L->SetVisible(B.Visible);
    L->BringToFront();
}

// Every carriage return becomes a line feed, so a core text such as "a\rb" shows as two lines in a
// label. The copy is needed because replace works in place.
QString Lines(const QString &S) {
    return QString(S).replace(u'\r', u'\n');
}
} // namespace

// The panel starts hidden, and its line-state groups start hidden too.
TVTPanel::TVTPanel(QWidget *Parent, TMonitorCore &core, IBoardPanelHost &host)
    : TGroupBox(Parent), Core(core), Host(host) {
    SetName(QStringLiteral("PanelVT"));
    SetBounds(0, 0, 723, 400);
    SetCaption(QStringLiteral("VT-53"));
    SetVisible(false);
    TABS_VT = Make<TPageControl>(this, "TABS_VT", 6, 18, 711, 376);
    TABS_VT->SetAlign(alClient);
    // A tab change goes to TABS_VTChange, which reports the new page to the core and to the host.
    TABS_VT->OnChange = Bind(this, &TVTPanel::TABS_VTChange);
    TabVT_Info = Page(TABS_VT, "TabVT_Info", QStringLiteral("  Настройки        "));
    TabVT_Stat = Page(TABS_VT, "TabVT_Stat", QStringLiteral("  Состояние субканалов           "));

    // The info page.
    LabVerVT = Lab(TabVT_Info, "LabVerVT", 8, 10, QString());
    VTPanelMODs = Make<TGroupBox>(TabVT_Info, "VTPanelMODs", 8, 34, 230, 66);
    VTPanelMODs->SetCaption(QStringLiteral("Модули"));
    LabModsVT = Lab(VTPanelMODs, "LabModsVT", 12, 20, QStringLiteral("[1]   [2]   [3]"));
    // A fixed-pitch font keeps the module columns of the core's multi-line text lined up under
    // each other.
    LabModsVT->SetFont(TFont{QFontDatabase::systemFont(QFontDatabase::FixedFont), Qt::black});
    VTPanelDats = Make<TGroupBox>(TabVT_Info, "VTPanelDats", 248, 34, 200, 66);
    VTPanelDats->SetCaption(QStringLiteral("Контакты сигнализации СК"));
    LabDat = Lab(VTPanelDats, "LabDat", 28, 20, QStringLiteral("Вход"));
    shDat = Make<TShape>(VTPanelDats, "shDat", 16, 38, 48, 18);
    LabRel = Lab(VTPanelDats, "LabRel", 104, 20, QStringLiteral("Выход"));
    shREL = Make<TShape>(VTPanelDats, "shREL", 96, 38, 48, 18);
    // Both contact indicators start grey; ShowVTPanel later gives them the core's colours.
    for (TShape *s : {shDat, shREL}) {
        s->SetShape(stRoundRect);
        s->SetBrush(TBrush{BgrColor(0xC0C0C0)});
    }
    ButCFG_VT = Button(TabVT_Info, "ButCFG_VT", 8, 300, 110, 28, QStringLiteral("Конфигурация"));
    ButCFG_VT->OnClick = Bind(this, &TVTPanel::ButCFG_VTClick);
    ButVT_FW = Button(TabVT_Info, "ButVT_FW", 124, 300, 60, 28, QStringLiteral("ПО"));
    // Both buttons share one handler, which tells them apart by Sender.
    ButVT_FW->OnClick = Bind(this, &TVTPanel::ButCFG_VTClick);
    ButVTloop = Button(TabVT_Info, "ButVTloop", 600, 300, 90, 28, QStringLiteral("VTшлейф"));
    ButVTloop->SetHint(QStringLiteral(
        "0-норм. 1-шлейф канал1<->2, канал 3-3, 2-синус  (только если канал не активен ActCh)"));
    // The loop button starts hidden, and nothing in this file shows it.
    ButVTloop->SetVisible(false);
    ButVTloop->OnClick = Bind(this, &TVTPanel::ButVTloopClick);

    // The line-state page: the digital mode's bars; the data bars lie under the voice bars, the
    // labels over every bar.
    PanVT_dig = Make<TGroupBox>(TabVT_Stat, "PanVT_dig", 0, 0, 700, 340);
    PanVT_dig->SetCaption(QStringLiteral("Цифровой режим"));
    PanVT_dig->SetVisible(false);
    LabHFtx = Lab(PanVT_dig, "LabHFtx", VTBarsLeft, TxRowTop - 18, QString());
    LabHFrx = Lab(PanVT_dig, "LabHFrx", VTBarsLeft, RxRowTop - 18, QString());
    shPDtx = Bar(PanVT_dig, "shPDtx", TxRowTop, clVTData);
    shPDrx = Bar(PanVT_dig, "shPDrx", RxRowTop, clVTData);
    shOKStx = Bar(PanVT_dig, "shOKStx", TxRowTop, clVTService);
    shOKSrx = Bar(PanVT_dig, "shOKSrx", RxRowTop, clVTService);
    shTMtx = Bar(PanVT_dig, "shTMtx", TxRowTop, clVTTelemech);
    shTMrx = Bar(PanVT_dig, "shTMrx", RxRowTop, clVTTelemech);
    shVoiceTx = Bar(PanVT_dig, "shVoiceTx", TxRowTop, clVTVoice);
    shVoiceRx = Bar(PanVT_dig, "shVoiceRx", RxRowTop, clVTVoice);
    shVoiceTx2 = Bar(PanVT_dig, "shVoiceTx2", TxRowTop, clVTVoice2);
    shVoiceRx2 = Bar(PanVT_dig, "shVoiceRx2", RxRowTop, clVTVoice2);
    LabOksTx = BarLabel(PanVT_dig, "LabOksTx", TxRowTop);
    LabOksRx = BarLabel(PanVT_dig, "LabOksRx", RxRowTop);
    LabTMTx = BarLabel(PanVT_dig, "LabTMTx", TxRowTop);
    LabTMRx = BarLabel(PanVT_dig, "LabTMRx", RxRowTop);
    LabCodTx = BarLabel(PanVT_dig, "LabCodTx", TxRowTop);
    LabCodRx = BarLabel(PanVT_dig, "LabCodRx", RxRowTop);
    LabCodTx2 = BarLabel(PanVT_dig, "LabCodTx2", TxRowTop);
    LabCodRx2 = BarLabel(PanVT_dig, "LabCodRx2", RxRowTop);
    LabPDTx = BarLabel(PanVT_dig, "LabPDTx", TxRowTop);
    LabPDRx = BarLabel(PanVT_dig, "LabPDRx", RxRowTop);
    const struct {
        const char *Shape, *Label;
        const char16_t *Text;
        quint32 Color;
    } legend[] = {{"shLegOKS", "LabLegOKS", u"Служебный", clVTService},
                  {"shLegTM", "LabLegTM", u"Телемеханика", clVTTelemech},
                  {"shLegVoice", "LabLegVoice", u"Голос", clVTVoice},
                  {"shLegPD", "LabLegPD", u"Передача данных", clVTData}};
    // The four legend entries are placed 140 pixels apart at y = 124, below the receive row (88 +
    // 22 = 110). Each 14-pixel swatch has its caption 20 pixels to the right.
    int x = VTBarsLeft;
    for (const auto &l : legend) {
        auto *s = Make<TShape>(PanVT_dig, l.Shape, x, 124, 14, 14);
        s->SetBrush(TBrush{BgrColor(l.Color)});
        Lab(PanVT_dig, l.Label, x + 20, 124, QString::fromUtf16(l.Text));
        x += 140;
    }
    // The rate label reads "--" until the first ShowVTLine, and VTDevShown puts "--" back.
    LabRateVT = Lab(PanVT_dig, "LabRateVT", VTBarsLeft, 152, QStringLiteral("--"));
    ButVTClear =
        Button(PanVT_dig, "ButVTClear", VTBarsLeft, 300, 140, 26, QStringLiteral("Сбросить счетчики"));
    ButVTClear->OnClick = Bind(this, &TVTPanel::ButVTClearClick);
    // The analog group has the same bounds as the digital one; ShowVTLine shows exactly one of
    // them.
    PanVT_An = Make<TGroupBox>(TabVT_Stat, "PanVT_An", 0, 0, 700, 340);
    PanVT_An->SetCaption(QStringLiteral("Аналоговый режим"));
    PanVT_An->SetVisible(false);
    LabAnalog = Lab(PanVT_An, "LabAnalog", 8, 24, QString());
}

void TVTPanel::ShowVTPanel(const TVTInfoView &v) {
    TABS_VT->SetVisible(v.PagesVisible);
    LabVerVT->SetCaption(v.VerText);
    LabModsVT->SetCaption(Lines(v.ModsText));
    VTPanelDats->SetVisible(v.DatsVisible);
    shDat->SetBrushColor(BgrColor(v.DatBrush));
    shREL->SetBrushColor(BgrColor(v.RelBrush));
}

// In analog mode only the text is updated, so the bars keep whatever values they last showed until
// digital mode returns.
void TVTPanel::ShowVTLine(const TVTLineView &L) {
    PanVT_dig->SetVisible(!L.Analog);
    PanVT_An->SetVisible(L.Analog);
    if (L.Analog) {
        LabAnalog->SetCaption(L.AnalogText);
        return;
    }
    LabHFtx->SetCaption(L.HFtx);
    LabHFrx->SetCaption(L.HFrx);
    // Each shape is paired with the view's bar for the same sub-channel and direction. The row
    // comes from the shape itself, so the order of the list does not matter.
    const std::pair<TShape *, const TVTBar *> bars[] = {{shOKStx, &L.OKStx},       {shOKSrx, &L.OKSrx},
                                                        {shTMtx, &L.TMtx},         {shTMrx, &L.TMrx},
                                                        {shVoiceTx, &L.VoiceTx},   {shVoiceRx, &L.VoiceRx},
                                                        {shVoiceTx2, &L.VoiceTx2}, {shVoiceRx2, &L.VoiceRx2},
                                                        {shPDtx, &L.PDtx},         {shPDrx, &L.PDrx}};
    for (const auto &[s, b] : bars)
        Apply(s, *b);
    // Labels are applied after the bars, so each BringToFront happens after the bars have been
    // moved.
    const std::pair<TLabel *, const TVTBarLabel *> labels[] = {
        {LabOksTx, &L.LabOksTx},   {LabOksRx, &L.LabOksRx},   {LabTMTx, &L.LabTMTx},
        {LabTMRx, &L.LabTMRx},     {LabCodTx, &L.LabCodTx},   {LabCodRx, &L.LabCodRx},
        {LabCodTx2, &L.LabCodTx2}, {LabCodRx2, &L.LabCodRx2}, {LabPDTx, &L.LabPDTx},
        {LabPDRx, &L.LabPDRx}};
    for (const auto &[l, b] : labels)
        Apply(l, *b);
    LabRateVT->SetCaption(Lines(L.RateText));
}

// The rate is reset whether the device was opened or closed; only an opened device also selects
// the info page.
void TVTPanel::VTDevShown(bool Opened) {
    LabRateVT->SetCaption(QStringLiteral("--"));
    if (Opened) TABS_VT->SetActivePage(TabVT_Info);
}

void TVTPanel::SetVTPage(TVTPage Page) {
    // Any page value other than TabVT_Stat selects the info page.
    TABS_VT->SetActivePage(Page == TVTPage::TabVT_Stat ? TabVT_Stat : TabVT_Info);
}

void TVTPanel::SetVTLoopCaption(const QString &Caption) {
    ButVTloop->SetCaption(Caption);
}

void TVTPanel::ButCFG_VTClick(QObject *Sender) {
    // The second argument is true only for the firmware button. The dialog opens only when the
    // core's handler returns true.
    if (Core.VT().ButCFG_VTClick(Sender == ButVT_FW)) Host.OpenWindow(TBoardWindow::VTDialog);
}

void TVTPanel::ButVTClearClick(QObject *) {
    // The automatic read waits while the write is confirmed and sent.
    Core.SetAutoReadPeriod(QStringLiteral("0"), 0, false);
    // The clear button itself is passed as the sender, so the host's read handler knows which
    // write was asked for. Auto-read resumes only after that call returns.
    Host.ButRDClick(ButVTClear);
    Host.ResumeAutoRead();
}

void TVTPanel::ButVTloopClick(QObject *) {
    Core.VT().ButVTloopClick();
}

void TVTPanel::TABS_VTChange(QObject *) {
    // The core is told the page first, then the host is told of the change.
    Core.SetVTPage(TABS_VT->ActivePage() == TabVT_Stat ? TVTPage::TabVT_Stat : TVTPage::TabVT_Info);
    Host.BoardPageChanged(TABS_VT);
}
