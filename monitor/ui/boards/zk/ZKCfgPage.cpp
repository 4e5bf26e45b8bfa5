// The modem board panel's settings page: the common levels and the channel grid with the
// per-channel controls, the limits and validation colours of its fractional edits.
#include "ZKCfgPage.h"

#include "MainCore.h"
#include "UnitGetsZK.h"
#include "uColor.h"
#include "uStrUtils.h"

#include "controls/FormBuild.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

using namespace FormBuild;

namespace {
// The edit's height comes from its own minimum height. The limits are set before the value 0, and
// every caller passes a range that includes 0.
TFloatSpinEdit *Fractional(QWidget *Parent, const char *Name, int L, int Top, int W, double Min, double Max,
                           double Step) {
    auto *e = new TFloatSpinEdit(Parent);
    e->SetName(QString::fromLatin1(Name));
    e->SetBounds(L, Top, W, e->GetMinHeight());
    e->SetMinValue(Min);
    e->SetMaxValue(Max);
    e->SetIncrement(Step);
    e->SetPrecision(-1);
    e->SetDigRound(1);
    e->SetValue(0);
    return e;
}

// Whole edits start at their minimum value.
TSpinEdit *Whole(QWidget *Parent, const char *Name, int L, int Top, int W, int Min, int Max) {
    auto *e = Make<TSpinEdit>(Parent, Name, L, Top, W, 22);
    e->SetMinValue(Min);
    e->SetMaxValue(Max);
    e->SetValue(Min);
    return e;
}

// The grid's rows are 24 pixels high with one-pixel lines between them.
constexpr int SG1RowPitch = 25;

// The colour legend of the fractional edits' hints.
QString ColourLegend() {
    // The legend's lines are separated by carriage returns, like the rest of the hint texts.
    return QStringLiteral("•Красный - выход за пределы;\r•Тёмно-красный - не удалось распознать число;\r"
                          "•Желтый - число не в сетке.");
}
} // namespace

namespace {
// The index 1..3 of Sender among the three copies of a control, 0 when it is none of them (the
// hidden template).
template <class T> std::size_t ChannelOf(const std::array<T *, 4> &Copies, const QObject *Sender) {
    // Index 0 is skipped, so the hidden template's control gives 0. The Sender check keeps a null
    // Sender from matching an empty slot.
    for (std::size_t c = 1; c <= 3; ++c)
        if (Sender && Copies[c] == Sender) return c;
    return 0;
}
} // namespace

