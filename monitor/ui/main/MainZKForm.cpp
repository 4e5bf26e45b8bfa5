// The modem board panel's form: its five pages with the templates of the per-channel controls
// and of the channel state table, and the clones that the start makes of them.
#include "main.h"

#include "ZKLog.h"

#include "controls/FormBuild.h"

#include "uClonesNew.h"
#include "uColor.h"
#include "uStrUtils.h"

#include <QFontDatabase>
#include <QFontMetrics>

using namespace FormBuild;

namespace {
// Builds a float spin edit at its own minimum height with the given range and step, precision -1
// and DigRound 1, starting at 0.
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

// Builds an integer spin edit 22 px high that starts at its minimum.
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
    // Lines break at carriage returns, as in the hints that SetFractionalHints builds around this
    // legend.
    return QStringLiteral("•Красный - выход за пределы;\r•Тёмно-красный - не удалось распознать число;\r"
                          "•Желтый - число не в сетке.");
}
} // namespace

void TFmain::CreateZKPanel() {
    // The modem panel starts hidden, sized 723 by 400 inside the board parameters area; its page
    // control fills it and wraps tabs onto several lines.
    PanelZK = Make<TGroupBox>(DevPanel->PanBrdsParams, "PanelZK", 0, 0, 723, 400);
    PanelZK->SetCaption(QStringLiteral("ZK-71"));
    PanelZK->SetVisible(false);
    TabsZK = Make<TPageControl>(PanelZK, "TabsZK", 6, 18, 711, 376);
    TabsZK->SetAlign(alClient);
    TabsZK->SetMultiLine(true);
    TabsZK->OnChange = Bind(this, &TFmain::TabsZKChange);
    // The five pages are added in tab order: dump, configuration, channel work, journal, firmware.
    TabZKdump = Page(TabsZK, "TabZKdump", QStringLiteral("Дамп"), QStringLiteral("Дамп"));
    TabZKcfgCH = Page(TabsZK, "TabZKcfgCH", QStringLiteral("Конфигурирование"),
                      QStringLiteral("Каналы ВЧ: конфигурация"));
    TabZKStateCH =
        Page(TabsZK, "TabZKStateCH", QStringLiteral("Работа каналов"), QStringLiteral("Работа каналов"));
    TabZK_Log = Page(TabsZK, "TabZK_Log", QStringLiteral("Журнал"), QStringLiteral("Журнал событий"));
    TabZK_FW = Page(TabsZK, "TabZK_FW", QStringLiteral("Обновление ПО"), QStringLiteral("Обновление ПО"));
    // The dump tab starts hidden; debug mode is what shows it again.
    TabZKdump->SetTabVisible(false);

    // "Адрес:" [address] "длина:" [count]: the address edit sits in the caption's gap of blanks,
    // which the caption's font widens to hold it in the font of the page.
    const QString dumpHead = QStringLiteral("Адрес:"), dumpGap = QStringLiteral("            ");
    // The address edit needs 60 px plus 4 px of air on each side, 68 px. If the blank gap advances
    // 40 px in the plain font, the word spacing becomes 28 and the single gap grows to 68; a gap
    // already wider keeps spacing 0.
    const int addrWidth = 60, air = 4;
    TFont dumpFont{TabZKdump->font(), Qt::black};
    const QFontMetrics plain(dumpFont.Face);
    // The spacing of a font widens each gap between words once.
    dumpFont.Face.setWordSpacing(qMax(0, addrWidth + 2 * air - plain.horizontalAdvance(dumpGap)));
    LabelDump = Lab(TabZKdump, "LabelDump", 8, 12, dumpHead + dumpGap + QStringLiteral("длина:"));
    LabelDump->SetFont(dumpFont);
    // The head has no blanks, so its plain measure holds in the widened font too. With the label
    // at 8 and a 40 px head, the edit starts at 52.
    const int addrLeft = LabelDump->Left() + plain.horizontalAdvance(dumpHead) + air;
    EditZKaddr = Make<TEdit>(TabZKdump, "EditZKaddr", addrLeft, 8, addrWidth, 22);
    // The address takes up to 5 characters and starts as 000F; the length edit below takes up to 3
    // and starts at 10.
    EditZKaddr->SetMaxLength(5);
    EditZKaddr->SetText(QStringLiteral("000F"));
    // The length edit sits 6 px right of the label's end, after the word длина.
    EditZKlen =
        Make<TEdit>(TabZKdump, "EditZKlen", LabelDump->Left() + LabelDump->Width() + air + 2, 8, 40, 22);
    EditZKlen->SetMaxLength(3);
    EditZKlen->SetText(QStringLiteral("10"));

    // The four pages' builders run after the page controls exist, since each places its controls
    // on one of them.
    CreateZKCfgPage();
    CreateZKStatePage();
    CreateZKLogPage();
    CreateZKFwPage();
}

