#include "LogViewer.h"
#include "QtDialogs.h"
#include "test_locale.h"
#include "uAnsi.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &S, std::ostream *Os) {
    *Os << '"' << S.toStdString() << '"';
}

namespace {
// Records the open dialogs (title, folder and the filter as the desktop's dialog shows them) and
// answers them with Answer, or cancels when that is empty; the error boxes are in Errors.
class TViewerDialogs : public TScriptedDialogs {
public:
    bool OpenFileDlg(const TFileDlg &Dlg, QString &FileName) override {
        Asked << QStringList{Dlg.Title, FileDlgStart(Dlg, FileName), QtFileFilter(Dlg.Filter)};
        if (Answer.isEmpty()) return false;
        FileName = Answer;
        return true;
    }
    QList<QStringList> Asked;
    QString Answer;
};

const TFixedClock &Clock() {
    static const TFixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
    return clock;
}

const QString Sample = QStringLiteral(VIEWER_SAMPLE);

// Types a text key by key as the operator would (QTest's key clicks know only ASCII).
void Type(QWidget *Target, const QString &Text) {
    for (const QChar c : Text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(Target, &press);
        QApplication::sendEvent(Target, &release);
    }
}

struct Window {
    TViewerDialogs Dialogs;
    TLogViewerForm Form{Dialogs, Clock()};
    int Rows() const { return Form.StringGrid->model()->rowCount(); }
    int Cols() const { return Form.StringGrid->model()->columnCount(); }
};
} // namespace