// The sheet is created without a parent and attached to Pages through SetPageControl.
TZKCfgPage::TZKCfgPage(TPageControl *Pages, TMonitorCore &core) : TTabSheet(nullptr), Core(core) {
    SetName(QStringLiteral("TabZKcfgCH"));
    SetPageControl(Pages);
    SetCaption(QStringLiteral("Конфигурирование"));
    SetHint(QStringLiteral("Каналы ВЧ: конфигурация"));
    PanelSetsComm = Make<TGroupBox>(this, "PanelSetsComm", 4, 2, 681, 100);
    PanelSetsComm->SetCaption(QStringLiteral("Общее"));
    LabTXlvl = Lab(PanelSetsComm, "LabTXlvl", 10, 24, QStringLiteral("Уровень ЦАП передатчика, дБ"));
    // Ranges in steps: -25.2..0 by 0.4 gives 63 steps, -25.4..0 by 0.2 gives 127, and -51..0 by
    // 0.2 gives 255.
    EditTXlvl = Fractional(PanelSetsComm, "EditTXlvl", 220, 20, 70, -25.2, 0, 0.4);
    LabRXlvl = Lab(PanelSetsComm, "LabRXlvl", 10, 50, QStringLiteral("Уровень АЦП приёмника, дБ"));
    EditRXlvl = Fractional(PanelSetsComm, "EditRXlvl", 220, 46, 70, -25.4, 0, 0.2);
    LabARU = Lab(PanelSetsComm, "LabARU", 10, 76, QStringLiteral("Чувствительность АРУ, дБ"));
    EditARUlvl = Fractional(PanelSetsComm, "EditARUlvl", 220, 72, 70, -51.0, 0, 0.2);
    // All three edits share one handler, which works out the edit from Sender.
    for (TFloatSpinEdit *e : {EditTXlvl, EditRXlvl, EditARUlvl})
        e->OnChange = Bind(this, &TZKCfgPage::EditTXlvlChange);
    LabZK_Aggr = Lab(PanelSetsComm, "LabZK_Aggr", 330, 24, QStringLiteral("Объединение в цифровом режиме:"));
    cbZK_aggr = Make<TComboBox>(PanelSetsComm, "cbZK_aggr", 330, 44, 250, 22);
    cbZK_aggr->SetStyle(csDropDownList);
    cbZK_aggr->SetItems({QStringLiteral("нет"), QStringLiteral("ВЧ-канал 1 и 2 в TDM 1"),
                         QStringLiteral("ВЧ-канал 1 и 3 в TDM 1"),
                         QStringLiteral("ВЧ-канал 1, 2 и 3 в TDM 1")});
    cbZK_aggr->SetItemIndex(1);
    shRW_HFcfg = Make<TShape>(PanelSetsComm, "shRW_HFcfg", 650, 20, 16, 16);
    shRW_HFcfg->SetShape(stRoundSquare);
    shRW_HFcfg->SetBrushColor(BgrColor(0xF0CAA6));

    PanelCfgCH = Make<TGroupBox>(this, "PanelCfgCH", 4, 106, 681, 232);
    PanelCfgCH->SetCaption(QStringLiteral("Каналы"));
    // The height 8 × 25 + 4 = 204 fits the eight rows and the frame with no scroll bars.
    SG1 = Make<TStringGrid>(PanelCfgCH, "SG1", 8, 20, 665, 8 * SG1RowPitch + 4);
    SG1->SetColCount(4);
    SG1->SetRowCount(8);
    SG1->SetDefaultRowHeight(24);
    SG1->SetScrollBars(ssNone);
    SG1->SetColor(palette().color(QPalette::Button));
    // The disabled grid takes no input; it only draws the captions and lines behind the controls
    // placed over its rows.
    SG1->SetEnabled(false);
    SG1->OnDrawCell = Bind(this, &TZKCfgPage::SG1DrawCell);
    SG1->OnSelectCell = Bind(this, &TZKCfgPage::SG1SelectCell);
    // Adding the frame width lines the controls up with the rows inside the grid's frame.
    const int gridTop = SG1->Top() + SG1->frameWidth();
    ChTXen1 = Make<TCheckBox>(PanelCfgCH, "ChTXen1", 290, gridTop + 2, 120, 20);
    ChTXen1->SetCaption(QStringLiteral("Канал 1"));
    ChTXen1->SetColor(BgrColor(0xF0CAA6));
    ChTXen1->SetVisible(false);
    ChTXen1->OnClick = Bind(this, &TZKCfgPage::ChTXen1Click);
    // The check box takes row 0; this panel starts one row lower and spans rows 1..7 (7 × 25 = 175
    // pixels).
    PanSetsCh1 = Make<TPanel>(PanelCfgCH, "PanSetsCh1", 290, gridTop + SG1RowPitch, 130, 7 * SG1RowPitch);
    PanSetsCh1->SetBevelOuter(bvNone);
    PanSetsCh1->SetVisible(false);
    // Each control's top is 1 + n × 25 inside the panel, putting the edits and combo on grid rows
    // 1, 2 and 3.
    EditFTX1 = Whole(PanSetsCh1, "EditFTX1", 4, 1, 80, 0, 1023);
    EditFRX1 = Whole(PanSetsCh1, "EditFRX1", 4, 1 + SG1RowPitch, 80, 0, 1023);
    cbMode1 = Make<TComboBox>(PanSetsCh1, "cbMode1", 4, 1 + 2 * SG1RowPitch, 120, 22);
    cbMode1->SetStyle(csDropDownList);
    cbMode1->SetItems({QStringLiteral("Аналоговый"), QStringLiteral("Транзит"),
                       QStringLiteral("Цифр.ведущий"), QStringLiteral("Цифр.ведомый")});
    cbMode1->OnChange = Bind(this, &TZKCfgPage::cbMode1Change);
    // The digital panel begins at grid row 4 and covers rows 4..7.
    PanDigMode1 = Make<TPanel>(PanSetsCh1, "PanDigMode1", 0, 3 * SG1RowPitch, 130, 4 * SG1RowPitch);
    PanDigMode1->SetBevelOuter(bvNone);
    PanDigMode1->SetVisible(false);
    EditNoise1 = Whole(PanDigMode1, "EditNoise1", 4, 1, 60, 0, 31);
    // Both rate edits start at 0..25.4 in steps of 0.1; SetZKRateLimits later changes their
    // maximum and step.
    edRXrate1 = Fractional(PanDigMode1, "edRXrate1", 4, 1 + SG1RowPitch, 70, 0, 25.4, 0.1);
    edRXrateMax1 = Fractional(PanDigMode1, "edRXrateMax1", 4, 1 + 2 * SG1RowPitch, 70, 0, 25.4, 0.1);
    edRXrateMax1->SetHint(QStringLiteral("Максимальная скорость приёмника, кбит/с"));
    for (TFloatSpinEdit *e : {edRXrate1, edRXrateMax1})
        e->OnChange = Bind(this, &TZKCfgPage::EditTXlvlChange);
    // The check box is 20 pixels high, against 22 for the edits, so it gets an extra 2 pixels from
    // the top.
    chMonEoc1 = Make<TCheckBox>(PanDigMode1, "chMonEoc1", 4, 3 + 3 * SG1RowPitch, 60, 20);
    chMonEoc1->SetCaption(QStringLiteral("EOC"));
}

// Worked example: column 0 is 274 and the other columns are 130 - 2 = 128 each. The panel then
// moves to 274 + 8 + 2 = 284, and the grid width becomes 274 + 3 × 128 + 7 = 665.
void TZKCfgPage::InitGrid() {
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
}

