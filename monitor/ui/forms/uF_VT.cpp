/*
 * Builds and runs the VT53 dialog, which shows either the board's settings or a firmware update
 * page, as the plan from the VT core (TVTBoards) decides. Each opening asks the core for that
 * plan, clones the hidden module templates into three coloured columns, then reads the board and
 * applies what comes back to the controls. Write and firmware start gather every control into a
 * TVTSettings and pass it to the same core call, which may run the flash dialog modally through
 * the callback given. Closing through done frees the cloned columns and tells the core, and the
 * change handlers keep dependent controls shown, enabled or cleared, some by the plan's gates.
 */
#include "uF_VT.h"

#include "controls/FormBuild.h"
#include "controls/FormFront.h"
#include "icons/Icons.h"
#include "main/main.h"
#include "uClonesNew.h"
#include "uColor.h"
#include "uFRW.h"

#include <QFontDatabase>
#include <QPainter>

using namespace FormBuild;

namespace {
// A folder: the file chooser's picture.
QPixmap FolderGlyph() {
    // A 20 by 20 pixmap is filled transparent first, so that only the two drawn shapes show on the
    // button: the folder's back with its tab, then the lighter front over it.
    QPixmap px(20, 20);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 200, 80));
    p.drawPolygon(QPolygonF(
        {QPointF(2, 5), QPointF(8, 5), QPointF(10, 7), QPointF(18, 7), QPointF(18, 17), QPointF(2, 17)}));
    p.setBrush(QColor(250, 220, 120));
    p.drawPolygon(QPolygonF({QPointF(2, 17), QPointF(5, 10), QPointF(19, 10), QPointF(17, 17)}));
    return px;
}

// Texts with a CR between their lines, for a label.
QString Lines(const QString &S) {
    // S is const, so the replace works on a copy; "a\rb" becomes a label of two lines.
    return QString(S).replace(u'\r', u'\n');
}

// Every list is a drop-down list of fixed height 22 with its first item chosen, or none (-1) when
// it starts empty, as the module templates do.
TComboBox *List(QWidget *Parent, const char *Name, int L, int Top, int W, const QStringList &Items) {
    auto *c = Make<TComboBox>(Parent, Name, L, Top, W, 22);
    c->SetStyle(csDropDownList);
    c->SetItems(Items);
    c->SetItemIndex(Items.isEmpty() ? -1 : 0);
    return c;
}

TCheckBox *Check(QWidget *Parent, const char *Name, int L, int Top, int W, const QString &Caption) {
    auto *c = Make<TCheckBox>(Parent, Name, L, Top, W, 20);
    c->SetCaption(Caption);
    return c;
}
} // namespace

// The main window is both the parent and the way to the core, the file chooser and the restart;
// the flash dialog is kept so that reads and writes can run it modally.
TFVT::TFVT(TFmain &main, TFRW &frw) : QDialog(&main), Main(main), FRW(frw) {
    setObjectName(QStringLiteral("FVT"));
    setModal(true);
    setWindowTitle(QStringLiteral("Конфигурация VT53"));
    setFixedSize(750, 590);

    PanelButsRW = Make<TPanel>(this, "PanelButsRW", 0, 0, 750, 44);
    PanelButsRW->SetAlign(alTop);
    PanelButsRW->SetBevelOuter(bvNone);
    ButRD = Button(PanelButsRW, "ButRD", 8, 6, 100, 32, QStringLiteral("Чтение"));
    ButRD->SetGlyph(ReadGlyph());
    ButRD->OnClick = Bind(this, &TFVT::ButRDClick);
    ButWR = Button(PanelButsRW, "ButWR", 114, 6, 100, 32, QStringLiteral("Запись"));
    ButWR->SetGlyph(WriteGlyph());
    // Write runs the read handler too; ButRDClick tells the two apart by the sender, and any
    // sender other than ButRD means a write.
    ButWR->OnClick = Bind(this, &TFVT::ButRDClick);
    ButRST = Button(PanelButsRW, "ButRST", 220, 6, 100, 32, QStringLiteral("Перезапуск"));
    // In firmware mode the read and write buttons hide, and PrepareVTForm moves this one from 220
    // to 8.
    ButRST->OnClick = Bind(this, &TFVT::ButRSTClick);

    PanelClose = Make<TPanel>(this, "PanelClose", 0, 550, 750, 40);
    PanelClose->SetAlign(alBottom);
    PanelClose->SetBevelOuter(bvNone);
    ButClose = Make<TButton>(PanelClose, "ButClose", 8, 6, 100, 28);
    ButClose->SetCaption(QStringLiteral("Закрыть"));
    ButClose->OnClick = Bind(this, &TFVT::ButCloseClick);

    // The settings page and the firmware page both take the area under the top button panel;
    // PrepareVTForm shows only one of them.
    CreateSettings();
    CreateFirmware();
}

