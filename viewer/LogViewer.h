// LogViewer: the window of the log viewer. It only fills its controls from the records of
// TLogViewer and hands the values of its filter controls back; loading and filtering live there.
#pragma once

#include "Dialogs.h"
#include "GridModel.h"
#include "LogViewerCore.h"
#include "controls/TextControls.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <memory>
#include <vector>

class QAction;
class TCellWidths;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPainter;
class QTableView;
class QTimeEdit;
class QToolButton;

inline constexpr const char16_t *ApplicationTitle = u"Log_Viewer";

// The grid's rows as the core holds them; every cell is the core's text.
class TJournalModel : public TGridModel {
    Q_OBJECT
public:
    explicit TJournalModel(const TLogViewer &core, QObject *parent = nullptr)
        : TGridModel(parent), Core(core) {}
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }

protected:
    int GridRowCount() const override { return Core.Grid().RowCount(); }
    int GridColCount() const override { return Core.Grid().ColCount; }
    QString GridCell(int Col, int Row) const override { return Core.Cell(Col, Row); }

private:
    const TLogViewer &Core;
};

class TLogViewerForm : public QMainWindow, public ILogViewerView {
    Q_OBJECT
public:
    TLogViewerForm(IDialogs &Dialogs, const TClock &Clock, QWidget *Parent = nullptr);
    ~TLogViewerForm() override;

    // Arguments as the program got them (the program's path first).
    void FormCreate(const QStringList &Arguments);
    void OpenClick();
    void ButOpenPanClick();
    void ExitMenuClick();
    void cbStartTimeChange();
    void StringGridDrawCell(QPainter &Canvas, int ACol, int ARow, const QRect &Rect);
    void AutoSizeColumn(QTableView &Grid, int ACol, int Extra);

    TLogViewer &Core() { return FCore; }
    const TLogViewer &Core() const { return FCore; }
    QString OpenDialogDir() const { return FOpenDialogDir; }

    QAction *Open = nullptr;
    QAction *ExitMenu = nullptr;
    QWidget *TopPanel = nullptr;
    QGroupBox *TimeBox = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QDateEdit *cbStartDate = nullptr;
    QDateEdit *cbEndDate = nullptr;
    QTimeEdit *cbStartTime = nullptr;
    QTimeEdit *cbEndTime = nullptr;
    QToolButton *ButOpenPan = nullptr;
    QLabel *LabReadyK = nullptr;
    QGroupBox *FilterBoxParam = nullptr;
    QLabel *Label11 = nullptr;
    TComboBox *cbBRD = nullptr;
    QLabel *Label7 = nullptr;
    TComboBox *cbCh = nullptr;
    QLabel *Label5 = nullptr;
    TComboBox *cbMsg = nullptr;
    QTableView *StringGrid = nullptr;
    QLabel *StatusPanel0 = nullptr;
    QLabel *StatusPanel1 = nullptr;

    // ILogViewerView
    void GridAboutToChange() override;
    void GridChanged() override;
    void AutoSizeColumns(int Extra) override;
    void SetStatusText(int Panel, const QString &Text) override;
    void SetReadyText(const QString &Text) override;
    void SetFilterLists(const QStringList &Boards, const QStringList &Channels,
                        const QStringList &Messages) override;
    void SetRange(const QDate &StartDate, const QTime &StartTime, const QDate &EndDate,
                  const QTime &EndTime) override;
    TFilterValues Filters() const override;
    void ShowError(const QString &Text) override;
    void SetLoading(bool On) override;
    bool ReadProgress(qint64 Done, qint64 Total) override;
    bool LoadProgress(int Line, int Count) override;
    // Pending events run during a load at most every Ms milliseconds (0: at every look at the clock).
    void SetEventsInterval(int Ms) { EventsEveryMs = Ms; }

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    void BuildWindow();
    // LoadJournal, then the close that was asked for while it ran.
    bool LoadFile(const QString &FileName);
    TCellWidths &CellWidths(const QFont &Font);
    // Per column, the larger of Extra and the widest text of its record cells.
    std::vector<int> ContentWidths(const QFont &Font, int Extra);
    void EnableControls(bool On);
    // Shows the progress of a load and lets pending events run, with the controls waiting.
    void LetEventsRun(const QString &Progress);

    IDialogs &Dialogs;
    TLogViewer FCore;
    TJournalModel *Model = nullptr;
    QString FOpenDialogDir;
    QElapsedTimer SinceEvents;
    int EventsEveryMs;
    bool CloseAfterLoad = false;
    bool ControlsWaiting = false;

    // Pixel widths of the record cells in the grid's font and the locale of its dates.
    std::unique_ptr<TCellWidths> Widths;
    int WidthsGeneration = -1;
    QString WidthsFont;
};

// The hint of ButOpenPan, with CR line breaks as the system writes it.
QString ButOpenPanHint();