TEST(ViewerWindow, StartsWithoutAnArgument) {
    Window w;
    w.Form.FormCreate({"VemrakLogViewer"});
    EXPECT_EQ(w.Form.windowTitle(), "Vemrak Log Viewer 1.3");
    // Two rows (the header and one empty row) of six columns.
    EXPECT_EQ(w.Rows(), 1);
    EXPECT_EQ(w.Cols(), 6);
    EXPECT_EQ(w.Form.StringGrid->columnWidth(5), 108);
    EXPECT_TRUE(w.Form.Core().LogFileName.isEmpty());
    EXPECT_EQ(w.Form.OpenDialogDir(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(w.Form.cbCh->count(), 4);
    EXPECT_EQ(w.Form.cbCh->Text(), QString::fromUtf8("Все"));
    EXPECT_EQ(w.Form.cbCh->ItemIndex(), 0);
    EXPECT_EQ(w.Form.cbMsg->Text(), QString::fromUtf8("Все платы/порты"));
    EXPECT_EQ(w.Form.cbMsg->ItemIndex(), -1);
    EXPECT_EQ(w.Form.cbBRD->count(), 0);
    EXPECT_EQ(w.Form.TopPanel->height(), 100);
    EXPECT_EQ(
        w.Form.ButOpenPan->toolTip(),
        QString::fromUtf8(
            "Коэффициент неготовности - время неготовности,\nделённое на время наболюдения.\n"
            "Время неготовности - количество сообщений\n\"канал неактивирован\" умноженное на 33 секунды"));
    w.Form.OpenClick();
    ASSERT_EQ(w.Dialogs.Asked.size(), 1);
    EXPECT_EQ(w.Dialogs.Asked[0],
              QStringList({QString::fromUtf8("Открыть журнал"), QCoreApplication::applicationDirPath(),
                           QString::fromUtf8("Журнал ZK71 (*.log);;* (*)")}));
}

TEST(ViewerWindow, RelativeArgumentIsMadeAbsolute) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    ASSERT_TRUE(QFile::copy(Sample, dir.filePath("sub/j.log")));
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    Window w;
    w.Form.FormCreate({"VemrakLogViewer", "sub/../sub/j.log"});
    QDir::setCurrent(saved);
    const QString abs = QDir(dir.path()).canonicalPath() + "/sub/j.log";
    EXPECT_EQ(QFileInfo(w.Form.Core().LogFileName).canonicalFilePath(), abs);
    EXPECT_TRUE(QFileInfo(w.Form.Core().LogFileName).isAbsolute());
    EXPECT_FALSE(w.Form.Core().LogFileName.contains(".."));
    EXPECT_EQ(w.Form.Core().MsgLines().size(), 62U);
    EXPECT_EQ(w.Cols(), 5);
    w.Form.OpenClick();
    ASSERT_EQ(w.Dialogs.Asked.size(), 1);
    EXPECT_EQ(QDir(w.Dialogs.Asked[0][1]).canonicalPath(), QDir(dir.path()).canonicalPath() + "/sub");
}

TEST(ViewerWindow, PanelOpensAndClosesWithTheReadinessText) {
    Window w;
    w.Form.FormCreate({"VemrakLogViewer"});
    const struct {
        int height;
        bool ready;
    } steps[] = {{160, true}, {100, false}, {160, true}};
    for (const auto &s : steps) {
        QTest::mouseClick(w.Form.ButOpenPan, Qt::LeftButton);
        EXPECT_EQ(w.Form.TopPanel->height(), s.height);
        EXPECT_EQ(!w.Form.LabReadyK->isHidden(), s.ready);
    }
}

TEST(ViewerWindow, OperatorsFilterChangesRebuildTheGrid) {
    Window w;
    w.Form.FormCreate({"VemrakLogViewer", Sample});
    w.Form.show();
    ASSERT_EQ(w.Rows(), 62);
    EXPECT_EQ(w.Form.cbBRD->Text(), QString::fromUtf8("Все"));
    EXPECT_EQ(w.Form.cbMsg->itemText(1), QString::fromUtf8("Активация/деактивация"));

    // An item chosen with the keyboard.
    w.Form.cbCh->setFocus();
    QTest::keyClick(w.Form.cbCh, Qt::Key_Down);
    EXPECT_EQ(w.Form.cbCh->ItemIndex(), 1);
    const int channel1 = w.Rows();
    EXPECT_LT(channel1, 62);
    for (int r = 1; r <= channel1; ++r)
        EXPECT_EQ(w.Form.Core().Cell(3, r), QString::fromUtf8("Канал 1"));
    QTest::keyClick(w.Form.cbCh, Qt::Key_Up);
    EXPECT_EQ(w.Rows(), 62);

    // Typed texts: the message filter tests the text, the board filter needs an item.
    struct Case {
        TComboBox *combo;
        const char *typed;
        int index;
        int rows;
    } cases[] = {
        {w.Form.cbMsg, "Плата вкл", -1, 4}, {w.Form.cbMsg, "Все", 0, 62}, {w.Form.cbBRD, "ZK7", -1, 0},
        {w.Form.cbBRD, "VT53 (к.1)", 2, 2}, {w.Form.cbBRD, "Все", 0, 62},
    };
    for (const auto &c : cases) {
        c.combo->lineEdit()->clear();
        Type(c.combo->lineEdit(), QString::fromUtf8(c.typed));
        EXPECT_EQ(c.combo->Text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(c.combo->ItemIndex(), c.index) << c.typed;
        EXPECT_EQ(w.Rows(), c.rows) << c.typed;
    }
    EXPECT_EQ(w.Form.StatusPanel1->text(), QString::fromUtf8("Показано строк: 62 из 62"));

    // The end picker: only the first day.
    w.Form.cbEndDate->setDate(QDate(2024, 3, 12));
    EXPECT_EQ(w.Form.Core().TimeTo, DateTimeMs(QDate(2024, 3, 12), QTime(23, 59, 59)));
    EXPECT_EQ(w.Rows(), 50);
}

TEST(ViewerWindow, ColumnsTakeTheWidthOfTheirTexts) {
    // More distinct boards and messages than the widths measured are remembered by, repeated and
    // not, and every time of day; then other records, then texts as long as the first ones but of
    // other widths (where the first ones lay in memory), then a larger font.
    QTemporaryDir dir;
    const auto write = [&dir](const QString &Name, QChar Fill) {
        QByteArray bytes;
        for (int i = 0; i < 3000; ++i) {
            const int s = i * 28 % 86400;
            bytes += ToAnsi(QStringLiteral("%1.03.2024\t%2:%3:%4\tB%5\t%6\tСообщение %7\t\r\n")
                                .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                .arg(s / 3600, 2, 10, QLatin1Char('0'))
                                .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                                .arg(s % 60, 2, 10, QLatin1Char('0'))
                                .arg(QString(i % 7, Fill) + QString::number(i % 500))
                                .arg(i % 2 ? QStringLiteral("Канал %1").arg(i % 3 + 1) : QStringLiteral("-"))
                                .arg(QString(i % 5, Fill) + QString::number(i % 3 ? i % 700 : i)));
        }
        const QString path = dir.filePath(Name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    const QString wide = write("wide.log", u'W'), narrow = write("narrow.log", u'i');
    Window w;
    const auto check = [&w](const char *Step) {
        const QFontMetrics fm(w.Form.StringGrid->font());
        for (int c = 0; c < 5; ++c) {
            int widest = 20;
            for (int r = 1; r <= w.Rows(); ++r)
                widest = qMax(widest, fm.horizontalAdvance(w.Form.Core().Cell(c, r)));
            EXPECT_EQ(w.Form.StringGrid->columnWidth(c), 20 + widest) << Step << ' ' << c;
        }
    };
    w.Form.FormCreate({"VemrakLogViewer", wide});
    ASSERT_EQ(w.Rows(), 3000);
    check("wide");
    for (const QString &path : {Sample, narrow, wide}) {
        w.Dialogs.Answer = path;
        w.Form.OpenClick();
        check(qPrintable(path));
    }
    ASSERT_EQ(w.Rows(), 3000);
    QFont larger = w.Form.StringGrid->font();
    larger.setPointSize(larger.pointSize() + 5);
    w.Form.StringGrid->setFont(larger);
    w.Form.cbStartTimeChange();
    check("larger font");
    // No rows: every column is 40 wide, the header is not measured.
    w.Form.cbBRD->lineEdit()->clear();
    Type(w.Form.cbBRD->lineEdit(), "none");
    ASSERT_EQ(w.Rows(), 0);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(w.Form.StringGrid->columnWidth(c), 40) << c;
}

TEST(ViewerWindow, RowsAreDrawnInTheirColours) {
    Window w;
    w.Form.FormCreate({"VemrakLogViewer", Sample});
    w.Form.show();
    w.Form.StringGrid->selectRow(1);
    const QImage grid = w.Form.StringGrid->viewport()->grab().toImage();
    const QImage header = w.Form.StringGrid->horizontalHeader()->grab().toImage();
    const QColor face = QApplication::palette().color(QPalette::Button);
    // A point of the time column right of its text: every text ends 20 pixels before the cell does.
    const int x = w.Form.StringGrid->columnViewportPosition(1) + w.Form.StringGrid->columnWidth(1) - 8;
    const struct {
        int row;
        QColor want;
    } rows[] = {{0, Qt::white}, {1, face}, {2, Qt::white}, {3, face}};
    for (const auto &r : rows)
        EXPECT_EQ(grid.pixelColor(x, w.Form.StringGrid->rowViewportPosition(r.row) + 9), r.want) << r.row;
    EXPECT_EQ(header.pixelColor(x, 9), face);
    // The text is black, drawn from the top-left corner of the cell.
    bool black = false;
    for (int px = 0; px < 30 && !black; ++px)
        for (int py = 0; py < 19 && !black; ++py)
            black = header.pixelColor(px, py) == QColor(Qt::black);
    EXPECT_TRUE(black);
}

TEST(ViewerWindow, AFileThatCannotBeOpenedKeepsTheViewerUsable) {
    QTemporaryDir dir;
    Window w;
    w.Form.FormCreate({"VemrakLogViewer", Sample});
    w.Dialogs.Answer = dir.filePath("missing.log");
    w.Form.OpenClick();
    ASSERT_EQ(w.Dialogs.Errors.size(), 1);
    EXPECT_TRUE(w.Dialogs.Errors[0].contains(QString::fromUtf8("Файл не найден.")));
    EXPECT_EQ(w.Rows(), 62);
    EXPECT_TRUE(w.Form.StatusPanel0->text().isEmpty());
    EXPECT_TRUE(w.Form.Open->isEnabled());
    EXPECT_TRUE(w.Form.cbMsg->isEnabled());
    // The next open still works, and names its file.
    w.Dialogs.Answer = Sample;
    w.Form.OpenClick();
    EXPECT_EQ(w.Form.StatusPanel0->text(), QString::fromUtf8("Открыт файл: journal.log"));
    EXPECT_EQ(w.Rows(), 62);
    // Cancel leaves everything but the file name.
    w.Dialogs.Answer.clear();
    w.Form.OpenClick();
    EXPECT_TRUE(w.Form.StatusPanel0->text().isEmpty());
    EXPECT_EQ(w.Rows(), 62);
}

TEST(ViewerWindow, ALoadShowsItsProgressWhileControlsWaitAndACloseStopsIt) {
    // A first line of 100000 bytes: the read shows its progress long before the first line ends.
    QTemporaryDir dir;
    QFile sample(Sample);
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QString path = dir.filePath("long.log");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100000, 'x') + "\r\n" + sample.readAll());
    }
    Window w;
    w.Form.show();
    w.Form.FormCreate({"VemrakLogViewer"});
    // Events run at every look at the clock, and the file comes in blocks of 10000 bytes.
    w.Form.SetEventsInterval(0);
    w.Form.Core().SetReadBlockSize(10000);
    QStringList seen;
    bool controlsWaited = true;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &w.Form, [&] {
        const QString text = w.Form.StatusPanel1->text();
        if (seen.isEmpty() || seen.back() != text) seen << text;
        controlsWaited = controlsWaited && !w.Form.Open->isEnabled() && !w.Form.cbStartDate->isEnabled() &&
                         !w.Form.cbBRD->isEnabled();
        if (text.startsWith(QString::fromUtf8("Записей: "))) w.Form.ExitMenuClick();
    });
    watch.start(0);
    w.Dialogs.Answer = path;
    w.Form.OpenClick();
    watch.stop();
    ASSERT_GE(seen.size(), 3);
    EXPECT_EQ(seen.front(), QString::fromUtf8("Чтение файла: 9%"));
    EXPECT_EQ(seen[seen.size() - 2], QString::fromUtf8("Чтение файла: 100%"));
    EXPECT_EQ(seen.back(), QString::fromUtf8("Записей: 1/63"));
    EXPECT_TRUE(controlsWaited);
    // The close stopped the load before its records replaced the old ones, then closed the window.
    EXPECT_TRUE(w.Form.Core().MsgLines().empty());
    EXPECT_FALSE(w.Form.isVisible());
    EXPECT_FALSE(w.Form.Core().Loading());
    EXPECT_TRUE(w.Form.Open->isEnabled());
}

TEST(ViewerWindow, RendersASampleJournal) {
    ScopedLocale ru(ScopedLocale::Comma());
    Window w;
    w.Form.FormCreate({"VemrakLogViewer", Sample});
    w.Form.ButOpenPanClick();
    w.Form.show();
    const QImage image = w.Form.grab().toImage();
    EXPECT_EQ(w.Form.Core().Cell(0, 1), QString::fromUtf8("12.03.2024"));
    EXPECT_TRUE(
        w.Form.LabReadyK->text().startsWith(QString::fromUtf8("Коэффициент неготовности:\nКанал 1: ")));
    // Beside the test program, for a look at it.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("viewer_window.png");
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}
