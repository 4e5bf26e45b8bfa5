// The modem board panel: its controls filled from the core's picture (ShowZK), the values it hands
// over for a request, the limits and validation colours of its fractional edits, and the handlers
// of its own controls: channel switches and modes, the state table's columns, the counter and
// loop commands, the versions and restart buttons, and the clock box.
#include "main.h"

#include "Header.h"
#include "uColor.h"
#include "uStrUtils.h"

#include <QApplication>

namespace {
// The index 1..3 of Sender among the three copies of a control, 0 when it is none of them (the
// hidden template).
template <class T> std::size_t ChannelOf(const std::array<T *, 4> &Copies, const QObject *Sender) {
    // Only copies 1..3 are compared, so a Sender equal to the template Copies[0] or a null Sender
    // gives 0; for example, a Sender equal to Copies[2] gives 2.
    for (std::size_t c = 1; c <= 3; ++c)
        if (Sender && Copies[c] == Sender) return c;
    return 0;
}
} // namespace

// The version caption and the state columns are refreshed on every call; the journal and
// channel-settings controls only when V.Page names their page.
void TFmain::ShowZKPanel(const TZKPanelView &V) {
    TabsZK->SetVisible(V.PagesShown);
    // The rate edits follow the board's version before values are loaded into them.
    for (std::size_t c = 1; c <= 3; ++c)
        for (TFloatSpinEdit *e : {edRXrate[c], edRXrateMax[c]}) {
            if (!e) continue;
            // The limits come from the board's version and the edit's current value, so each edit
            // of each channel gets its own maximum and step.
            const TZKRateLimits l = ZKRateLimits(V.RateVersion, e->Value());
            e->SetMaxValue(l.Max);
            e->SetIncrement(l.Step);
        }

    // The clock captions and the journal's controls change only while the journal page is the one
    // in V; the journal controls are shown only while V.JournalOpen holds.
    if (V.Page == TZKPage::TabZK_Log) {
        LabTimeZK->SetCaption(V.ClockText);
        LabZKtimecorr->SetCaption(V.CorrText);
        for (TControl *c :
             std::initializer_list<TControl *>{ZKLog, ButZKLogRD, cbNumLogRD, ButZKLogCLR, ButZKLogSave})
            c->SetVisible(V.JournalOpen);
    }

    if (V.Page == TZKPage::TabZKcfgCH) {
        shRW_HFcfg->SetBrushColor(BgrColor(V.CommonRead ? clZKRead : clZKNotRead));
        // Values are written into the common edits only when V.LoadCommon asks for it; otherwise
        // the operator's unsent edits are left as typed.
        if (V.LoadCommon) {
            EditTXlvl->SetValue(V.TxLevel);
            EditRXlvl->SetValue(V.RxLevel);
            EditARUlvl->SetValue(V.AgcLevel);
            LabZK_Aggr->SetVisible(V.AggrShown);
            cbZK_aggr->SetVisible(V.AggrShown);
            cbZK_aggr->SetItemIndex(V.AggrMode);
        }
        for (std::size_t c = 1; c <= 3; ++c) {
            const TZKChannelSettingsView &ch = V.Ch[c];
            // A channel without its switch is skipped entirely; with it, the other edits of that
            // channel are used unchecked.
            if (!ChTXen[c]) continue;
            ChTXen[c]->SetColor(BgrColor(ch.Read ? clZKRead : clZKNotRead));
            // Without ch.Load only the read colour changes, so typed channel values survive a
            // refresh.
            if (!ch.Load) continue;
            // The switch's click handler shows or hides the channel's column.
            ChTXen[c]->SetChecked(ch.TxEn);
            EditFTX[c]->SetValue(ch.TxFreq);
            EditFRX[c]->SetValue(ch.RxFreq);
            cbMode[c]->SetItemIndex(ch.Mode);
            chMonEoc[c]->SetChecked(ch.MonEoc);
            EditNoise[c]->SetValue(ch.Noise);
            edRXrate[c]->SetValue(ch.Rate);
            // The maximum-rate edit is shown and loaded only when the view carries it; otherwise
            // it keeps its state, which ZKDevShown sets to hidden when a device is opened.
            if (ch.LoadRateMax) {
                edRXrateMax[c]->SetVisible(true);
                edRXrateMax[c]->SetValue(ch.RateMax);
            }
            // Shows the digital-mode panel when the loaded mode's index is 2 or more and hides it
            // otherwise.
            cbMode1Change(cbMode[c]);
        }
    }

    LabVerZK->SetCaption(V.VersionText);
    // The captions are 0-based and the rows 1-based, so row k takes ZKStateCaptions[k - 1]; for
    // example, row 1 takes entry 0.
    for (std::size_t k = 1; k <= 12; ++k)
        if (LabStateCap[k]) LabStateCap[k]->SetCaption(ZKStateCaptions[k - 1].toString());
    for (std::size_t c = 1; c <= 3; ++c) {
        const TZKStateColumnView &col = V.State[c];
        // The first shape stands for the whole column; the second shape, the reset button and the
        // row labels are used without checks.
        if (!ShState[c][1]) continue;
        ShState[c][1]->SetBrushColor(BgrColor(col.StateColour));
        ShState[c][2]->SetVisible(col.TransitShown);
        if (col.TransitShown) ShState[c][2]->SetBrushColor(BgrColor(col.TransitColour));
        ButCRCs[c]->SetVisible(col.ResetShown);
        // Only rows that carry a value get a new caption; the rest keep what they showed.
        for (std::size_t k = 1; k <= 12; ++k)
            if (col.Rows[k]) LabState[c][k]->SetCaption(*col.Rows[k]);
    }
}

