// The modem board panel's channel state page: the state table of the three channels, the columns
// shown, and the counter reset and loop commands.
#include "ZKStatePage.h"

#include "MainCore.h"
#include "UnitGetsZK.h"
#include "uColor.h"

#include "controls/FormBuild.h"

#include <QFontDatabase>

using namespace FormBuild;

// Builds the template controls that CloneChannelControls copies: the value label in a 13 px
// fixed-width font and the grey indicator shape, both hidden. The three per-channel reset buttons
// wait at 0,0 until cloning places them. The four reset buttons and the four loop menu items share
// ButLoopSetClick, and Host.ButRDClick tells them apart by Sender.
TZKStatePage::TZKStatePage(TPageControl *Pages, TMonitorCore &core, TZKBoard &zk, IBoardPanelHost &host)
    : TTabSheet(nullptr), Core(core), St(core.State()), ZK(zk), Host(host) {
    SetName(QStringLiteral("TabZKStateCH"));
    SetPageControl(Pages);
    SetCaption(QStringLiteral("Работа каналов"));
    SetHint(QStringLiteral("Работа каналов"));
    LabelChstCap = Lab(this, "LabelChstCap", 8, 10, QStringLiteral("Показать:"));
    chShowCHst1 = Make<TCheckBox>(this, "chShowCHst1", 90, 8, 90, 20);
    chShowCHst2 = Make<TCheckBox>(this, "chShowCHst2", 190, 8, 90, 20);
    chShowCHst3 = Make<TCheckBox>(this, "chShowCHst3", 290, 8, 90, 20);
    int n = 1;
    for (TCheckBox *c : {chShowCHst1, chShowCHst2, chShowCHst3}) {
        c->SetCaption(QStringLiteral("Канал ") + QString::number(n++));
        c->SetChecked(true);
        // All three boxes share one handler, which rereads every box.
        c->OnClick = Bind(this, &TZKStatePage::chShowCHst1Click);
    }
    LabStateCh1 = Lab(this, "LabStateCh1", 8, 40, QStringLiteral("---"));
    TFont mono{QFontDatabase::systemFont(QFontDatabase::FixedFont), Qt::black};
    mono.Face.setPixelSize(13);
    LabStateCh1->SetFont(mono);
    LabStateCh1->SetTransparent(true);
    LabStateCh1->SetVisible(false);
    ShStCh1 = Make<TShape>(this, "ShStCh1", 0, 0, 150, 17);
    ShStCh1->SetBrushColor(BgrColor(0xC0C0C0));
    ShStCh1->SetPen(TPen{BgrColor(0x808080), 1, psSolid});
    ShStCh1->SetVisible(false);
    ButCRC1 = Button(this, "ButCRC1", 0, 0, 56, 18, QStringLiteral("Сброс"));
    ButCRC2 = Button(this, "ButCRC2", 0, 0, 56, 18, QStringLiteral("Сброс"));
    ButCRC3 = Button(this, "ButCRC3", 0, 0, 56, 18, QStringLiteral("Сброс"));
    ButCRCall = Button(this, "ButCRCall", 0, 0, 56, 18, QStringLiteral("Сброс"));
    TFont bold{ButCRCall->font(), Qt::black};
    bold.Face.setBold(true);
    ButCRCall->SetFont(bold);
    for (TSpeedButton *b : {ButCRC1, ButCRC2, ButCRC3, ButCRCall})
        b->OnClick = Bind(this, &TZKStatePage::ButLoopSetClick);
    ButLoop = Button(this, "ButLoop", 0, 0, 206, 18, QStringLiteral("Заворот данных от КО "));
    ButLoop->OnClick = Bind(this, &TZKStatePage::ButLoopClick);
    PopupMenuDF = new TPopupMenu(this);
    PopupMenuDF->setObjectName(QStringLiteral("PopupMenuDF"));
    MenuDFclr = PopupMenuDF->Add(QStringLiteral("Сбросить"));
    MenuDFset1 = PopupMenuDF->Add(QStringLiteral("Установить для КО 1"));
    MenuDFset2 = PopupMenuDF->Add(QStringLiteral("Установить для КО 2"));
    MenuDFset3 = PopupMenuDF->Add(QStringLiteral("Установить для КО 3"));
    for (TMenuItem *m : {MenuDFclr, MenuDFset1, MenuDFset2, MenuDFset3})
        m->OnClick = Bind(this, &TZKStatePage::ButLoopSetClick);
}

// Does nothing with no current board and skips channels that have no clones. Hiding a channel
// tells the board, then hides its transit shape and reset button. Showing brings back only the
// labels and the main shape; ShowZKPanel decides the rest through TransitShown and ResetShown.
void TZKStatePage::chShowCHst1Click(QObject *) {
    if (St.CurBrd == 0) return;
    for (std::size_t c = 1; c <= 3; ++c) {
        if (!chShowCHst[c] || !ShState[c][1]) continue;
        const bool shown = chShowCHst[c]->Checked();
        for (std::size_t k = 1; k <= 12; ++k)
            LabState[c][k]->SetVisible(shown);
        ShState[c][1]->SetVisible(shown);
        if (shown) continue;
        ZK.StateChannelHidden(int(c));
        ShState[c][2]->SetVisible(false);
        ButCRCs[c]->SetVisible(false);
    }
}

// The pause on the core is always matched by the host's resume. On an exception the resume runs
// and the exception is rethrown.
void TZKStatePage::ButLoopSetClick(QObject *Sender) {
    // No automatic read for the whole click, its confirmation included.
    Core.PauseAutoRead();
    try {
        Host.ButRDClick(Sender);
    } catch (...) {
        Host.ResumeAutoRead();
        throw;
    }
    Host.ResumeAutoRead();
}

// The menu opens at the panel's origin plus the button's left + 150 and top + 70.
void TZKStatePage::ButLoopClick(QObject *) {
    // At a fixed offset from the button, as the window lies on the screen.
    const QPoint panel = Host.BoardPanelOrigin();
    PopupMenuDF->Popup(QPoint(panel.x() + ButLoop->Left() + 150, panel.y() + ButLoop->Top() + 70));
}
