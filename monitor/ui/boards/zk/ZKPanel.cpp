// The modem board panel: its pages (the dump page here, the others in their own files), its
// controls filled from the core's picture (ShowZK), the values it hands over for a request, the
// clones of the per-channel controls and the page change.
#include "ZKPanel.h"

#include "Header.h"
#include "MainCore.h"
#include "UnitGetsZK.h"
#include "uClonesNew.h"
#include "uColor.h"

#include "controls/FormBuild.h"

#include <QFontMetrics>

using namespace FormBuild;

// Builds the group box hidden, the page control with its change handler, the dump page with its
// two edits, then the other four pages. The per-channel arrays of the settings and state pages
// stay null until CloneChannelControls fills them, and the methods below skip null entries until
// then.
TZKPanel::TZKPanel(QWidget *Parent, TMonitorCore &core, TZKBoard &zk, TFwZKEngine &fwZK, TFlogState &flog,
                   IBoardPanelHost &host)
    : TGroupBox(Parent), Core(core), St(core.State()), Host(host) {
    SetName(QStringLiteral("PanelZK"));
    SetBounds(0, 0, 723, 400);
    SetCaption(QStringLiteral("ZK-71"));
    SetVisible(false);
    TabsZK = Make<TPageControl>(this, "TabsZK", 6, 18, 711, 376);
    TabsZK->SetAlign(alClient);
    TabsZK->SetMultiLine(true);
    TabsZK->OnChange = Bind(this, &TZKPanel::TabsZKChange);
    TabZKdump = Page(TabsZK, "TabZKdump", QStringLiteral("Дамп"), QStringLiteral("Дамп"));

    // "Адрес:" [address] "длина:" [count]: the address edit sits in the caption's gap of blanks,
    // which the caption's font widens to hold it in the font of the page.
    const QString dumpHead = QStringLiteral("Адрес:"), dumpGap = QStringLiteral("            ");
    // With a width of 60 and an air of 4, the gap must reach 68 px. A gap of blanks that measures
    // 40 px in the plain font gets 28 px of spacing. qMax keeps a gap already wider than 68 px
    // from getting a negative spacing.
    const int addrWidth = 60, air = 4;
    TFont dumpFont{TabZKdump->font(), Qt::black};
    const QFontMetrics plain(dumpFont.Face);
    // The spacing of a font widens each gap between words once.
    dumpFont.Face.setWordSpacing(qMax(0, addrWidth + 2 * air - plain.horizontalAdvance(dumpGap)));
    LabelDump = Lab(TabZKdump, "LabelDump", 8, 12, dumpHead + dumpGap + QStringLiteral("длина:"));
    LabelDump->SetFont(dumpFont);
    // The head "Адрес:" holds no blank, so its plain width is also its width in the widened font.
    // The edit starts air px past the head's end, inside the gap.
    const int addrLeft = LabelDump->Left() + plain.horizontalAdvance(dumpHead) + air;
    EditZKaddr = Make<TEdit>(TabZKdump, "EditZKaddr", addrLeft, 8, addrWidth, 22);
    // Both edits take text and keep it as text; CollectZKValues hands it over unparsed.
    EditZKaddr->SetMaxLength(5);
    EditZKaddr->SetText(QStringLiteral("000F"));
    // Placed after the label's whole width, which includes the widened gap and "длина:".
    EditZKlen =
        Make<TEdit>(TabZKdump, "EditZKlen", LabelDump->Left() + LabelDump->Width() + air + 2, 8, 40, 22);
    EditZKlen->SetMaxLength(3);
    EditZKlen->SetText(QStringLiteral("10"));

    TabZKcfgCH = new TZKCfgPage(TabsZK, Core);
    TabZKStateCH = new TZKStatePage(TabsZK, Core, zk, Host);
    TabZK_Log = new TZKLogPage(TabsZK, Core, zk, Host);
    TabZK_FW = new TZKFwPage(TabsZK, Core, fwZK, flog, Host);
    // Only the tab is hidden. ZKPageOf and ZKSheet still map the dump page, so SetZKPage can
    // select it.
    TabZKdump->SetTabVisible(false);
}