void TFmain::SetZKDumpLen(const QString &Text) {
    EditZKlen->SetText(Text);
}

// The reset runs on each call; with Opened, the aggregation controls and the maximum-rate edits
// are also hidden until a load shows them again.
void TFmain::ZKDevShown(bool Opened) {
    // Transmitters off, states "---" on grey.
    for (std::size_t c = 1; c <= 3; ++c) {
        if (ChTXen[c]) ChTXen[c]->SetChecked(false);
        for (std::size_t k = 1; k <= 12; ++k)
            if (LabState[c][k]) LabState[c][k]->SetCaption(QStringLiteral("---"));
        for (std::size_t j = 1; j <= 2; ++j)
            if (ShState[c][j]) ShState[c][j]->SetBrushColor(BgrColor(0xC0C0C0));
    }
    if (!Opened) return;
    for (TControl *c : std::initializer_list<TControl *>{LabZK_Aggr, cbZK_aggr})
        c->SetVisible(false);
    for (std::size_t c = 1; c <= 3; ++c)
        if (edRXrateMax[c]) edRXrateMax[c]->SetVisible(false);
}

void TFmain::SetZKPage(TZKPage Page) {
    TabsZK->SetActivePage(ZKSheet(Page));
}

// A snapshot of the panel's controls for a request; a channel whose switch is missing keeps its
// default values in v.Ch and v.Show.
TZKValues TFmain::CollectZKValues() {
    TZKValues v;
    v.DumpAddr = EditZKaddr->Text();
    v.DumpLen = EditZKlen->Text();
    v.TxLevel = EditTXlvl->Value();
    v.RxLevel = EditRXlvl->Value();
    v.AgcLevel = EditARUlvl->Value();
    v.AggrMode = cbZK_aggr->ItemIndex();
    for (std::size_t c = 1; c <= 3; ++c) {
        if (!ChTXen[c]) continue;
        TZKChannelValues &ch = v.Ch[c];
        ch.TxEn = ChTXen[c]->Checked();
        ch.TxFreq = EditFTX[c]->Value();
        ch.RxFreq = EditFRX[c]->Value();
        ch.Mode = cbMode[c]->ItemIndex();
        ch.MonEoc = chMonEoc[c]->Checked();
        ch.Noise = EditNoise[c]->Value();
        ch.Rate = edRXrate[c]->Value();
        ch.RateMax = edRXrateMax[c]->Value();
        v.Show[c] = chShowCHst[c]->Checked();
    }
    return v;
}

void TFmain::SetZKRateLimits(TFloatSpinEdit *Edit) {
    // Only the rate edits get limits; any other edit, or a null one, is left as it is.
    if (!Edit || (ChannelOf(edRXrate, Edit) == 0 && ChannelOf(edRXrateMax, Edit) == 0)) return;
    const TBRDS *b = Core.CurBrdRec();
    // With no current board the limits are computed for version 0.
    const TZKRateLimits l = ZKRateLimits(b ? b->VerMajor : 0, Edit->Value());
    Edit->SetMaxValue(l.Max);
    Edit->SetIncrement(l.Step);
}

