/*
 * Main window of the journal viewer: it builds the time and filter panels, a grid and two status
 * labels, and hands operator actions to FCore, which is given this window at construction. Header
 * and record cells are both drawn by StringGridDrawCell, through a header view and an item
 * delegate; grid row 0 is the header, and model row r is grid row r + 1. Column widths come from
 * one pass over the rows with cached text widths. During a load, pending events run at most every
 * EventsEveryMs, the controls are disabled the first time they do, and a close waits until the
 * load returns.
 */
#include "LogViewer.h"

#include "CellWidths.h"
#include "accessible/PlacedLabel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {
// Top panel heights; ButOpenPanClick tells open from closed by comparing the height with
// PanelClosed, so the two must differ.
constexpr int PanelClosed = 100;
constexpr int PanelOpened = 160;
// Pending events run at most this often during a load: often enough for a live window, rarely
// enough that the event loop does not cost more than the load itself.
constexpr int DefaultEventsEveryMs = 40;
// The loader reports every line; the clock is looked at on the first and then every this many.
constexpr int LinesPerClockLook = 64;

const QString OpenDialogTitle = QStringLiteral("Открыть журнал");
const QString OpenDialogFilter = QStringLiteral("Журнал ZK71|*.log|*|*");

// The system's texts break lines with CR; Qt's labels and tool tips break them with LF.
QString WithLineFeeds(QString Text) {
    return Text.replace(u'\r', u'\n');
}

// The text of the selected item; empty when a typed text selects none.
QString SelectedItem(const TComboBox &Combo) {
    const int i = Combo.ItemIndex();
    return i >= 0 ? Combo.itemText(i) : QString();
}

QColor ButtonFace() {
    return QApplication::palette().color(QPalette::Button);
}

// Draws the record cells through the form's drawing routine, with the grid's vertical lines.
class TGridDelegate : public QStyledItemDelegate {
public:
    TGridDelegate(std::function<void(QPainter &, int, int, const QRect &)> draw, QObject *parent)
        : QStyledItemDelegate(parent), Draw(std::move(draw)) {}
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
               const QModelIndex &Index) const override {
        // Saved and restored so the pen, font and brush set by the drawing routine do not carry
        // over to the next cell.
        Painter->save();
        // One pixel is kept back at the right for the vertical line drawn after the cell.
        const QRect cell = Option.rect.adjusted(0, 0, -1, 0);
        // Model row r is grid row r + 1, since the drawing routine treats row 0 as the header.
        Draw(*Painter, Index.column(), Index.row() + 1, cell);
        Painter->setPen(QColor(0xC0, 0xC0, 0xC0));
        Painter->drawLine(Option.rect.topRight(), Option.rect.bottomRight());
        Painter->restore();
    }

private:
    std::function<void(QPainter &, int, int, const QRect &)> Draw;
};

// The header row is the grid's fixed row 0, drawn by the same routine, with lines between cells.
class TGridHeader : public QHeaderView {
public:
    TGridHeader(std::function<void(QPainter &, int, int, const QRect &)> draw, QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent), Draw(std::move(draw)) {}

protected:
    void paintSection(QPainter *Painter, const QRect &Rect, int LogicalIndex) const override {
        if (!Rect.isValid()) return;
        Painter->save();
        // A pixel is kept back at the right and bottom for the darker lines drawn below.
        Draw(*Painter, LogicalIndex, 0, Rect.adjusted(0, 0, -1, -1));
        Painter->setPen(QColor(0x80, 0x80, 0x80));
        Painter->drawLine(Rect.topRight(), Rect.bottomRight());
        Painter->drawLine(Rect.bottomLeft(), Rect.bottomRight());
        Painter->restore();
    }

private:
    std::function<void(QPainter &, int, int, const QRect &)> Draw;
};
} // namespace

// Lines are broken with CR, like the system's texts; FormCreate passes the text through
// WithLineFeeds before it becomes the tool tip.
QString ButOpenPanHint() {
    return QStringLiteral(
        "Коэффициент неготовности - время неготовности,\rделённое на время наболюдения.\r"
        "Время неготовности - количество сообщений\r\"канал неактивирован\" умноженное на 33 секунды");
}

TLogViewerForm::TLogViewerForm(IDialogs &dialogs, const TClock &clock, QWidget *parent)
    : QMainWindow(parent), Dialogs(dialogs), FCore(*this, clock), EventsEveryMs(DefaultEventsEveryMs) {
    BuildWindow();
}

TLogViewerForm::~TLogViewerForm() {
    // The grid and its model read the core, which goes before the base class deletes the children.
    delete StringGrid;
    StringGrid = nullptr;
    Model = nullptr;
}