void TFmain::CreateZKCfgPage() {
    PanelSetsComm = Make<TGroupBox>(TabZKcfgCH, "PanelSetsComm", 4, 2, 681, 100);
    PanelSetsComm->SetCaption(QStringLiteral("Общее"));
    LabTXlvl = Lab(PanelSetsComm, "LabTXlvl", 10, 24, QStringLiteral("Уровень ЦАП передатчика, дБ"));
    // Transmitter level runs -25.2 to 0 dB in 0.4 steps, receiver -25.4 to 0 in 0.2 steps and AGC
    // sensitivity -51 to 0 in 0.2 steps; all three share EditTXlvlChange.
    EditTXlvl = Fractional(PanelSetsComm, "EditTXlvl", 220, 20, 70, -25.2, 0, 0.4);
    LabRXlvl = Lab(PanelSetsComm, "LabRXlvl", 10, 50, QStringLiteral("Уровень АЦП приёмника, дБ"));
    EditRXlvl = Fractional(PanelSetsComm, "EditRXlvl", 220, 46, 70, -25.4, 0, 0.2);
    LabARU = Lab(PanelSetsComm, "LabARU", 10, 76, QStringLiteral("Чувствительность АРУ, дБ"));
    EditARUlvl = Fractional(PanelSetsComm, "EditARUlvl", 220, 72, 70, -51.0, 0, 0.2);
    for (TFloatSpinEdit *e : {EditTXlvl, EditRXlvl, EditARUlvl})
        e->OnChange = Bind(this, &TFmain::EditTXlvlChange);
    LabZK_Aggr = Lab(PanelSetsComm, "LabZK_Aggr", 330, 24, QStringLiteral("Объединение в цифровом режиме:"));
    cbZK_aggr = Make<TComboBox>(PanelSetsComm, "cbZK_aggr", 330, 44, 250, 22);
    cbZK_aggr->SetStyle(csDropDownList);
    cbZK_aggr->SetItems({QStringLiteral("нет"), QStringLiteral("ВЧ-канал 1 и 2 в TDM 1"),
                         QStringLiteral("ВЧ-канал 1 и 3 в TDM 1"),
                         QStringLiteral("ВЧ-канал 1, 2 и 3 в TDM 1")});
    // Aggregation starts at item 1, channels 1 and 2 in TDM 1.
    cbZK_aggr->SetItemIndex(1);
    // The small square has the same colour as the channel checkboxes.
    shRW_HFcfg = Make<TShape>(PanelSetsComm, "shRW_HFcfg", 650, 20, 16, 16);
    shRW_HFcfg->SetShape(stRoundSquare);
    shRW_HFcfg->SetBrushColor(BgrColor(0xF0CAA6));

    PanelCfgCH = Make<TGroupBox>(TabZKcfgCH, "PanelCfgCH", 4, 106, 681, 232);
    PanelCfgCH->SetCaption(QStringLiteral("Каналы"));
    // Eight rows at a 25 px pitch plus 4 px give a grid 204 px high with no scroll bars. It is
    // disabled and only drawn, through SG1DrawCell, while the channel controls sit over its rows.
    SG1 = Make<TStringGrid>(PanelCfgCH, "SG1", 8, 20, 665, 8 * SG1RowPitch + 4);
    SG1->SetColCount(4);
    SG1->SetRowCount(8);
    SG1->SetDefaultRowHeight(24);
    SG1->SetScrollBars(ssNone);
    SG1->SetColor(palette().color(QPalette::Button));
    SG1->SetEnabled(false);
    SG1->OnDrawCell = Bind(this, &TFmain::SG1DrawCell);
    SG1->OnSelectCell = Bind(this, &TFmain::SG1SelectCell);
    // The frame is added so the controls line up with the grid's rows, not its outer edge.
    const int gridTop = SG1->Top() + SG1->frameWidth();
    // Template of the channel 1 switch, in row 0 at 290 px; it stays hidden, and
    // CloneChannelControls makes the per-channel copies.
    ChTXen1 = Make<TCheckBox>(PanelCfgCH, "ChTXen1", 290, gridTop + 2, 120, 20);
    ChTXen1->SetCaption(QStringLiteral("Канал 1"));
    ChTXen1->SetColor(BgrColor(0xF0CAA6));
    ChTXen1->SetVisible(false);
    ChTXen1->OnClick = Bind(this, &TFmain::ChTXen1Click);
    // One row down and seven rows tall, 175 px. A control at 1 + n × 25 inside it sits on grid row
    // n + 1, so the TX frequency edit is on row 1 and the mode box on row 3.
    PanSetsCh1 = Make<TPanel>(PanelCfgCH, "PanSetsCh1", 290, gridTop + SG1RowPitch, 130, 7 * SG1RowPitch);
    PanSetsCh1->SetBevelOuter(bvNone);
    PanSetsCh1->SetVisible(false);
    // Both frequency edits take 0 to 1023.
    EditFTX1 = Whole(PanSetsCh1, "EditFTX1", 4, 1, 80, 0, 1023);
    EditFRX1 = Whole(PanSetsCh1, "EditFRX1", 4, 1 + SG1RowPitch, 80, 0, 1023);
    cbMode1 = Make<TComboBox>(PanSetsCh1, "cbMode1", 4, 1 + 2 * SG1RowPitch, 120, 22);
    cbMode1->SetStyle(csDropDownList);
    cbMode1->SetItems({QStringLiteral("Аналоговый"), QStringLiteral("Транзит"),
                       QStringLiteral("Цифр.ведущий"), QStringLiteral("Цифр.ведомый")});
    cbMode1->OnChange = Bind(this, &TFmain::cbMode1Change);
    // The digital block starts at the panel's fourth row, grid row 4, spans four rows and starts
    // hidden.
    PanDigMode1 = Make<TPanel>(PanSetsCh1, "PanDigMode1", 0, 3 * SG1RowPitch, 130, 4 * SG1RowPitch);
    PanDigMode1->SetBevelOuter(bvNone);
    PanDigMode1->SetVisible(false);
    // Noise takes 0 to 31; both rate edits take 0 to 25.4 in 0.1 steps and are also handled by
    // EditTXlvlChange.
    EditNoise1 = Whole(PanDigMode1, "EditNoise1", 4, 1, 60, 0, 31);
    edRXrate1 = Fractional(PanDigMode1, "edRXrate1", 4, 1 + SG1RowPitch, 70, 0, 25.4, 0.1);
    edRXrateMax1 = Fractional(PanDigMode1, "edRXrateMax1", 4, 1 + 2 * SG1RowPitch, 70, 0, 25.4, 0.1);
    edRXrateMax1->SetHint(QStringLiteral("Максимальная скорость приёмника, кбит/с"));
    for (TFloatSpinEdit *e : {edRXrate1, edRXrateMax1})
        e->OnChange = Bind(this, &TFmain::EditTXlvlChange);
    chMonEoc1 = Make<TCheckBox>(PanDigMode1, "chMonEoc1", 4, 3 + 3 * SG1RowPitch, 60, 20);
    chMonEoc1->SetCaption(QStringLiteral("EOC"));
}