void TFVT::CreateSettings() {
    PanelSets = Make<TGroupBox>(this, "PanelSets", 0, 44, 750, 500);
    PanelSets->SetCaption(QStringLiteral("Настройки"));
    PanelSets->SetAlign(alTop);
    LabModeVT = Lab(PanelSets, "LabModeVT", 12, 24, QStringLiteral("Режим:"));
    cbModeVT =
        List(PanelSets, "cbModeVT", 60, 20, 120, {QStringLiteral("Цифровой"), QStringLiteral("Аналоговый")});
    cbModeVT->OnChange = Bind(this, &TFVT::cbModeVTChange);

    // The voice modules: row captions, and the templates of one column.
    ModPan1 = Make<TGroupBox>(PanelSets, "ModPan1", 8, 50, 420, 180);
    ModPan1->SetCaption(QStringLiteral("Голосовые модули"));
    LabLock = Lab(ModPan1, "LabLock", 8, 36, QStringLiteral("Блокировка"));
    LabModMode = Lab(ModPan1, "LabModMode", 8, 66, QStringLiteral("Режим"));
    LabLvlTX = Lab(ModPan1, "LabLvlTX", 8, 92, QStringLiteral("Передача, дБ"));
    LabLvlRX = Lab(ModPan1, "LabLvlRX", 8, 116, QStringLiteral("Приём, дБ"));
    // Label1 is a coloured strip behind the echo row, and Label2 a transparent caption over it;
    // the BringToFront below keeps the caption above the strip.
    Label1 = Make<TLabel>(ModPan1, "Label1", 4, 138, 412, 34);
    Label1->SetAutoSize(false);
    Label1->SetColor(BgrColor(0xDCDCDC));
    Label2 = Make<TLabel>(ModPan1, "Label2", 8, 140, 100, 30);
    Label2->SetAutoSize(false);
    Label2->SetWordWrap(true);
    Label2->SetTransparent(true);
    Label2->SetCaption(QStringLiteral("Эхо- компенсатор:"));
    // Each template sits hidden on the row it serves; PrepareVTForm clones it into columns 1 to 3
    // at its own Top, so moving a template moves that row in every column.
    LabMod1 = Make<TLabel>(ModPan1, "LabMod1", LabMod1Left, 16, LabMod1Width, 16);
    LabMod1->SetAutoSize(false);
    LabMod1->SetVisible(false);
    ChLockMod = Check(ModPan1, "ChLockMod", 120, 34, 80, QStringLiteral("Блок"));
    ChLockMod->SetVisible(false);
    ChLockMod->OnClick = Bind(this, &TFVT::ChLockModClick);
    cbModMode = List(ModPan1, "cbModMode", 120, 62, 86, {});
    cbModMode->SetVisible(false);
    cbLvlTX = List(ModPan1, "cbLvlTX", 120, 88, 86, {});
    cbLvlTX->SetVisible(false);
    cbLvlRX = List(ModPan1, "cbLvlRX", 120, 112, 86, {});
    cbLvlRX->SetVisible(false);
    chECen = Check(ModPan1, "chECen", 120, 146, 80, QStringLiteral("Вкл"));
    chECen->SetVisible(false);
    Label2->BringToFront();

    PanelHF = Make<TGroupBox>(PanelSets, "PanelHF", 440, 50, 300, 112);
    PanelHF->SetCaption(QStringLiteral("Распределение цифровой полосы"));
    LabHDLCW = Lab(PanelHF, "LabHDLCW", 8, 26, QStringLiteral("Канал обслуживания, бит/с"));
    // The service channel's rate takes 100 to 6400 in steps of 100, starting at 200; leaving the
    // field runs EditHDLC_WExit.
    EditHDLC_W = Make<TSpinEdit>(PanelHF, "EditHDLC_W", 200, 22, 90, 22);
    EditHDLC_W->SetMinValue(100);
    EditHDLC_W->SetMaxValue(6400);
    EditHDLC_W->SetIncrement(100);
    EditHDLC_W->SetValue(200);
    EditHDLC_W->OnExit = Bind(this, &TFVT::EditHDLC_WExit);
    Label4 = Lab(PanelHF, "Label4", 8, 54, QStringLiteral("Голосовой субканал"));
    cbG729rate =
        List(PanelHF, "cbG729rate", 200, 50, 90, {QStringLiteral("6,4 кбита"), QStringLiteral("8,0 кбит")});
    LabNumCH = Lab(PanelHF, "LabNumCH", 8, 82, QStringLiteral("Число голосовых субканалов"));
    cbNumCH = List(PanelHF, "cbNumCH", 200, 78, 50, {QStringLiteral("1"), QStringLiteral("2")});

    // The analog panel starts hidden; PrepareVTForm moves it onto PanelHF's place, and
    // cbModeVTChange hides PanelHF in analog mode.
    PanAnal = Make<TGroupBox>(PanelSets, "PanAnal", 440, 236, 300, 150);
    PanAnal->SetCaption(QStringLiteral("Настройки аналогового режима"));
    PanAnal->SetVisible(false);
    Label5 = Lab(PanAnal, "Label5", 8, 22, QStringLiteral("Разделение аналоговой полосы:"));
    Label3 = Lab(PanAnal, "Label3", 8, 40, QStringLiteral("Модуль 1             Модуль 2"));
    // Six positions, 0 to 5; TrackFiltChange names the current one in LabFilter.
    TrackFilt = Make<TTrackBar>(PanAnal, "TrackFilt", 8, 56, 200, 30);
    TrackFilt->SetMin(0);
    TrackFilt->SetMax(5);
    TrackFilt->OnChange = Bind(this, &TFVT::TrackFiltChange);
    LabFilter = Lab(PanAnal, "LabFilter", 8, 92, QString());
    LabFilter->SetFont(TFont{QFontDatabase::systemFont(QFontDatabase::FixedFont), Qt::black});
    chVoiceLimEn =
        Check(PanAnal, "chVoiceLimEn", 8, 118, 280, QStringLiteral("Вкл. ограничитель в канале речи"));

    PanelIP = Make<TGroupBox>(PanelSets, "PanelIP", 440, 168, 300, 154);
    PanelIP->SetCaption(QStringLiteral("Ethernet"));
    ChLockEth = Check(PanelIP, "ChLockEth", 8, 22, 110, QStringLiteral("Блокировать"));
    // Both Ethernet boxes run ChLockEthClick, which works out the state of the whole panel from
    // the two of them.
    ChLockEth->OnClick = Bind(this, &TFVT::ChLockEthClick);
    ChL2Eth = Check(PanelIP, "ChL2Eth", 130, 22, 150, QStringLiteral("Прозрачный режим"));
    ChL2Eth->OnClick = Bind(this, &TFVT::ChLockEthClick);
    LabIP = Lab(PanelIP, "LabIP", 8, 52, QStringLiteral("IP"));
    EditIP = Make<TEdit>(PanelIP, "EditIP", 60, 48, 130, 22);
    LabMask = Lab(PanelIP, "LabMask", 8, 78, QStringLiteral("Mask"));
    EditMask = Make<TEdit>(PanelIP, "EditMask", 60, 74, 130, 22);
    LabGW = Lab(PanelIP, "LabGW", 8, 104, QStringLiteral("GW"));
    EditGW = Make<TEdit>(PanelIP, "EditGW", 60, 100, 130, 22);
    ChPoEen = Check(PanelIP, "ChPoEen", 8, 128, 150, QStringLiteral("Включить PoE"));

    PanelRS = Make<TGroupBox>(PanelSets, "PanelRS", 8, 234, 420, 112);
    PanelRS->SetCaption(QStringLiteral("RS-232"));
    LabRsMode = Lab(PanelRS, "LabRsMode", 8, 26, QStringLiteral("Режим"));
    cbRSMode = List(PanelRS, "cbRSMode", 80, 22, 150,
                    {QStringLiteral("Асинхронный"), QStringLiteral("Кодонезависимый")});
    cbRSMode->OnChange = Bind(this, &TFVT::cbRSModeChange);
    LabRsRate = Lab(PanelRS, "LabRsRate", 8, 54, QStringLiteral("Скорость"));
    // Starts with AsyncRates; cbRSModeChange replaces the list each time the RS-232 mode is
    // applied.
    cbRSRate = List(PanelRS, "cbRSRate", 80, 50, 90, AsyncRates);
    LabRsPar = Lab(PanelRS, "LabRsPar", 190, 54, QStringLiteral("Чётность"));
    cbRSPar = List(PanelRS, "cbRSPar", 260, 50, 120,
                   {QStringLiteral("none(нет)"), QStringLiteral("odd(нечёт)"), QStringLiteral("even(чёт)")});
    LabRsStream = Lab(PanelRS, "LabRsStream", 8, 82, QStringLiteral("Данные:"));
    cbRsStream = List(PanelRS, "cbRsStream", 80, 78, 73, {QStringLiteral("Пакеты"), QStringLiteral("Поток")});
    cbRsStream->OnChange = Bind(this, &TFVT::cbRsStreamChange);
    // The size list starts empty and hidden; PrepareVTForm fills it from the plan, and
    // cbRSModeChange decides whether it shows.
    cbRsStreamSZB = List(PanelRS, "cbRsStreamSZB", 158, 78, 70, {});
    cbRsStreamSZB->SetVisible(false);

    PanelDats = Make<TGroupBox>(PanelSets, "PanelDats", 8, 352, 420, 84);
    PanelDats->SetCaption(QStringLiteral("Контакты сигнализации СК"));
    Label6 = Lab(PanelDats, "Label6", 8, 26, QStringLiteral("Сигнализация:"));
    cbSKmode = List(PanelDats, "cbSKmode", 110, 22, 140,
                    {QStringLiteral("Дальнего конца"), QStringLiteral("Авария блока:")});
    cbSKmode->OnChange = Bind(this, &TFVT::cbSKmodeChange);
    LabSK = Lab(PanelDats, "LabSK", 8, 56, QStringLiteral("Каналы:"));
    ChSK1 = Check(PanelDats, "ChSK1", 110, 54, 40, QStringLiteral("1"));
    ChSK2 = Check(PanelDats, "ChSK2", 156, 54, 40, QStringLiteral("2"));
    ChSK3 = Check(PanelDats, "ChSK3", 202, 54, 40, QStringLiteral("3"));
    // The channel boxes show only for the second signalling choice; cbSKmodeChange keeps them so.
    for (TControl *c : std::initializer_list<TControl *>{LabSK, ChSK1, ChSK2, ChSK3})
        c->SetVisible(false);
}