// Applies the core's picture. The journal and settings parts run only while their page is current
// in V.Page; the version caption and the state table are written whatever the page.
void TZKPanel::ShowZKPanel(const TZKPanelView &V) {
    TabsZK->SetVisible(V.PagesShown);
    // The rate edits follow the board's version before values are loaded into them.
    for (std::size_t c = 1; c <= 3; ++c)
        for (TFloatSpinEdit *e : {TabZKcfgCH->edRXrate[c], TabZKcfgCH->edRXrateMax[c]}) {
            if (!e) continue;
            const TZKRateLimits l = ZKRateLimits(V.RateVersion, e->Value());
            e->SetMaxValue(l.Max);
            e->SetIncrement(l.Step);
        }

    // The clock texts and the journal's visibility change only while the journal page is the
    // current one.
    if (V.Page == TZKPage::TabZK_Log) {
        TabZK_Log->PanZKClock->LabTimeZK->SetCaption(V.ClockText);
        TabZK_Log->PanZKClock->LabZKtimecorr->SetCaption(V.CorrText);
        for (TControl *c :
             std::initializer_list<TControl *>{TabZK_Log->ZKLog, TabZK_Log->ButZKLogRD, TabZK_Log->cbNumLogRD,
                                               TabZK_Log->ButZKLogCLR, TabZK_Log->ButZKLogSave})
            c->SetVisible(V.JournalOpen);
    }

    // The shape's colour tells whether the common settings were read. The edits get new values
    // only when LoadCommon is set; otherwise they keep what they hold.
    if (V.Page == TZKPage::TabZKcfgCH) {
        TabZKcfgCH->shRW_HFcfg->SetBrushColor(BgrColor(V.CommonRead ? clZKRead : clZKNotRead));
        if (V.LoadCommon) {
            TabZKcfgCH->EditTXlvl->SetValue(V.TxLevel);
            TabZKcfgCH->EditRXlvl->SetValue(V.RxLevel);
            TabZKcfgCH->EditARUlvl->SetValue(V.AgcLevel);
            TabZKcfgCH->LabZK_Aggr->SetVisible(V.AggrShown);
            TabZKcfgCH->cbZK_aggr->SetVisible(V.AggrShown);
            TabZKcfgCH->cbZK_aggr->SetItemIndex(V.AggrMode);
        }
        for (std::size_t c = 1; c <= 3; ++c) {
            const TZKChannelSettingsView &ch = V.Ch[c];
            // CloneChannelControls creates a channel's whole set together, so a null ChTXen[c]
            // means none of that channel's controls exist.
            if (!TabZKcfgCH->ChTXen[c]) continue;
            TabZKcfgCH->ChTXen[c]->SetColor(BgrColor(ch.Read ? clZKRead : clZKNotRead));
            if (!ch.Load) continue;
            // The switch's click handler shows or hides the channel's column.
            TabZKcfgCH->ChTXen[c]->SetChecked(ch.TxEn);
            TabZKcfgCH->EditFTX[c]->SetValue(ch.TxFreq);
            TabZKcfgCH->EditFRX[c]->SetValue(ch.RxFreq);
            TabZKcfgCH->cbMode[c]->SetItemIndex(ch.Mode);
            TabZKcfgCH->chMonEoc[c]->SetChecked(ch.MonEoc);
            TabZKcfgCH->EditNoise[c]->SetValue(ch.Noise);
            TabZKcfgCH->edRXrate[c]->SetValue(ch.Rate);
            // The maximum-rate edit is shown only when the picture carries its value; ZKDevShown
            // hides it again when a device opens.
            if (ch.LoadRateMax) {
                TabZKcfgCH->edRXrateMax[c]->SetVisible(true);
                TabZKcfgCH->edRXrateMax[c]->SetValue(ch.RateMax);
            }
            // Called once the channel's values are all in place, with that channel's mode box as
            // the sender.
            TabZKcfgCH->cbMode1Change(TabZKcfgCH->cbMode[c]);
        }
    }

    TabZK_FW->LabVerZK->SetCaption(V.VersionText);
    for (std::size_t k = 1; k <= 12; ++k)
        if (TabZKStateCH->LabStateCap[k])
            TabZKStateCH->LabStateCap[k]->SetCaption(ZKStateCaptions[k - 1].toString());
    for (std::size_t c = 1; c <= 3; ++c) {
        const TZKStateColumnView &col = V.State[c];
        if (!TabZKStateCH->ShState[c][1]) continue;
        TabZKStateCH->ShState[c][1]->SetBrushColor(BgrColor(col.StateColour));
        TabZKStateCH->ShState[c][2]->SetVisible(col.TransitShown);
        // The transit colour is written only for a shown shape; a hidden one keeps its old colour.
        if (col.TransitShown) TabZKStateCH->ShState[c][2]->SetBrushColor(BgrColor(col.TransitColour));
        TabZKStateCH->ButCRCs[c]->SetVisible(col.ResetShown);
        for (std::size_t k = 1; k <= 12; ++k)
            if (col.Rows[k]) TabZKStateCH->LabState[c][k]->SetCaption(*col.Rows[k]);
    }
}