void TFmain::CreateZKStatePage() {
    LabelChstCap = Lab(TabZKStateCH, "LabelChstCap", 8, 10, QStringLiteral("Показать:"));
    chShowCHst1 = Make<TCheckBox>(TabZKStateCH, "chShowCHst1", 90, 8, 90, 20);
    chShowCHst2 = Make<TCheckBox>(TabZKStateCH, "chShowCHst2", 190, 8, 90, 20);
    chShowCHst3 = Make<TCheckBox>(TabZKStateCH, "chShowCHst3", 290, 8, 90, 20);
    // The counter captions the three checkboxes Канал 1 to 3; all start checked and share
    // chShowCHst1Click.
    int n = 1;
    for (TCheckBox *c : {chShowCHst1, chShowCHst2, chShowCHst3}) {
        c->SetCaption(QStringLiteral("Канал ") + QString::number(n++));
        c->SetChecked(true);
        c->OnClick = Bind(this, &TFmain::chShowCHst1Click);
    }
    // Template of the state text: hidden, in a 13 px fixed-pitch font, and cloned into the caption
    // column and twelve rows per channel.
    LabStateCh1 = Lab(TabZKStateCH, "LabStateCh1", 8, 40, QStringLiteral("---"));
    TFont mono{QFontDatabase::systemFont(QFontDatabase::FixedFont), Qt::black};
    mono.Face.setPixelSize(13);
    LabStateCh1->SetFont(mono);
    LabStateCh1->SetTransparent(true);
    LabStateCh1->SetVisible(false);
    // Template of the row marker, placed later beside its label.
    ShStCh1 = Make<TShape>(TabZKStateCH, "ShStCh1", 0, 0, 150, 17);
    ShStCh1->SetBrushColor(BgrColor(0xC0C0C0));
    ShStCh1->SetPen(TPen{BgrColor(0x808080), 1, psSolid});
    ShStCh1->SetVisible(false);
    // The reset buttons are made at 0,0; CloneChannelControls sets their final places.
    ButCRC1 = Button(TabZKStateCH, "ButCRC1", 0, 0, 56, 18, QStringLiteral("Сброс"));
    ButCRC2 = Button(TabZKStateCH, "ButCRC2", 0, 0, 56, 18, QStringLiteral("Сброс"));
    ButCRC3 = Button(TabZKStateCH, "ButCRC3", 0, 0, 56, 18, QStringLiteral("Сброс"));
    ButCRCall = Button(TabZKStateCH, "ButCRCall", 0, 0, 56, 18, QStringLiteral("Сброс"));
    TFont bold{ButCRCall->font(), Qt::black};
    bold.Face.setBold(true);
    ButCRCall->SetFont(bold);
    // The four reset buttons and, below, the four loop menu items share ButLoopSetClick; the
    // sender tells them apart.
    for (TSpeedButton *b : {ButCRC1, ButCRC2, ButCRC3, ButCRCall})
        b->OnClick = Bind(this, &TFmain::ButLoopSetClick);
    ButLoop = Button(TabZKStateCH, "ButLoop", 0, 0, 206, 18, QStringLiteral("Заворот данных от КО "));
    ButLoop->OnClick = Bind(this, &TFmain::ButLoopClick);
    PopupMenuDF = new TPopupMenu(this);
    PopupMenuDF->setObjectName(QStringLiteral("PopupMenuDF"));
    MenuDFclr = PopupMenuDF->Add(QStringLiteral("Сбросить"));
    MenuDFset1 = PopupMenuDF->Add(QStringLiteral("Установить для КО 1"));
    MenuDFset2 = PopupMenuDF->Add(QStringLiteral("Установить для КО 2"));
    MenuDFset3 = PopupMenuDF->Add(QStringLiteral("Установить для КО 3"));
    for (TMenuItem *m : {MenuDFclr, MenuDFset1, MenuDFset2, MenuDFset3})
        m->OnClick = Bind(this, &TFmain::ButLoopSetClick);
}

