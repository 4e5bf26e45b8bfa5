#include "uFRW.h"

#include "controls/FormBuild.h"
#include "controls/FormFront.h"

#include <QFontDatabase>
#include <QScreen>

using namespace FormBuild;

namespace {
constexpr int FrwWidth = 420;
// The height without the log, below which a small screen does not cut the dialog.
constexpr int FrwSmallest = 200;
} // namespace

TFRW::TFRW(QWidget *Parent, TFlashEngine &engine) : TInFront(Parent), Engine(engine) {
    setObjectName(QStringLiteral("FRW"));
    setWindowTitle(QStringLiteral("R/W"));
    setModal(true);
    LabStatus = Lab(this, "LabStatus", 12, 10, QString());
    Progress = Make<TGauge>(this, "Progress", 12, 34, FrwWidth - 24, 24);
    LabProgress = Lab(this, "LabProgress", 12, 66, QString());
    ButClose = Make<TButton>(this, "ButClose", FrwWidth - 100, 130, 88, 28);
    ButClose->SetCaption(QStringLiteral("Закрыть"));
    ButClose->OnClick = Bind(this, &TFRW::ButCloseClick);
    ButClose->OnMouseDown = Bind(this, &TFRW::ButCloseMouseDown);
    ButClose->OnMouseUp = Bind(this, &TFRW::ButCloseMouseUp);
    Memo1 = Make<TMemo>(this, "Memo1", 12, 166, FrwWidth - 24, 300);
    Memo1->SetMaxLines(20000);
    TFont mono{QFontDatabase::systemFont(QFontDatabase::FixedFont), Qt::black};
    Memo1->SetFont(mono);
    Memo1->SetVisible(false);
    SetHeight(FrwSmallest);
    Engine.SetView(this);
}

TFRW::~TFRW() {
    Engine.SetView(nullptr);
}

void TFRW::SetHeight(int H) {
    // A fixed border: the operator does not resize it, the job does. It stays within the free
    // area of its screen, frame and all: cut to the area's height and moved up as far as it grew.
    QRect area;
    if (const QScreen *s = screen()) area = s->availableGeometry();
    const QRect frame = frameGeometry();
    const int border = frame.height() - height();
    if (!area.isEmpty()) H = qMin(H, qMax(FrwSmallest, area.height() - border));
    setFixedSize(FrwWidth, H);
    Memo1->SetHeight(qMax(0, H - Memo1->Top() - 12));
    if (!isVisible()) return;
    const QRect fit = FitInArea(QRect(frame.topLeft(), QSize(frame.width(), H + border)), area);
    if (fit.topLeft() == frame.topLeft()) return;
    move(fit.topLeft());
    // Not a place of its own: the next opening is centred over its parent again.
    setAttribute(Qt::WA_Moved, false);
}

void TFRW::showEvent(QShowEvent *E) {
    QDialog::showEvent(E);
    // Only the show that opens the dialog starts the job.
    if (Opening.Opens(E)) FormShow();
}

void TFRW::hideEvent(QHideEvent *E) {
    Opening.Closes(E);
    QDialog::hideEvent(E);
}

void TFRW::done(int Result) {
    FormClose();
    QDialog::done(Result);
}

void TFRW::FormShow() {
    Memo1->Clear();
    const TFrwShowView v = Engine.FrwStart();
    setWindowTitle(v.Caption);
    Memo1->SetVisible(v.MemoVisible);
    // Qt has centred the dialog over its parent by the height it had, which a stop may have grown.
    const bool centred = !testAttribute(Qt::WA_Moved);
    const int was = height();
    SetHeight(v.Height);
    if (centred && height() != was) CentreOverParent(this);
}

void TFRW::FormClose() {
    Engine.FrwStop();
}

void TFRW::ButCloseClick(QObject *) {
    // The release of the press that stopped the job leaves the log open; the next click closes.
    if (StopPress) return;
    close();
}

void TFRW::ButCloseMouseDown(QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int, int) {
    if (Button != Qt::LeftButton) return;
    StopPress = (Shift & Qt::ShiftModifier) && (Shift & Qt::ControlModifier);
    if (!StopPress) return;
    // The job stops where it is and its log shows.
    Engine.FrwHalt();
    Memo1->SetVisible(true);
    SetHeight(700);
}

void TFRW::ButCloseMouseUp(QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
    // Runs after the button's click, also when the mouse left the button before its release.
    if (Button == Qt::LeftButton) StopPress = false;
}

void TFRW::FrwStatus(const QString &Text) {
    LabStatus->SetCaption(Text);
}

void TFRW::FrwProgress(int Percent, const QString &Text) {
    Progress->SetProgress(Percent);
    LabProgress->SetCaption(Text);
}

void TFRW::FrwMemo(const QString &Line) {
    Memo1->AddLine(Line);
}

void TFRW::FrwClose() {
    // The job ended and debug mode is off.
    if (isVisible()) accept();
}