// This is a shared change handler. The limits are adjusted first, so the colour is judged against
// the updated maximum and step. Whether the text parses is passed in as well, and the Normal
// result brings back the palette's base colour.
void TFmain::EditTXlvlChange(QObject *Sender) {
    auto *e = dynamic_cast<TFloatSpinEdit *>(Sender);
    if (!e) return;
    SetZKRateLimits(e);
    double parsed = 0;
    const TFractionalColour c = FractionalColour(e->Value(), e->MinValue(), e->MaxValue(), e->Increment(),
                                                 TryStrToFloatPt(e->Text(), parsed));
    e->SetColor(c == TFractionalColour::Normal ? QApplication::palette().color(QPalette::Base)
                                               : BgrColor(FractionalColourValue(c)));
}

// Automatic reading is resumed through EditAutoRefrChange on both paths, so an exception from
// ButRDClick still leaves it at the box's period before it is rethrown.
void TFmain::ButLoopSetClick(QObject *Sender) {
    // No automatic read for the whole click, its confirmation included.
    Core.PauseAutoRead();
    try {
        ButRDClick(Sender);
    } catch (...) {
        EditAutoRefrChange(EditAutoRefr);
        throw;
    }
    EditAutoRefrChange(EditAutoRefr);
}

void TFmain::cbMode1Change(QObject *Sender) {
    const std::size_t c = ChannelOf(cbMode, Sender);
    if (c) PanDigMode[c]->SetVisible(cbMode[c]->ItemIndex() >= 2);
}

void TFmain::ChTXen1Click(QObject *Sender) {
    const std::size_t c = ChannelOf(ChTXen, Sender);
    // The channel's settings panel is shown only while its transmitter switch is checked.
    if (c) PanSetsCh[c]->SetVisible(ChTXen[c]->Checked());
}

void TFmain::ButVerZKClick(QObject *) {
    // The read is run as if the read button had been pressed, with ButRD as the sender.
    ButRDClick(ButRD);
}

void TFmain::ButRstZKClick(QObject *) {
    // The restart is sent only when a current device record exists, and goes to the board in
    // St.CurBrd.
    if (const TStructDev *d = Core.CurDevRec()) SendRestart(*d, St.CurBrd, false);
}

void TFmain::chShowCHst1Click(QObject *) {
    // With board 0 no visibility is changed.
    if (St.CurBrd == 0) return;
    for (std::size_t c = 1; c <= 3; ++c) {
        if (!chShowCHst[c] || !ShState[c][1]) continue;
        const bool shown = chShowCHst[c]->Checked();
        for (std::size_t k = 1; k <= 12; ++k)
            LabState[c][k]->SetVisible(shown);
        ShState[c][1]->SetVisible(shown);
        // A hidden channel is reported to the core, and its transit shape and reset button are
        // hidden too; for a shown channel, those two are left for the next ShowZKPanel.
        if (shown) continue;
        Core.ZK().StateChannelHidden(int(c));
        ShState[c][2]->SetVisible(false);
        ButCRCs[c]->SetVisible(false);
    }
}

// The point is the window's position plus the nested panels' and button's offsets, moved a further
// 150 right and 70 down.
void TFmain::ButLoopClick(QObject *) {
    // At a fixed offset from the button, as the window lies on the screen.
    PopupMenuDF->Popup(QPoint(x() + PanelDEV->Left() + PanelZK->Left() + ButLoop->Left() + 150,
                              y() + PanelDEV->Top() + PanelZK->Top() + ButLoop->Top() + 70));
}

void TFmain::ZKtimeCorrRefr() {
    LabZKtimecorr->SetCaption(Core.ZK().ZKtimeCorrRefr());
}

void TFmain::UpDownZKtimeClick(QObject *, bool Up) {
    Core.ZK().UpDownZKtimeClick(Up);
    ZKtimeCorrRefr();
}

void TFmain::ButTimeRefrZKClick(QObject *) {
    ButRDClick(ButTimeRefrZK);
}

void TFmain::ButZKClockClick(QObject *) {
    PanZKClock->SetVisible(!PanZKClock->Visible());
    ButZKClock->SetDown(PanZKClock->Visible());
    // The button bar is as tall as the clock box while the box shows; the grid takes the rest.
    const int buttons = ButZKLogRD->Top() + ButZKLogRD->Height() + 6;
    // For example, with the read button at top 4 and height 25, the bar is 35 high; a visible
    // clock box at top 30 and height 60 raises it to 92.
    PanZKLog->SetHeight(PanZKClock->Visible() ? qMax(buttons, PanZKClock->Top() + PanZKClock->Height() + 2)
                                              : buttons);
}