void TFmain::CreateZKLogPage() {
    // The button bar over the journal grid, which takes the rest of the page.
    PanZKLog = Make<TPanel>(TabZK_Log, "PanZKLog", 0, 0, 703, 68);
    PanZKLog->SetBevelOuter(bvNone);
    PanZKLog->SetAlign(alTop);
    ButZKLogALL = Button(PanZKLog, "ButZKLogALL", 6, 6, 110, 26, QStringLiteral("Прочитать все"));
    ButLogView = Button(PanZKLog, "ButLogView", 120, 6, 100, 26, QStringLiteral("Фильтровать"));
    ButLogView->SetHint(QStringLiteral("Открыть скачанные данные в программе просмотра логов"));
    ButZKLogRD = Button(PanZKLog, "ButZKLogRD", 6, 36, 70, 26, QStringLiteral("Чтение"));
    ButZKLogRD->SetVisible(false);
    cbNumLogRD = Make<TComboBox>(PanZKLog, "cbNumLogRD", 80, 38, 60, 22);
    cbNumLogRD->SetStyle(csDropDownList);
    // Counts are powers of two from 1 to 128; index 5 selects 32.
    cbNumLogRD->SetItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"),
                          QStringLiteral("16"), QStringLiteral("32"), QStringLiteral("64"),
                          QStringLiteral("128")});
    cbNumLogRD->SetItemIndex(5);
    cbNumLogRD->SetVisible(false);
    ButZKLogCLR = Button(PanZKLog, "ButZKLogCLR", 146, 36, 70, 26, QStringLiteral("Очистить"));
    ButZKLogCLR->SetVisible(false);
    ButZKLogSave = Button(PanZKLog, "ButZKLogSave", 220, 36, 80, 26, QStringLiteral("Сохранить"));
    ButZKLogSave->SetVisible(false);
    // Its place and size are overridden by the client alignment below.
    ZKLog = Make<TStringGrid>(TabZK_Log, "ZKLog", 0, 68, 600, 270);
    ZKLog->SetAlign(alClient);
    // The journal's five columns, its header and rows, where the core keeps them.
    ZKLog->SetModel(&Core.ZKJournal().Grid().Model());
    ZKLog->SetFixedCols(0);
    ZKLog->SetDefaultRowHeight(18);
    ZKLog->SetScrollBars(ssVertical);
    ZKLog->SetOptions(ZKLog->Options() | goRowSelect);
    ZKLog->OnDrawCell = Bind(this, &TFmain::ZKLogDrawCell);
    ZKLog->OnSelectCell = Bind(this, &TFmain::ZKLogSelectCell);
    ZKLog->OnMouseDown = Bind(this, &TFmain::ZKLogMouseDown);
    ZKLog->OnDblClick = Bind(this, &TFmain::ZKLogDblClick);
    ButZKLogRD->OnClick = Bind(this, &TFmain::ButZKLogClick);
    ButZKLogCLR->OnClick = Bind(this, &TFmain::ButZKLogClick);
    ButZKLogSave->OnClick = Bind(this, &TFmain::ButZKLogSaveClick);
    ButZKLogALL->OnClick = Bind(this, &TFmain::ButZKLogALLClick);
    ButLogView->OnClick = Bind(this, &TFmain::ButLogViewClick);
    int c = 0;
    // Widths of the five columns, 574 px together.
    for (const int w : {79, 76, 59, 58, 302})
        ZKLog->SetColWidths(c++, w);
    ZKLog->SetVisible(false);

    // The clock box, shown and hidden by its latching button beside the journal's buttons, right of
    // them: the clock and its refresh, the setting from the PC, and the correction with its arrows
    // and its write button before its text, which runs to the box's edge in debug mode.
    ButZKClock = Button(PanZKLog, "ButZKClock", 224, 6, 70, 26, QStringLiteral("Часы..."));
    // Group 3 with AllowAllUp lets the latching button go up again, so the box can be closed.
    ButZKClock->SetGroupIndex(3);
    ButZKClock->SetAllowAllUp(true);
    ButZKClock->OnClick = Bind(this, &TFmain::ButZKClockClick);
    PanZKClock = Make<TGroupBox>(PanZKLog, "PanZKClock", 306, 0, 397, 94);
    PanZKClock->SetCaption(QStringLiteral("Часы"));
    PanZKClock->SetVisible(false);
    LabTimeZK = Lab(PanZKClock, "LabTimeZK", 8, 22, QStringLiteral("Часы: dd.mm.yy hh:mm:ss"));
    ButTimeRefrZK = Button(PanZKClock, "ButTimeRefrZK", 363, 17, 26, 22, QStringLiteral("↻"));
    ButTimeRefrZK->SetHint(QStringLiteral("Обновить(считать время из платы)"));
    ButTimeRefrZK->OnClick = Bind(this, &TFmain::ButTimeRefrZKClick);
    LabTimeSyncZK = Lab(PanZKClock, "LabTimeSyncZK", 8, 46, QStringLiteral("Установить часы от ПК"));
    ButTimeSyncZK = Button(PanZKClock, "ButTimeSyncZK", 158, 41, 26, 22, QStringLiteral("⇧"));
    ButTimeSyncZK->SetHint(QStringLiteral("Записать в плату"));
    // Both clock write buttons go through ButRDClick, where SenderIdOf turns them into their own
    // IDs for the dispatcher.
    ButTimeSyncZK->OnClick = Bind(this, &TFmain::ButRDClick);
    UpDownZKtime = new TSpinButton(PanZKClock);
    UpDownZKtime->setObjectName(QStringLiteral("UpDownZKtime"));
    UpDownZKtime->setGeometry(6, 65, 17, 22);
    // Each arrow calls the same handler with its direction, true for up.
    UpDownZKtime->OnUpClick = [this] { UpDownZKtimeClick(UpDownZKtime, true); };
    UpDownZKtime->OnDownClick = [this] { UpDownZKtimeClick(UpDownZKtime, false); };
    ButTimeSpeedZK = Button(PanZKClock, "ButTimeSpeedZK", 25, 65, 26, 22, QStringLiteral("⇧"));
    ButTimeSpeedZK->SetHint(QStringLiteral("Записать в плату"));
    ButTimeSpeedZK->OnClick = Bind(this, &TFmain::ButRDClick);
    LabZKtimecorr = Lab(PanZKClock, "LabZKtimecorr", 57, 70, QStringLiteral("Коррекция хода:  0 ppm"));
}

