/*
 * Lays out the firmware write dialog and ties it both ways to a TFwZKEngine: the constructor
 * registers the dialog as the engine's view and the destructor clears it. The engine pushes the
 * whole visible state through FwViewChanged and asks to close through FwCloseDialog. The session
 * starts on the show that opens the dialog and stops in done, which QDialog reaches through reject
 * on close() and Escape.
 */
#include "uFRW_ZK.h"

#include "controls/FormBuild.h"
#include "controls/FormFront.h"

using namespace FormBuild;

TFrwZK::TFrwZK(QWidget *Parent, TFwZKEngine &engine) : TInFront(Parent), Engine(engine) {
    setObjectName(QStringLiteral("FrwZK"));
    setWindowTitle(QStringLiteral("Запись программы MCU"));
    setModal(true);
    // A fixed border.
    setFixedSize(400, 150);
    LabProgress = Make<TLabel>(this, "LabProgress", 12, 10, 376, 34);
    LabProgress->SetAutoSize(false);
    LabProgress->SetWordWrap(true);
    Progress = Make<TGauge>(this, "Progress", 12, 50, 376, 22);
    LabTime = Lab(this, "LabTime", 12, 82, QString());
    ButClose = Make<TButton>(this, "ButClose", 300, 112, 88, 28);
    ButClose->SetCaption(QStringLiteral("Отмена"));
    ButClose->OnClick = Bind(this, &TFrwZK::ButCloseClick);
    Engine.SetView(this);
}

TFrwZK::~TFrwZK() {
    Engine.SetView(nullptr);
}

void TFrwZK::showEvent(QShowEvent *E) {
    QDialog::showEvent(E);
    // A restore after minimising would open a second session on the first one's block flags.
    if (Opening.Opens(E)) FormShow();
}

void TFrwZK::hideEvent(QHideEvent *E) {
    Opening.Closes(E);
    QDialog::hideEvent(E);
}

// FwStop runs before the base hides the dialog, so the session ends even when the engine itself
// asked for the close.
void TFrwZK::done(int Result) {
    FormClose();
    QDialog::done(Result);
}

void TFrwZK::FormShow() {
    Engine.FwStart();
}

void TFrwZK::FormClose() {
    Engine.FwStop();
}

void TFrwZK::ButCloseClick(QObject *) {
    close();
}

void TFrwZK::FwViewChanged(const TFwZKView &V) {
    setWindowTitle(V.Caption);
    // The error text breaks its line at its CR.
    QString p = V.LabProgress;
    p.replace(u'\r', u'\n');
    LabProgress->SetCaption(p);
    Progress->SetProgress(V.Progress);
    LabTime->SetCaption(V.LabTime);
    ButClose->SetCaption(V.ButClose);
}

// The engine's own request: close() goes through reject to done, and so back to FwStop.
void TFrwZK::FwCloseDialog() {
    close();
}