void TZKPanel::SetZKDumpLen(const QString &Text) {
    EditZKlen->SetText(Text);
}

// Always resets the three channels to the "no data" look. An opened device also hides the
// aggregation controls and the maximum-rate edits until a picture shows them again, through
// AggrShown and LoadRateMax.
void TZKPanel::ZKDevShown(bool Opened) {
    // Transmitters off, states "---" on grey.
    for (std::size_t c = 1; c <= 3; ++c) {
        if (TabZKcfgCH->ChTXen[c]) TabZKcfgCH->ChTXen[c]->SetChecked(false);
        for (std::size_t k = 1; k <= 12; ++k)
            if (TabZKStateCH->LabState[c][k]) TabZKStateCH->LabState[c][k]->SetCaption(QStringLiteral("---"));
        for (std::size_t j = 1; j <= 2; ++j)
            if (TabZKStateCH->ShState[c][j]) TabZKStateCH->ShState[c][j]->SetBrushColor(BgrColor(0xC0C0C0));
    }
    if (!Opened) return;
    for (TControl *c : std::initializer_list<TControl *>{TabZKcfgCH->LabZK_Aggr, TabZKcfgCH->cbZK_aggr})
        c->SetVisible(false);
    for (std::size_t c = 1; c <= 3; ++c)
        if (TabZKcfgCH->edRXrateMax[c]) TabZKcfgCH->edRXrateMax[c]->SetVisible(false);
}

void TZKPanel::SetZKPage(TZKPage Page) {
    TabsZK->SetActivePage(ZKSheet(Page));
}

// This returns the index in the list, not the count. The default index 5 stands for "32" in the
// list 1, 2, 4, …, 128.
int TZKPanel::ZKLogCountCode() {
    return TabZK_Log->cbNumLogRD->ItemIndex();
}

// Reads the controls as they stand. A channel without clones is skipped, so its v.Ch[c] and
// v.Show[c] keep their default values.
TZKValues TZKPanel::CollectZKValues() {
    TZKValues v;
    v.DumpAddr = EditZKaddr->Text();
    v.DumpLen = EditZKlen->Text();
    v.TxLevel = TabZKcfgCH->EditTXlvl->Value();
    v.RxLevel = TabZKcfgCH->EditRXlvl->Value();
    v.AgcLevel = TabZKcfgCH->EditARUlvl->Value();
    v.AggrMode = TabZKcfgCH->cbZK_aggr->ItemIndex();
    for (std::size_t c = 1; c <= 3; ++c) {
        if (!TabZKcfgCH->ChTXen[c]) continue;
        TZKChannelValues &ch = v.Ch[c];
        ch.TxEn = TabZKcfgCH->ChTXen[c]->Checked();
        ch.TxFreq = TabZKcfgCH->EditFTX[c]->Value();
        ch.RxFreq = TabZKcfgCH->EditFRX[c]->Value();
        ch.Mode = TabZKcfgCH->cbMode[c]->ItemIndex();
        ch.MonEoc = TabZKcfgCH->chMonEoc[c]->Checked();
        ch.Noise = TabZKcfgCH->EditNoise[c]->Value();
        ch.Rate = TabZKcfgCH->edRXrate[c]->Value();
        ch.RateMax = TabZKcfgCH->edRXrateMax[c]->Value();
        v.Show[c] = TabZKStateCH->chShowCHst[c]->Checked();
    }
    return v;
}