void TFVT::CreateFirmware() {
    PanelFW = Make<TGroupBox>(this, "PanelFW", 0, 44, 510, 290);
    PanelFW->SetCaption(QStringLiteral("Обновление ПО"));
    PanelFW->SetAlign(alTop);
    PanelFW->SetVisible(false);
    PanelFwFile = Make<TGroupBox>(PanelFW, "PanelFwFile", 8, 22, 494, 64);
    PanelFwFile->SetCaption(QStringLiteral("Выбор файла"));
    EditFileNameFW = Make<TEdit>(PanelFwFile, "EditFileNameFW", 8, 28, 436, 22);
    // The operator cannot type here: the name comes from the plan or from the chooser.
    EditFileNameFW->SetEnabled(false);
    ButOpenFileFW = Make<TSpeedButton>(PanelFwFile, "ButOpenFileFW", 450, 26, 34, 26);
    ButOpenFileFW->SetGlyph(FolderGlyph());
    ButOpenFileFW->SetShowHint(true);
    ButOpenFileFW->OnClick = Bind(this, &TFVT::ButOpenFileFWClick);
    LabStatus = Lab(PanelFW, "LabStatus", 12, 98, QStringLiteral("Данные о файле: ?"));
    ButFwStart = Button(PanelFW, "ButFwStart", 12, 244, 180, 32, QStringLiteral("Начать обновление"));
    // Stays disabled until ShowVerdict enables it on a verdict from the core.
    ButFwStart->SetEnabled(false);
    ButFwStart->OnClick = Bind(this, &TFVT::ButFwStartClick);
}