// The three level edits list their own limits and step, each with one digit after the point. The
// rate edits get a fixed text covering both version ranges, since their real limits change in
// SetZKRateLimits. edRXrate[1..3] must be filled before this call.
void TZKCfgPage::SetFractionalHints() {
    const QString legend = ColourLegend();
    for (TFloatSpinEdit *e : {EditTXlvl, EditRXlvl, EditARUlvl})
        e->SetHint(QStringLiteral("Допустимые значения:\r") + FloatToStrFix(1, e->MinValue()) +
                   QStringLiteral("..") + FloatToStrFix(1, e->MaxValue()) + QStringLiteral(" шаг ") +
                   FloatToStrFix(1, e->Increment()) + u'\r' + legend);
    // The first "c" is the Latin letter, the second "с" the Cyrillic one.
    const QString rate =
        QStringLiteral("Допустимые значения:\r") +
        QStringLiteral("0,0..25,4 c шагом 0,1 (ZK71 версии 1..8)") + u'\r' +
        QStringLiteral("0,0..12,7 c шагом 0,1 и 12,8..38,2 с шагом 0,2 (ZK71 версии выше 9)") + u'\r' +
        u'\r' + legend;
    for (std::size_t ch = 1; ch <= 3; ++ch)
        edRXrate[ch]->SetHint(rate);
}

// Example accessible name: "Средняя частота полосы передатчика, кГц, Канал 1". Trimming drops the
// leading spaces of the indented captions. InitGrid must have filled column 0 first.
void TZKCfgPage::NameChannelControls() {
    // A channel's controls stand in its column of the grid, whose first cell on their row says
    // what they hold, under the channel's check box; they have no label of their own.
    for (std::size_t c = 1; c <= 3; ++c) {
        const std::pair<QWidget *, int> rows[] = {{EditFTX[c], 1},   {EditFRX[c], 2},  {cbMode[c], 3},
                                                  {EditNoise[c], 4}, {edRXrate[c], 5}, {edRXrateMax[c], 6}};
        for (const auto &[w, r] : rows)
            w->setAccessibleName(SG1->Cells(0, r).trimmed() + QStringLiteral(", ") + ChTXen[c]->Caption());
    }
}

void TZKCfgPage::SetZKRateLimits(TFloatSpinEdit *Edit) {
    // Only the rate edits of the three copies have limits that vary; every other edit, and a null
    // one, is left as it is.
    if (!Edit || (ChannelOf(edRXrate, Edit) == 0 && ChannelOf(edRXrateMax, Edit) == 0)) return;
    const TBRDS *b = Core.CurBrdRec();
    // With no current board record the version counts as 0. The limits also depend on the edit's
    // current value, and the minimum is never changed here.
    const TZKRateLimits l = ZKRateLimits(b ? b->VerMajor : 0, Edit->Value());
    Edit->SetMaxValue(l.Max);
    Edit->SetIncrement(l.Step);
}

// Senders that are not fractional edits are ignored.
void TZKCfgPage::EditTXlvlChange(QObject *Sender) {
    auto *e = dynamic_cast<TFloatSpinEdit *>(Sender);
    if (!e) return;
    // The limits are updated before the colour is chosen, so the value is judged against the new
    // maximum and step.
    SetZKRateLimits(e);
    // Only whether the text parses is passed on; the parsed number itself is not used.
    double parsed = 0;
    const TFractionalColour c = FractionalColour(e->Value(), e->MinValue(), e->MaxValue(), e->Increment(),
                                                 TryStrToFloatPt(e->Text(), parsed));
    e->SetColor(c == TFractionalColour::Normal ? QApplication::palette().color(QPalette::Base)
                                               : BgrColor(FractionalColourValue(c)));
}

void TZKCfgPage::cbMode1Change(QObject *Sender) {
    const std::size_t c = ChannelOf(cbMode, Sender);
    // Items 2 and 3, the two digital modes, show the digital panel; analog and transit hide it.
    // The template's combo maps to 0 and does nothing.
    if (c) PanDigMode[c]->SetVisible(cbMode[c]->ItemIndex() >= 2);
}

void TZKCfgPage::ChTXen1Click(QObject *Sender) {
    const std::size_t c = ChannelOf(ChTXen, Sender);
    // The channel's settings panel is visible only while its check box is checked.
    if (c) PanSetsCh[c]->SetVisible(ChTXen[c]->Checked());
}

void TZKCfgPage::SG1DrawCell(QObject *, int ACol, int ARow, const QRect &Rect, TGridDrawState,
                             QPainter &Canvas) {
    // Every cell gets the grid's background colour and black text 4 pixels in from its edge; the
    // draw state is ignored.
    Canvas.fillRect(Rect, palette().color(QPalette::Button));
    Canvas.setPen(Qt::black);
    const QFontMetrics fm(Canvas.font());
    Canvas.drawText(QPoint(Rect.left() + 4, Rect.top() + 4 + fm.ascent()), SG1->Cells(ACol, ARow));
}

// CanSelect is left as it comes.
void TZKCfgPage::SG1SelectCell(QObject *, int, int, bool &) {}