// Must run before the per-channel arrays are used. chShowCHst and ButCRCs are filled first because
// the loop below reads both. Caption row k sits at LabStateCh1's top plus 18·(k−1), so row 12 lies
// 198 px below row 1.
void TZKPanel::CloneChannelControls() {
    TabZKStateCH->chShowCHst = {nullptr, TabZKStateCH->chShowCHst1, TabZKStateCH->chShowCHst2,
                                TabZKStateCH->chShowCHst3};
    TabZKStateCH->ButCRCs = {nullptr, TabZKStateCH->ButCRC1, TabZKStateCH->ButCRC2, TabZKStateCH->ButCRC3};
    for (int k = 1; k <= 12; ++k)
        TabZKStateCH->LabStateCap[std::size_t(k)] = CloneAs(TabZKStateCH->LabStateCh1, this, TabZKStateCH,
                                                            TabZKStateCH->LabStateCh1->Top() + 18 * (k - 1));
    for (std::size_t ch = 1; ch <= 3; ++ch) {
        // The panels step by their width minus 1, so neighbours share a 1 px border. With a width
        // of 200, the steps from PanSetsCh1's left are 0, 199 and 398.
        const int x = TabZKcfgCH->PanSetsCh1->Left() + int(ch - 1) * (TabZKcfgCH->PanSetsCh1->Width() - 1);
        // The state column's left: 226, 386 and 546 for channels 1..3.
        const int y = StateColumnLeft(int(ch));
        TabZKcfgCH->ChTXen[ch] = CloneAs(TabZKcfgCH->ChTXen1, this, TabZKcfgCH->PanelCfgCH, SrcPlace, x + 4);
        TabZKcfgCH->ChTXen[ch]->SetCaption(QStringLiteral("Канал ") + QString::number(ch));
        TabZKcfgCH->PanSetsCh[ch] =
            CloneAs(TabZKcfgCH->PanSetsCh1, this, TabZKcfgCH->PanelCfgCH, SrcPlace, x);
        TabZKcfgCH->PanSetsCh[ch]->SetVisible(false);
        TabZKcfgCH->EditFTX[ch] = CloneAs(TabZKcfgCH->EditFTX1, this, TabZKcfgCH->PanSetsCh[ch]);
        TabZKcfgCH->EditFRX[ch] = CloneAs(TabZKcfgCH->EditFRX1, this, TabZKcfgCH->PanSetsCh[ch]);
        TabZKcfgCH->cbMode[ch] = CloneAs(TabZKcfgCH->cbMode1, this, TabZKcfgCH->PanSetsCh[ch]);
        TabZKcfgCH->PanDigMode[ch] = CloneAs(TabZKcfgCH->PanDigMode1, this, TabZKcfgCH->PanSetsCh[ch]);
        TabZKcfgCH->PanDigMode[ch]->SetVisible(false);
        TabZKcfgCH->EditNoise[ch] = CloneAs(TabZKcfgCH->EditNoise1, this, TabZKcfgCH->PanDigMode[ch]);
        TabZKcfgCH->edRXrate[ch] = CloneAs(TabZKcfgCH->edRXrate1, this, TabZKcfgCH->PanDigMode[ch]);
        TabZKcfgCH->edRXrateMax[ch] = CloneAs(TabZKcfgCH->edRXrateMax1, this, TabZKcfgCH->PanDigMode[ch]);
        TabZKcfgCH->chMonEoc[ch] = CloneAs(TabZKcfgCH->chMonEoc1, this, TabZKcfgCH->PanDigMode[ch]);
        TabZKStateCH->chShowCHst[ch]->SetLeft(y);
        for (std::size_t k = 1; k <= 12; ++k)
            TabZKStateCH->LabState[ch][k] = CloneAs(TabZKStateCH->LabStateCh1, this, TabZKStateCH,
                                                    TabZKStateCH->LabStateCh1->Top() + 18 * int(k - 1), y);
        // Shape 1 sits beside row 1 and shape 2 beside row 6, 8 px to the left of the label.
        // SendToBack keeps the labels drawn over the shapes.
        for (std::size_t j = 1; j <= 2; ++j) {
            TShape *s = CloneAs(TabZKStateCH->ShStCh1, this, TabZKStateCH);
            s->SendToBack();
            const TLabel *beside = TabZKStateCH->LabState[ch][j == 1 ? 1 : 6];
            s->SetBounds(beside->Left() - 8, beside->Top(), TabZKStateCH->ShStCh1->Width(),
                         TabZKStateCH->ShStCh1->Height());
            TabZKStateCH->ShState[ch][j] = s;
        }
        TabZKStateCH->ButCRCs[ch]->SetBounds(
            TabZKStateCH->LabState[ch][10]->Left() + 48, TabZKStateCH->LabState[ch][10]->Top(),
            TabZKStateCH->ButCRCs[ch]->Width(), TabZKStateCH->ButCRCs[ch]->Height());
    }
    // ButLoop takes the place of caption row 12 and is raised above that caption. The all-channels
    // reset goes 150 px right of caption row 10.
    TabZKStateCH->ButLoop->SetBounds(TabZKStateCH->LabStateCap[12]->Left(),
                                     TabZKStateCH->LabStateCap[12]->Top(), TabZKStateCH->ButLoop->Width(),
                                     TabZKStateCH->ButLoop->Height());
    TabZKStateCH->ButLoop->BringToFront();
    TabZKStateCH->ButCRCall->SetBounds(TabZKStateCH->LabStateCap[10]->Left() + 150,
                                       TabZKStateCH->LabStateCap[10]->Top(), TabZKStateCH->ButCRCall->Width(),
                                       TabZKStateCH->ButCRCall->Height());
}