// Each use reaches the VT boards of the main window's core afresh.
TVTBoards &TFVT::VT() const {
    return Main.Core.VT();
}

void TFVT::showEvent(QShowEvent *E) {
    QDialog::showEvent(E);
    // Only the show that opens the dialog; a window system's repeat does not read again.
    if (Opening.Opens(E)) FormShow();
}

void TFVT::hideEvent(QHideEvent *E) {
    // The result of Closes is not needed here, since the closing work runs in done.
    Opening.Closes(E);
    QDialog::hideEvent(E);
}

void TFVT::done(int Result) {
    // FormClose runs before the base closes the dialog, for accept, reject, close() and Escape
    // alike, as QDialog routes each of them to done.
    FormClose();
    QDialog::done(Result);
}

void TFVT::FormShow() {
    // Qt has centred the dialog by the size of its last opening, in the other mode maybe.
    const bool centred = !testAttribute(Qt::WA_Moved);
    const QSize was = size();
    PrepareVTForm();
    if (centred && size() != was) CentreOverParent(this);
    // Taller than a small screen with its frame: cut, as the flash dialog is, rather than run
    // past the screen's edge with its close button.
    KeepOnScreen(this, size());
    // Each opening reads the board at once, as a press of Чтение would, and fills the controls
    // with what it returns.
    ButRDClick(ButRD);
}