void TLogViewerForm::BuildWindow() {
    setWindowTitle(QStringLiteral("Vemrak Log Viewer 1.3"));

    Open = menuBar()->addAction(QStringLiteral("Открыть журнал"));
    ExitMenu = menuBar()->addAction(QStringLiteral("Выход"));
    connect(Open, &QAction::triggered, this, &TLogViewerForm::OpenClick);
    connect(ExitMenu, &QAction::triggered, this, &TLogViewerForm::ExitMenuClick);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    TopPanel = new QWidget(central);
    TopPanel->setFixedHeight(PanelClosed);
    auto *row = new QHBoxLayout(TopPanel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column->addWidget(TopPanel);

    QFont bold = font();
    bold.setBold(true);

    TimeBox = new QGroupBox(QStringLiteral("Фильтр по времени"), TopPanel);
    TimeBox->setFixedWidth(325);
    row->addWidget(TimeBox);
    Label1 = new QLabel(QStringLiteral("ОТ:"), TimeBox);
    Label1->setFont(bold);
    Label1->move(24, 18);
    Label2 = new QLabel(QStringLiteral("ДО:"), TimeBox);
    Label2->setFont(bold);
    Label2->move(145, 18);
    const auto makeDate = [this](int x) {
        auto *edit = new QDateEdit(TimeBox);
        edit->setCalendarPopup(true);
        edit->setMinimumDate(QDate(100, 1, 1));
        // The design width, wider where the locale's date text needs it, up to the next column.
        edit->setGeometry(x, 36, qBound(97, edit->sizeHint().width(), 117), 21);
        connect(edit, &QDateEdit::dateChanged, this, &TLogViewerForm::cbStartTimeChange);
        return edit;
    };
    const auto makeTime = [this](int x, const QTime &t) {
        auto *edit = new QTimeEdit(TimeBox);
        edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        edit->setTime(t);
        edit->setGeometry(x, 63, 97, 21);
        connect(edit, &QTimeEdit::timeChanged, this, &TLogViewerForm::cbStartTimeChange);
        return edit;
    };
    cbStartDate = makeDate(24);
    cbEndDate = makeDate(145);
    cbStartTime = makeTime(24, QTime(0, 0, 0));
    cbEndTime = makeTime(145, QTime(23, 59, 59));
    // Named by the captions over their columns, not by their box.
    for (QWidget *e : {static_cast<QWidget *>(cbStartDate), static_cast<QWidget *>(cbEndDate),
                       static_cast<QWidget *>(cbStartTime), static_cast<QWidget *>(cbEndTime)})
        NameByPlacedLabel(e);
    {
        // Signals are blocked so setting today's date does not run the filter while the window is
        // still being built.
        const QSignalBlocker a(cbStartDate), b(cbEndDate);
        cbStartDate->setDate(QDate::currentDate());
        cbEndDate->setDate(QDate::currentDate());
    }
    ButOpenPan = new QToolButton(TimeBox);
    ButOpenPan->setGeometry(248, 63, 63, 21);
    ButOpenPan->setIcon(QIcon(QStringLiteral(":/viewer/icons/ButOpenPan.xpm")));
    connect(ButOpenPan, &QToolButton::clicked, this, &TLogViewerForm::ButOpenPanClick);
    LabReadyK = new QLabel(QStringLiteral("Коэффициент неготовности"), TimeBox);
    // Hidden until ButOpenPanClick opens the panel to 160 pixels, which gives room for it at y =
    // 100.
    LabReadyK->move(24, 100);
    LabReadyK->setVisible(false);

    FilterBoxParam = new QGroupBox(QStringLiteral("Прочие фильтры"), TopPanel);
    row->addWidget(FilterBoxParam, 1);
    const auto makeCombo = [this, &bold](QLabel *&label, const QString &caption, int x, int width) {
        label = new QLabel(caption, FilterBoxParam);
        label->setFont(bold);
        label->move(x, 18);
        auto *combo = new TComboBox(FilterBoxParam);
        combo->setGeometry(x, 36, width, 21);
        // Every combo change re-runs the filter; the sender passed in is not needed.
        combo->OnChange = [this](QObject *) { cbStartTimeChange(); };
        return combo;
    };
    cbBRD = makeCombo(Label11, QStringLiteral("Плата:"), 16, 69);
    cbCh = makeCombo(Label7, QStringLiteral("Канал:"), 93, 69);
    cbMsg = makeCombo(Label5, QStringLiteral("Сообщение:"), 170, 221);
    // The channel list starts fixed, with "Все" first; SetFilterLists later replaces it and the
    // other two lists.
    cbCh->SetItems({QStringLiteral("Все"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    cbCh->SetItemIndex(0);
    cbMsg->SetText(QStringLiteral("Все платы/порты"));

    const auto draw = [this](QPainter &p, int c, int r, const QRect &rect) {
        StringGridDrawCell(p, c, r, rect);
    };
    StringGrid = new QTableView(central);
    Model = new TJournalModel(FCore, StringGrid);
    auto *header = new TGridHeader(draw, StringGrid);
    StringGrid->setHorizontalHeader(header);
    StringGrid->setModel(Model);
    StringGrid->setItemDelegate(new TGridDelegate(draw, StringGrid));
    // 108 pixels is each column's width until AutoSizeColumns sets them; a minimum of 1 keeps
    // narrow measured widths from being raised.
    header->setDefaultSectionSize(108);
    header->setMinimumSectionSize(1);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setFixedHeight(19);
    StringGrid->verticalHeader()->hide();
    StringGrid->verticalHeader()->setMinimumSectionSize(1);
    StringGrid->verticalHeader()->setDefaultSectionSize(19);
    StringGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid->setShowGrid(false);
    StringGrid->setWordWrap(false);
    StringGrid->setCornerButtonEnabled(false);
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(StringGrid, 1);
    setCentralWidget(central);

    StatusPanel0 = new QLabel(this);
    StatusPanel0->setFixedWidth(250);
    StatusPanel1 = new QLabel(this);
    // The design width, or the width of the longest count where the font is wider than the design's.
    StatusPanel1->setFixedWidth(qMax(
        150,
        StatusPanel1->fontMetrics().horizontalAdvance(QStringLiteral("Показано строк: 15000 из 15000")) + 8));
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1);

    setMinimumSize(680, 510);
    resize(728, 539 + menuBar()->sizeHint().height());
    if (const QScreen *s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TLogViewerForm::FormCreate(const QStringList &Arguments) {
    TopPanel->setFixedHeight(PanelClosed);
    LabReadyK->setVisible(false);
    ButOpenPan->setToolTip(WithLineFeeds(ButOpenPanHint()));
    // Index 1 is the journal to open; any further argument is ignored.
    const QString arg = Arguments.size() > 1 ? Arguments.at(1) : QString();
    // Made absolute and cleaned so the folder taken from it below is a full path.
    FCore.LogFileName = arg.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(arg).absoluteFilePath());
    // Without a file, the program's own folder is where the open dialog starts.
    FCore.LogDir = FCore.LogFileName.isEmpty() ? QCoreApplication::applicationDirPath()
                                               : QFileInfo(FCore.LogFileName).absolutePath();
    FOpenDialogDir = FCore.LogDir;
    // A file named on the command line is loaded at once.
    if (!FCore.LogFileName.isEmpty()) LoadFile(FCore.LogFileName);
}

bool TLogViewerForm::LoadFile(const QString &FileName) {
    const bool ok = FCore.LoadJournal(FileName);
    // A close asked for during the load was ignored by closeEvent and is carried out now that the
    // load has returned.
    if (CloseAfterLoad) {
        CloseAfterLoad = false;
        close();
    }
    return ok;
}

void TLogViewerForm::OpenClick() {
    // The controls are disabled only when the load first lets events run, so an earlier click is
    // turned away here.
    if (FCore.Loading()) return;
    StatusPanel0->clear();
    QString path;
    if (!Dialogs.OpenFileDlg({OpenDialogFilter, OpenDialogTitle, FOpenDialogDir}, path)) return;
    StatusPanel0->setText(QStringLiteral("Открыт файл: ") + QFileInfo(path).fileName());
    FCore.LogFileName = path;
    // A file that could not be opened is not named as the open one.
    if (!LoadFile(path)) StatusPanel0->clear();
    // The next dialog starts in this file's folder, even when the load failed.
    FOpenDialogDir = QFileInfo(FCore.LogFileName).absolutePath();
}

void TLogViewerForm::ButOpenPanClick() {
    // The height tells the state: a closed panel opens and shows the coefficient label, an open
    // one closes and hides it.
    const bool open = TopPanel->height() == PanelClosed;
    TopPanel->setFixedHeight(open ? PanelOpened : PanelClosed);
    LabReadyK->setVisible(open);
}

void TLogViewerForm::ExitMenuClick() {
    close();
}

void TLogViewerForm::cbStartTimeChange() {
    FCore.cbStartTimeChange();
}

void TLogViewerForm::closeEvent(QCloseEvent *Event) {
    // The loader is still on the stack: it stops at its next line and the window closes then.
    if (FCore.Loading()) {
        // The progress methods return false from now on, so the load stops, and LoadFile closes
        // the window after it returns.
        CloseAfterLoad = true;
        Event->ignore();
        return;
    }
    QMainWindow::closeEvent(Event);
}

void TLogViewerForm::StringGridDrawCell(QPainter &Canvas, int ACol, int ARow, const QRect &Rect) {
    // Odd rows are white; even rows, the header row 0 among them, take the button colour.
    Canvas.fillRect(Rect, ARow % 2 ? QColor(Qt::white) : ButtonFace());
    Canvas.setPen(QColor(Qt::black));
    // The grid's font, the same one ContentWidths measures with, so measured widths fit the drawn
    // text.
    Canvas.setFont(StringGrid->font());
    // Text is left and top aligned on one line; the core supplies it for both header and records.
    Canvas.drawText(Rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FCore.Cell(ACol, ARow));
}

TCellWidths &TLogViewerForm::CellWidths(const QFont &Font) {
    // The widths hold for one font and one locale (the date texts); the storage they are found by
    // holds for one set of records.
    const QString key = Font.key() + u'|' + QLocale().name();
    // A new font or locale gets a fresh cache; generation -1 makes the check below call NewRecords
    // and take the current generation.
    if (!Widths || WidthsFont != key) {
        Widths = std::make_unique<TCellWidths>(Font);
        WidthsFont = key;
        WidthsGeneration = -1;
    }
    // A new generation means other records, whose texts may now sit in storage the cache has
    // already seen.
    if (WidthsGeneration != FCore.Generation()) {
        Widths->NewRecords();
        WidthsGeneration = FCore.Generation();
    }
    return *Widths;
}

std::vector<int> TLogViewerForm::ContentWidths(const QFont &Font, int Extra) {
    TCellWidths &widths = CellWidths(Font);
    const std::vector<int> &rows = FCore.Grid().Rows;
    const std::vector<MsgLine> &lines = FCore.MsgLines();
    // Every column starts at Extra, which AutoSizeColumns adds again: with Extra 6, a column whose
    // widest text is 50 pixels gets 56, and one with only texts narrower than 6 gets 12.
    std::vector<int> w(size_t(qMax(0, FCore.Grid().ColCount)), Extra);
    const auto widen = [&w](size_t c, int v) {
        if (c < w.size() && v > w[c]) w[c] = v;
    };
    // The records' cells in one pass over the rows, for all columns at once.
    const int anyTime = widths.AnyTime();
    TDateTimeMs lastDate = 0;
    bool dated = false, timed = false;
    for (size_t r = 0; r < rows.size(); ++r) {
        const int i = rows[r];
        // A row that names no message line takes every column's width from the core's cell text.
        if (i < 0 || size_t(i) >= lines.size()) {
            for (size_t c = 0; c < w.size(); ++c)
                widen(c, widths.Text(FCore.Cell(int(c), int(r) + 1)));
            continue;
        }
        const MsgLine &m = lines[size_t(i)];
        // Neighbouring records nearly always share their date.
        if (!dated || m.date != lastDate) {
            // The day's text is built by the core only when the cache has not met that day.
            widen(0, widths.Day(DayOf(m.date), [&] { return FCore.Cell(0, int(r) + 1); }));
            lastDate = m.date;
            dated = true;
        }
        // Times are measured one by one only when the font gives them different widths; otherwise
        // the one width is applied after the loop.
        if (anyTime < 0) widen(1, widths.Time(m.time));
        // Marks that a record was seen, so an empty grid leaves the time column at Extra.
        timed = true;
        // Board, channel and message widths come straight from the record's texts, without
        // building the cell text.
        widen(2, widths.Text(m.brd));
        widen(3, widths.Text(m.sch));
        widen(4, widths.Text(m.msg));
        // Columns after the message, if any, use the core's cell text.
        for (size_t c = 5; c < w.size(); ++c)
            widen(c, widths.Text(FCore.Cell(int(c), int(r) + 1)));
    }
    if (timed && anyTime >= 0) widen(1, anyTime);
    return w;
}

void TLogViewerForm::AutoSizeColumn(QTableView &Grid, int ACol, int Extra) {
    const std::vector<int> w = ContentWidths(Grid.font(), Extra);
    // All columns are measured even for one; a column index outside the grid changes nothing.
    if (ACol >= 0 && size_t(ACol) < w.size()) Grid.setColumnWidth(ACol, Extra + w[size_t(ACol)]);
}

// Paired with GridChanged around a change of the core's rows, so the view lets go of its rows
// before they change.
void TLogViewerForm::GridAboutToChange() {
    Model->BeginReset();
}

void TLogViewerForm::GridChanged() {
    Model->EndReset();
}

void TLogViewerForm::AutoSizeColumns(int Extra) {
    // AutoSizeColumn for every column, measured in one pass.
    const std::vector<int> w = ContentWidths(StringGrid->font(), Extra);
    for (size_t c = 0; c < w.size(); ++c)
        StringGrid->setColumnWidth(int(c), Extra + w[c]);
}

void TLogViewerForm::SetStatusText(int Panel, const QString &Text) {
    (Panel == 0 ? StatusPanel0 : StatusPanel1)->setText(Text);
}

void TLogViewerForm::SetReadyText(const QString &Text) {
    LabReadyK->setText(WithLineFeeds(Text));
    LabReadyK->adjustSize();
}

void TLogViewerForm::SetFilterLists(const QStringList &Boards, const QStringList &Channels,
                                    const QStringList &Messages) {
    for (const auto &[combo, items] :
         {std::pair{cbBRD, &Boards}, std::pair{cbCh, &Channels}, std::pair{cbMsg, &Messages}}) {
        combo->SetItems(*items);
        combo->SetItemIndex(0);
    }
}

void TLogViewerForm::SetRange(const QDate &StartDate, const QTime &StartTime, const QDate &EndDate,
                              const QTime &EndTime) {
    // Blocked so the four settings do not run the filter four times, three of them on a half-set
    // range.
    const QSignalBlocker a(cbStartDate), b(cbStartTime), c(cbEndDate), d(cbEndTime);
    cbStartDate->setDate(StartDate);
    cbStartTime->setTime(StartTime);
    cbEndDate->setDate(EndDate);
    cbEndTime->setTime(EndTime);
}

TFilterValues TLogViewerForm::Filters() const {
    TFilterValues f;
    f.StartDate = cbStartDate->date();
    f.StartTime = cbStartTime->time();
    f.EndDate = cbEndDate->date();
    f.EndTime = cbEndTime->time();
    // The message combo passes its typed text as well as its index; the board and channel ones
    // pass only the selected item.
    f.MsgText = cbMsg->Text();
    f.MsgIndex = cbMsg->ItemIndex();
    f.ChItem = SelectedItem(*cbCh);
    f.ChIndex = cbCh->ItemIndex();
    f.BrdItem = SelectedItem(*cbBRD);
    f.BrdIndex = cbBRD->ItemIndex();
    return f;
}

void TLogViewerForm::ShowError(const QString &Text) {
    Dialogs.ShowError(Text);
}

void TLogViewerForm::SetLoading(bool On) {
    // The clock starts with the load, so events first run EventsEveryMs into it.
    if (On) SinceEvents.start();
    // The controls wait only where the load lets events run; a load that never does so is over
    // before the operator could reach them, and spares their repaints.
    else if (ControlsWaiting)
        EnableControls(true);
}

void TLogViewerForm::EnableControls(bool On) {
    // Records whether the controls are waiting, so the load's end enables them only when they were
    // disabled.
    ControlsWaiting = !On;
    // The Open action is disabled too, so no second load starts from an event run during this one.
    Open->setEnabled(On);
    for (QWidget *w :
         std::initializer_list<QWidget *>{cbStartDate, cbEndDate, cbStartTime, cbEndTime, cbBRD, cbCh, cbMsg})
        w->setEnabled(On);
}

void TLogViewerForm::LetEventsRun(const QString &Progress) {
    // Disabled before the first event run, so those events cannot change the filters or start a
    // load midway.
    if (!ControlsWaiting) EnableControls(false);
    StatusPanel1->setText(Progress);
    QCoreApplication::processEvents();
    // Timed from the end of the event run, so the run's own time does not count toward the next.
    SinceEvents.start();
}

bool TLogViewerForm::ReadProgress(qint64 Done, qint64 Total) {
    if (SinceEvents.elapsed() >= EventsEveryMs) LetEventsRun(ReadProgressText(Done, Total));
    // False once a close is pending, telling the caller to stop.
    return !CloseAfterLoad;
}

bool TLogViewerForm::LoadProgress(int Line, int Count) {
    // The last line's progress is not painted: the grid and the counts replace it at once.
    if ((Line == 1 || Line % LinesPerClockLook == 0) && Line < Count &&
        SinceEvents.elapsed() >= EventsEveryMs)
        LetEventsRun(ProgressText(Line, Count));
    return !CloseAfterLoad;
}