void TFmain::CreateZKFwPage() {
    LabVerZK = Lab(TabZK_FW, "LabVerZK", 8, 14, QStringLiteral("Версия ПО:  ?"));
    ButVerZK = Button(TabZK_FW, "ButVerZK", 300, 8, 90, 26, QStringLiteral("Чтение"));
    ButVerZK->OnClick = Bind(this, &TFmain::ButVerZKClick);
    // "Запись программы для" [MCU/FPGA] "из файла:" [file] [...] [Старт]: the choice sits in the
    // label's gap, which is as wide as the choice needs in the font of the page.
    const QString head = QStringLiteral("Запись программы для ");
    const QFontMetrics fm(TabZK_FW->font());
    const int cbLeft = 8 + fm.horizontalAdvance(head), cbWidth = 70;
    // At least 1 px, so the division below never divides by zero.
    const int space = qMax(1, fm.horizontalAdvance(u' '));
    // Enough blanks to cover the choice plus 4 px, rounded up: with a 4 px space, 74 / 4 = 18.5
    // becomes 19 blanks, 76 px.
    const int blanks = (cbWidth + 4 + space - 1) / space;
    LabZKfw = Lab(TabZK_FW, "LabZKfw", 8, 56, head + QString(blanks, u' ') + QStringLiteral("из файла:"));
    cbFwCpuFpga = Make<TComboBox>(TabZK_FW, "cbFwCpuFpga", cbLeft, 52, cbWidth, 22);
    cbFwCpuFpga->SetStyle(csDropDownList);
    cbFwCpuFpga->SetItems({QStringLiteral("MCU"), QStringLiteral("FPGA")});
    cbFwCpuFpga->SetItemIndex(0);
    cbFwCpuFpga->OnChange = Bind(this, &TFmain::cbFwCpuFpgaChange);
    // The file edit starts 6 px after the label and ends at 556, leaving 4 px before the ...
    // button at 560.
    const int editLeft = LabZKfw->Left() + LabZKfw->Width() + 6;
    EditFileNameZK = Make<TEdit>(TabZK_FW, "EditFileNameZK", editLeft, 52, 556 - editLeft, 22);
    // Read-only, so only code sets the name, as the start does from the stored firmware path.
    EditFileNameZK->SetReadOnly(true);
    EditFileNameZK->SetText(QStringLiteral("Выберите файл"));
    EditFileNameZK->SetShowHint(true);
    ButOpenFileZK = Button(TabZK_FW, "ButOpenFileZK", 560, 51, 30, 24, QStringLiteral("..."));
    ButOpenFileZK->SetShowHint(true);
    ButOpenFileZK->OnClick = Bind(this, &TFmain::ButOpenFileZKClick);
    ButZKFwStart = Button(TabZK_FW, "ButZKFwStart", 596, 50, 80, 26, QStringLiteral("Старт"));
    ButZKFwStart->OnClick = Bind(this, &TFmain::ButZKFwStartClick);
    LabRstZK = Lab(TabZK_FW, "LabRstZK", 8, 104, QStringLiteral("Перезапуск платы"));
    ButRstZK = Button(TabZK_FW, "ButRstZK", 150, 98, 90, 26, QStringLiteral("Выполнить"));
    ButRstZK->OnClick = Bind(this, &TFmain::ButRstZKClick);
}