void TFVT::FormClose() {
    FreeModControls();
}

void TFVT::ShowVerdict(const TVTFwVerdict &V) {
    LabStatus->SetCaption(Lines(V.Status));
    // The start button is enabled only when the core's verdict says so, after a file is chosen and
    // after a firmware run alike.
    ButFwStart->SetEnabled(V.StartEnabled);
}

void TFVT::PrepareVTForm() {
    // Columns left from a show that ended without its close go first.
    FreeModControls();
    // The plan sets the mode, the size, the caption, the file path, which optional controls show
    // and each module column's layout and items; the handlers read its gates later.
    Plan = VT().PrepareVTForm();
    ShowVerdict(Plan.Fw);
    // The analog panel takes the digital band panel's place and keeps its own size.
    PanAnal->SetBounds(PanelHF->Left(), PanelHF->Top(), PanAnal->Width(), PanAnal->Height());
    // Mode 0 is the settings page; any other value shows the firmware page and hides read and
    // write.
    const bool config = Plan.Mode == 0;
    setFixedSize(Plan.Width, Plan.Height);
    setWindowTitle(Plan.Caption);
    PanelSets->SetVisible(config);
    PanelFW->SetVisible(!config);
    ButWR->SetVisible(config);
    ButRD->SetVisible(config);
    ButRST->SetLeft(config ? 220 : 8);
    EditFileNameFW->SetText(Plan.FwPath);

    PanelDats->SetVisible(Plan.PanelDats);
    chVoiceLimEn->SetVisible(Plan.VoiceLim);
    ChPoEen->SetVisible(Plan.PoE);
    ChL2Eth->SetVisible(Plan.L2Eth);
    // Transparent mode starts unchecked on each opening until a read sets it.
    ChL2Eth->SetChecked(false);

    // Columns are numbered 1 to 3, and the Mod arrays are indexed by that number. The label goes
    // at the plan's Left and its controls 8 further on: a column at Left 200 has its lists and
    // boxes at 208.
    for (std::size_t k = 1; k <= 3; ++k) {
        const TVTModuleColumn &m = Plan.Mods[k];
        const int left = m.Left + 8;
        ModLabel[k] = CloneAs(LabMod1, this, ModPan1, LabMod1->Top(), m.Left);
        ModTx[k] = CloneAs(cbLvlTX, this, ModPan1, cbLvlTX->Top(), left);
        ModRx[k] = CloneAs(cbLvlRX, this, ModPan1, cbLvlRX->Top(), left);
        ModMode[k] = CloneAs(cbModMode, this, ModPan1, cbModMode->Top(), left);
        ModEcho[k] = CloneAs(chECen, this, ModPan1, chECen->Top(), left);
        ModLock[k] = CloneAs(ChLockMod, this, ModPan1, ChLockMod->Top(), left);
        // Only the label, the echo box and the lock box take the column's colour; the lists keep
        // theirs.
        for (TControl *c : std::initializer_list<TControl *>{ModLabel[k], ModEcho[k], ModLock[k]})
            c->SetColor(BgrColor(m.Color));
        ModLock[k]->SetEnabled(m.LockEnabled);
        ModLabel[k]->SetCaption(m.Caption);
        ModTx[k]->SetItems(m.TxItems);
        ModRx[k]->SetItems(m.RxItems);
        ModMode[k]->SetItems(m.ModeItems);
        ModTx[k]->SetItemIndex(0);
        ModRx[k]->SetItemIndex(0);
        ModRx[k]->SetVisible(m.RxVisible);
        ModTx[k]->SetVisible(m.TxVisible);
        // Echo and lock follow TxVisible; they have no flag of their own.
        ModEcho[k]->SetVisible(m.TxVisible);
        ModLock[k]->SetVisible(m.TxVisible);
        ModMode[k]->SetVisible(m.ModeVisible);
        ModLabel[k]->SetVisible(true);
    }
    // Sent back only once the clones exist, so the strip lies under every column's echo box as
    // well.
    Label1->SendToBack();

    // Runs again because its caption depends on the new plan's Minor12 gate.
    TrackFiltChange(TrackFilt);
    cbRsStreamSZB->SetItems(Plan.StreamSizes);
    // Index 1 stays only while streaming is chosen; with packets, the call below resets it to 0
    // and disables the list.
    cbRsStreamSZB->SetItemIndex(1);
    cbRsStreamChange(cbRsStream);
}