// The page is reported to the core first and then to the host. The firmware hint is refreshed only
// while a device is open and the current board is in the modem slot.
void TZKPanel::TabsZKChange(QObject *) {
    Core.SetZKPage(ZKPageOf(TabsZK->ActivePage()));
    Host.BoardPageChanged(TabsZK);
    // The firmware page shows the stored file of the program chosen.
    if (St.CurDev >= 1 && St.CurBrd == SlotZK && TabsZK->ActivePage() == TabZK_FW)
        TabZK_FW->cbFwCpuFpgaChange(TabsZK);
}

TZKPage TZKPanel::ZKPageOf(const TTabSheet *Page) const {
    if (Page == TabZKdump) return TZKPage::TabZKdump;
    if (Page == TabZKStateCH) return TZKPage::TabZKStateCH;
    if (Page == TabZK_Log) return TZKPage::TabZK_Log;
    if (Page == TabZK_FW) return TZKPage::TabZK_FW;
    // Any other sheet, null included, counts as the settings page.
    return TZKPage::TabZKcfgCH;
}

TTabSheet *TZKPanel::ZKSheet(TZKPage Page) const {
    switch (Page) {
    case TZKPage::TabZKdump:
        return TabZKdump;
    case TZKPage::TabZKcfgCH:
        return TabZKcfgCH;
    case TZKPage::TabZKStateCH:
        return TabZKStateCH;
    case TZKPage::TabZK_Log:
        return TabZK_Log;
    case TZKPage::TabZK_FW:
        return TabZK_FW;
    }
    // Reached only by a value outside the enum's cases.
    return TabZKcfgCH;
}
