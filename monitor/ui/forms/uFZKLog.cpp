/*
 * Builds the journal read dialog with a fixed size and a background colour of its own, and
 * registers it as the TZKLogReader's view for as long as the dialog exists. The reader pushes
 * progress through ShowProgress and asks to close through CloseDialog. The read starts on the show
 * that opens the dialog, stops on the hide that closes it, and is stopped once more in the
 * destructor.
 */
#include "uFZKLog.h"

#include "controls/FormBuild.h"
#include "controls/FormFront.h"
#include "controls/Gauge.h"
#include "controls/SpeedButton.h"
#include "controls/TextControls.h"
#include "uColor.h"

#include <QHideEvent>

TFZKlog::TFZKlog(QWidget *Parent, TZKLogReader &reader) : TInFront(Parent), Reader(reader) {
    setObjectName(QStringLiteral("FZKlog"));
    setWindowTitle(QStringLiteral("Чтение лога"));
    setFixedSize(282, 144);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, BgrColor(0xD3E7D3));
    setPalette(pal);
    QFont bold = font();
    bold.setBold(true);

    LabProgress = new TLabel(this);
    LabProgress->SetName(QStringLiteral("LabProgress"));
    LabProgress->SetFont(TFont{bold, Qt::black});
    LabProgress->SetBounds(37, 22, 209, 18);
    LabProgress->SetCaption(QString());

    // The gauge: teal on the design's light blue, its percentage in the middle.
    Progress = FormBuild::Make<TGauge>(this, "Progress", 37, 50, 209, 17);
    // The two colours go in as names from BgrColor: %1 for the bar's background, %2 for its filled
    // chunk.
    Progress->setStyleSheet(
        QStringLiteral("QProgressBar { background: %1; border: 1px solid #808080; color: black; }"
                       "QProgressBar::chunk { background: %2; }")
            .arg(BgrColor(0xFACB7C).name(), BgrColor(0x808000).name()));

    ButClose = new TSpeedButton(this);
    ButClose->SetName(QStringLiteral("ButClose"));
    ButClose->SetFont(TFont{bold, BgrColor(0x000080)});
    ButClose->SetCaption(QStringLiteral("Отмена"));
    ButClose->SetBounds(91, 92, 100, 30);
    ButClose->OnClick = FormBuild::Bind(this, &TFZKlog::ButCloseClick);

    Reader.SetView(this);
}

TFZKlog::~TFZKlog() {
    // The read is stopped before the view is cleared, so a dialog destroyed while still open
    // leaves no read running.
    Reader.LogStop();
    Reader.SetView(nullptr);
}

void TFZKlog::FormShow() {
    Reader.LogStart();
}

void TFZKlog::FormClose() {
    Reader.LogStop();
}

void TFZKlog::ButCloseClick(QObject *) {
    close();
}

void TFZKlog::ShowProgress(const TZKLogProgress &P) {
    ButClose->SetCaption(P.CloseCaption);
    LabProgress->SetCaption(P.Label);
    // A negative percent leaves the gauge at the last value it showed, so a step can change the
    // texts alone.
    if (P.Percent >= 0) Progress->SetProgress(P.Percent);
}

// close() hides the dialog, and hideEvent then stops the read.
void TFZKlog::CloseDialog() {
    close();
}

void TFZKlog::showEvent(QShowEvent *E) {
    QDialog::showEvent(E);
    // Only the show that opens the dialog starts the read.
    if (Opening.Opens(E)) FormShow();
}

void TFZKlog::hideEvent(QHideEvent *E) {
    // However the dialog goes (its button, the window's close box, Escape, the read's end).
    if (Opening.Closes(E)) FormClose();
    QDialog::hideEvent(E);
}