void TFVT::FreeModControls() {
    for (std::size_t k = 1; k <= 3; ++k) {
        // Deleting a clone also removes it from ModPan1, and delete on a null pointer does
        // nothing, so a second call in a row deletes nothing.
        for (QWidget *w : std::initializer_list<QWidget *>{ModTx[k], ModRx[k], ModLabel[k], ModMode[k],
                                                           ModEcho[k], ModLock[k]})
            delete w;
        // These null pointers are what CollectSettings, ApplySettings and ChLockModClick test to
        // skip a column that is gone.
        ModTx[k] = ModRx[k] = ModMode[k] = nullptr;
        ModLabel[k] = nullptr;
        ModEcho[k] = ModLock[k] = nullptr;
    }
    VT().FreeModControls();
}

TVTSettings TFVT::CollectSettings() const {
    // Reads every control as it stands, hidden ones included; a column without clones keeps the
    // default-constructed values in s.Mods.
    TVTSettings s;
    s.ModeVT = cbModeVT->ItemIndex();
    s.HdlcW = EditHDLC_W->Value();
    s.G729Rate = cbG729rate->ItemIndex();
    s.NumCH = cbNumCH->ItemIndex();
    s.LockEth = ChLockEth->Checked();
    s.L2Eth = ChL2Eth->Checked();
    s.PoEen = ChPoEen->Checked();
    s.IP = EditIP->Text();
    s.Mask = EditMask->Text();
    s.GW = EditGW->Text();
    s.RSMode = cbRSMode->ItemIndex();
    s.RSRate = cbRSRate->ItemIndex();
    s.RSPar = cbRSPar->ItemIndex();
    s.RsStream = cbRsStream->ItemIndex();
    s.RsStreamSZB = cbRsStreamSZB->ItemIndex();
    s.SKmode = cbSKmode->ItemIndex();
    // SK holds the three channel boxes in order: index 0 for ChSK1 up to 2 for ChSK3.
    s.SK = {ChSK1->Checked(), ChSK2->Checked(), ChSK3->Checked()};
    s.TrackFilt = TrackFilt->Position();
    s.VoiceLimEn = chVoiceLimEn->Checked();
    for (std::size_t k = 1; k <= 3; ++k) {
        if (!ModTx[k]) continue;
        s.Mods[k] = {ModTx[k]->ItemIndex(), ModRx[k]->ItemIndex(), ModMode[k]->ItemIndex(),
                     ModEcho[k]->Checked(), ModLock[k]->Checked()};
    }
    return s;
}

