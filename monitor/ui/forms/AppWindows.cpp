/*
 * Creates the main window first, then each dialog with the main window as parent and a part of its
 * core, storing each dialog back into the main window's field. Destruction resets them in the
 * reverse order. A separate function colours tool tips and installs an application-wide filter
 * that shows each tool tip for HintHidePause.
 */
#include "AppWindows.h"

#include "ZKLog.h"
#include "uColor.h"

#include <QHelpEvent>
#include <QToolTip>

TAppWindows::TAppWindows(TMonitorPlaces Places, IDialogs &Dlg, const TClock &Clock) {
    // Taken before Places is moved into the main window; after the move Places must not be read.
    const QString help = HelpFileOf(Places.ProgramPath);
    const auto open = Places.OpenDocument;
    Fmain = std::make_unique<TFmain>(std::move(Places), Dlg, Clock);
    FRW = std::make_unique<TFRW>(Fmain.get(), Fmain->Core.VT().Frw());
    Fmain->FRW = FRW.get();
    FVT = std::make_unique<TFVT>(*Fmain, *FRW);
    Fmain->FVT = FVT.get();
    FrwZK = std::make_unique<TFrwZK>(Fmain.get(), Fmain->Core.FwZK());
    Fmain->FrwZK = FrwZK.get();
    FAbout = std::make_unique<TFAbout>(Fmain.get(), Dlg, help, open);
    Fmain->FAbout = FAbout.get();
    FZKlog = std::make_unique<TFZKlog>(Fmain.get(), Fmain->Core.ZKJournal().Reader());
    Fmain->FZKlog = FZKlog.get();
    // The callback captures this, so it runs InitMainForm through Fmain as held at the time of the
    // call.
    FLog = std::make_unique<TFLog>(Fmain.get(), [this] { Fmain->InitMainForm(); });
}

TAppWindows::~TAppWindows() {
    // The dialogs are the main window's children in Qt: they go first, each by its owner here.
    FLog.reset();
    FZKlog.reset();
    FAbout.reset();
    FrwZK.reset();
    FVT.reset();
    FRW.reset();
    Fmain.reset();
}

namespace {
// Shows every tool tip for HintHidePause.
class THintTimer : public QObject {
public:
    explicit THintTimer(QObject *Parent) : QObject(Parent) {}

protected:
    bool eventFilter(QObject *O, QEvent *E) override {
        if (E->type() != QEvent::ToolTip) return false;
        auto *w = qobject_cast<QWidget *>(O);
        // Returning false leaves widgets without a tip to Qt's own handling.
        if (!w || w->toolTip().isEmpty()) return false;
        const auto *h = static_cast<QHelpEvent *>(E);
        QToolTip::showText(h->globalPos(), w->toolTip(), w, QRect(), HintHidePause);
        return true;
    }
};
} // namespace

void ApplyHintSettings(QApplication &App) {
    QPalette pal = QToolTip::palette();
    pal.setColor(QPalette::ToolTipBase, BgrColor(HintColor));
    pal.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(pal);
    // The filter's parent is App, which owns and deletes it.
    App.installEventFilter(new THintTimer(&App));
}