void TFmain::CloneChannelControls() {
    // Slot 0 of each array is null, so channel ch uses index ch from 1 to 3; this must run after
    // the create methods have made the templates.
    chShowCHst = {nullptr, chShowCHst1, chShowCHst2, chShowCHst3};
    ButCRCs = {nullptr, ButCRC1, ButCRC2, ButCRC3};
    // Twelve caption labels are placed at an 18 px pitch down the page from the template's top.
    for (int k = 1; k <= 12; ++k)
        LabStateCap[std::size_t(k)] =
            CloneAs(LabStateCh1, this, TabZKStateCH, LabStateCh1->Top() + 18 * (k - 1));
    for (std::size_t ch = 1; ch <= 3; ++ch) {
        // Channel panels stand side by side, overlapping by 1 px: with the template at 290 and 130
        // wide, channels 1 to 3 start at 290, 419 and 548.
        const int x = PanSetsCh1->Left() + int(ch - 1) * (PanSetsCh1->Width() - 1);
        // y holds the left edge of the channel's state column, which its checkbox and state labels
        // take.
        const int y = StateColumnLeft(int(ch));
        // The switch sits 4 px in from its panel's left.
        ChTXen[ch] = CloneAs(ChTXen1, this, PanelCfgCH, SrcPlace, x + 4);
        ChTXen[ch]->SetCaption(QStringLiteral("Канал ") + QString::number(ch));
        PanSetsCh[ch] = CloneAs(PanSetsCh1, this, PanelCfgCH, SrcPlace, x);
        // The copies start hidden like their templates.
        PanSetsCh[ch]->SetVisible(false);
        EditFTX[ch] = CloneAs(EditFTX1, this, PanSetsCh[ch]);
        EditFRX[ch] = CloneAs(EditFRX1, this, PanSetsCh[ch]);
        cbMode[ch] = CloneAs(cbMode1, this, PanSetsCh[ch]);
        PanDigMode[ch] = CloneAs(PanDigMode1, this, PanSetsCh[ch]);
        PanDigMode[ch]->SetVisible(false);
        EditNoise[ch] = CloneAs(EditNoise1, this, PanDigMode[ch]);
        edRXrate[ch] = CloneAs(edRXrate1, this, PanDigMode[ch]);
        edRXrateMax[ch] = CloneAs(edRXrateMax1, this, PanDigMode[ch]);
        chMonEoc[ch] = CloneAs(chMonEoc1, this, PanDigMode[ch]);
        chShowCHst[ch]->SetLeft(y);
        // Row k sits 18(k − 1) px below the template, so row 12 is 198 px lower.
        for (std::size_t k = 1; k <= 12; ++k)
            LabState[ch][k] =
                CloneAs(LabStateCh1, this, TabZKStateCH, LabStateCh1->Top() + 18 * int(k - 1), y);
        // Each channel gets two markers, one 8 px left of row 1 and one 8 px left of row 6, sent
        // behind the labels.
        for (std::size_t j = 1; j <= 2; ++j) {
            TShape *s = CloneAs(ShStCh1, this, TabZKStateCH);
            s->SendToBack();
            const TLabel *beside = LabState[ch][j == 1 ? 1 : 6];
            s->SetBounds(beside->Left() - 8, beside->Top(), ShStCh1->Width(), ShStCh1->Height());
            ShState[ch][j] = s;
        }
        // The channel's reset button stands 48 px right of its row 10 label.
        ButCRCs[ch]->SetBounds(LabState[ch][10]->Left() + 48, LabState[ch][10]->Top(), ButCRCs[ch]->Width(),
                               ButCRCs[ch]->Height());
    }
    // The loop button takes caption row 12 and comes to the front; the all-channels reset sits 150
    // px right on caption row 10.
    ButLoop->SetBounds(LabStateCap[12]->Left(), LabStateCap[12]->Top(), ButLoop->Width(), ButLoop->Height());
    ButLoop->BringToFront();
    ButCRCall->SetBounds(LabStateCap[10]->Left() + 150, LabStateCap[10]->Top(), ButCRCall->Width(),
                         ButCRCall->Height());
}

// The level hints are built from each edit's own bounds and step at one decimal, so they follow
// any change to Fractional's arguments. The rate hint is fixed text.
void TFmain::SetFractionalHints() {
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
    // Only the cloned rate edits of channels 1 to 3 get it, so CloneChannelControls must have run
    // first; the maximum-rate edits keep their own hint.
    for (std::size_t ch = 1; ch <= 3; ++ch)
        edRXrate[ch]->SetHint(rate);
}