void TFVT::ApplySettings(const TVTSettings &S) {
    // In the order of the block's reading, so that the handlers that the changes run (and the
    // ones run here) see what they saw there.
    cbSKmode->SetItemIndex(S.SKmode);
    // With SKmode 0 the stored boxes are not applied, and cbSKmodeChange below clears them; with 1
    // they are set and then shown.
    if (S.SKmode != 0) {
        ChSK1->SetChecked(S.SK[0]);
        ChSK2->SetChecked(S.SK[1]);
        ChSK3->SetChecked(S.SK[2]);
    }
    cbSKmodeChange(cbSKmode);
    EditHDLC_W->SetValue(S.HdlcW);
    cbRSMode->SetItemIndex(S.RSMode);
    // The rate list is rebuilt for the new mode before RSRate goes in, so that index refers to the
    // new list.
    cbRSModeChange(cbRSMode);
    // The size index goes in before the stream choice, whose handler resets it when packets are
    // chosen: stream 0 with size 3 ends as size 0.
    cbRsStreamSZB->SetItemIndex(S.RsStreamSZB);
    cbRsStream->SetItemIndex(S.RsStream);
    cbRsStreamChange(cbRsStream);
    cbRSRate->SetItemIndex(S.RSRate);
    cbRSPar->SetItemIndex(S.RSPar);
    cbModeVT->SetItemIndex(S.ModeVT);
    // Decides which panels show for the mode just applied; the analog panel also needs the plan's
    // Minor8 gate.
    cbModeVTChange(cbModeVT);
    cbG729rate->SetItemIndex(S.G729Rate);
    for (std::size_t k = 1; k <= 3; ++k)
        if (ModEcho[k]) ModEcho[k]->SetChecked(S.Mods[k].Echo);
    ChLockEth->SetChecked(S.LockEth);
    ChL2Eth->SetChecked(S.L2Eth);
    cbNumCH->SetItemIndex(S.NumCH);
    ChPoEen->SetChecked(S.PoEen);
    TrackFilt->SetPosition(S.TrackFilt);
    chVoiceLimEn->SetChecked(S.VoiceLimEn);
    for (std::size_t k = 1; k <= 3; ++k) {
        if (!ModTx[k]) continue;
        ModTx[k]->SetItemIndex(S.Mods[k].Tx);
        ModRx[k]->SetItemIndex(S.Mods[k].Rx);
        ModMode[k]->SetItemIndex(S.Mods[k].Mode);
        ModLock[k]->SetChecked(S.Mods[k].Lock);
    }
    EditIP->SetText(S.IP);
    EditMask->SetText(S.Mask);
    EditGW->SetText(S.GW);
}

void TFVT::ButRDClick(QObject *Sender) {
    // Only ButRD means a read; ButWR, and ButFwStart through ButFwStartClick, mean a write.
    const bool read = Sender == ButRD;
    // The controls are gathered even for a read. The core runs the flash dialog modally through
    // the callback when it needs it and returns what happened.
    const TVTRdResult r = VT().ButRDClick(read, CollectSettings(), [this] { FRW.exec(); });
    switch (r.Kind) {
    // A read puts the block's settings back into the controls, a firmware result updates the
    // status and the start button, and any other kind leaves the dialog as it is.
    case TVTRdResult::ReadDone:
        ApplySettings(r.Settings);
        break;
    case TVTRdResult::FirmwareRefused:
    case TVTRdResult::FirmwareWritten:
    case TVTRdResult::FirmwareIncomplete:
        ShowVerdict(r.Fw);
        break;
    default:
        break;
    }
}

void TFVT::ButFwStartClick(QObject *) {
    // Starts the firmware write through the write path of ButRDClick.
    ButRDClick(ButWR);
}

void TFVT::ButRSTClick(QObject *) {
    // Without a current device record nothing is sent; otherwise the restart goes to the board in
    // Main.St.CurBrd.
    if (const TStructDev *d = Main.Core.CurDevRec()) Main.SendRestart(*d, Main.St.CurBrd, false);
}

void TFVT::ButCloseClick(QObject *) {
    close();
}

void TFVT::ButOpenFileFWClick(QObject *) {
    QString name = EditFileNameFW->Text();
    // A cancelled choice keeps the name the edit holds; it is checked again all the same.
    Main.RunOpenDlg(QStringLiteral("Файлы обновления VT|*.qrb"), name);
    EditFileNameFW->SetText(name);
    // The button's hint shows the full name as well.
    ButOpenFileFW->SetHint(name);
    // The core judges the chosen file, and its verdict sets the status text and the start button.
    ShowVerdict(VT().ChooseFwFile(name));
}

void TFVT::cbModeVTChange(QObject *) {
    // Index 0 is digital, and only then do the band, Ethernet and RS-232 panels show. Analog (1)
    // shows PanAnal only with the plan's Minor8 gate, so analog without it shows none of the four.
    const bool digital = cbModeVT->ItemIndex() == 0;
    PanelHF->SetVisible(digital);
    PanelIP->SetVisible(digital);
    PanelRS->SetVisible(digital);
    PanAnal->SetVisible(cbModeVT->ItemIndex() == 1 && Plan.Gates.Minor8);
}

void TFVT::ChLockEthClick(QObject *) {
    // Locking clears and disables both transparent mode and PoE. The address edits and their
    // labels are enabled only with neither lock nor transparent mode: lock off with transparent on
    // leaves them disabled while both boxes stay enabled.
    const bool lock = ChLockEth->Checked();
    if (lock) ChL2Eth->SetChecked(false);
    ChL2Eth->SetEnabled(!lock);
    const bool edits = !lock && !ChL2Eth->Checked();
    for (TControl *c : std::initializer_list<TControl *>{EditIP, EditMask, EditGW, LabIP, LabMask, LabGW})
        c->SetEnabled(edits);
    if (lock) ChPoEen->SetChecked(false);
    ChPoEen->SetEnabled(!lock);
}

void TFVT::EditHDLC_WExit(QObject *) {
    // On leaving the field, the value is replaced by what VTHdlcRound returns for it.
    EditHDLC_W->SetValue(VTHdlcRound(EditHDLC_W->Value()));
}

void TFVT::cbRSModeChange(QObject *) {
    // The current rate index goes in so that VTRateList can choose the index in the new list. The
    // result also says which parity, stream and size controls show and how wide the stream list
    // is, and it depends on the plan's Minor8 gate and the core's RsStreamNew.
    const TVTRateList r =
        VTRateList(cbRSMode->ItemIndex(), cbRSRate->ItemIndex(), Plan.Gates.Minor8, VT().RsStreamNew);
    cbRSRate->SetItems(r.Items);
    cbRSRate->SetItemIndex(r.Index);
    LabRsPar->SetVisible(r.ParVisible);
    cbRSPar->SetVisible(r.ParVisible);
    LabRsStream->SetVisible(r.StreamVisible);
    cbRsStream->SetVisible(r.StreamVisible);
    cbRsStream->SetWidth(r.StreamWidth);
    cbRsStreamSZB->SetVisible(r.SZBVisible);
}

void TFVT::TrackFiltChange(QObject *) {
    // The caption depends on both the position and the plan's Minor12 gate.
    LabFilter->SetCaption(VTFilterCaption(TrackFilt->Position(), Plan.Gates.Minor12));
}

void TFVT::cbSKmodeChange(QObject *) {
    // Index 1 shows the channel boxes and their label, and index 0 hides and clears them; any
    // other index hides them but keeps their checks.
    const bool unit = cbSKmode->ItemIndex() == 1;
    for (TControl *c : std::initializer_list<TControl *>{ChSK1, ChSK2, ChSK3, LabSK})
        c->SetVisible(unit);
    if (cbSKmode->ItemIndex() == 0)
        for (TCheckBox *c : {ChSK1, ChSK2, ChSK3})
            c->SetChecked(false);
}

void TFVT::cbRsStreamChange(QObject *) {
    // Only streaming (1) enables the size list, and packets (0) also reset it to the first size;
    // an index of -1 disables it without a reset.
    cbRsStreamSZB->SetEnabled(cbRsStream->ItemIndex() == 1);
    if (cbRsStream->ItemIndex() == 0) cbRsStreamSZB->SetItemIndex(0);
}

void TFVT::ChLockModClick(QObject *Sender) {
    for (std::size_t k = 1; k <= 3; ++k) {
        // The sender is matched against each column's lock box; a sender that matches none changes
        // nothing.
        if (!ModLock[k] || ModLock[k]->Widget() != Sender) continue;
        // A disabled lock does nothing, so a column whose lock the plan disabled stays as it is.
        if (!ModLock[k]->Enabled()) return;
        // A checked lock disables the column's two level lists, its mode list and its echo box;
        // unchecking enables them again.
        const bool on = !ModLock[k]->Checked();
        for (TControl *c : std::initializer_list<TControl *>{ModTx[k], ModRx[k], ModMode[k], ModEcho[k]})
            c->SetEnabled(on);
        return;
    }
}
