// uFRW: the flash read and write dialog of the termination boards. It shows the job of the flash
// engine (uFRWEngine in the core) while it runs: its status line, its progress and, in debug mode,
// its log; the engine's timer paces the requests, and the job ends with the dialog.
#pragma once

#include "controls/FormFront.h"
#include "controls/FormOpening.h"
#include "controls/Gauge.h"
#include "controls/Memo.h"
#include "controls/TextControls.h"
#include "uFRWEngine.h"

#include <QDialog>

class TFRW : public TInFront<QDialog>, public IFrwView {
    Q_OBJECT
public:
    TFRW(QWidget *Parent, TFlashEngine &Engine);
    ~TFRW() override;

    void FormShow();
    void FormClose();
    void ButCloseClick(QObject *Sender);
    void ButCloseMouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                           int Y);
    void ButCloseMouseUp(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

    // IFrwView
    void FrwStatus(const QString &Text) override;
    void FrwProgress(int Percent, const QString &Text) override;
    void FrwMemo(const QString &Line) override;
    void FrwClose() override;

    TLabel *LabStatus = nullptr;
    TGauge *Progress = nullptr;
    TLabel *LabProgress = nullptr;
    TButton *ButClose = nullptr;
    TMemo *Memo1 = nullptr;

    void done(int Result) override;

protected:
    void showEvent(QShowEvent *E) override;
    void hideEvent(QHideEvent *E) override;

private:
    void SetHeight(int H);
    TFlashEngine &Engine;
    // The button is held down by the press that stopped the job: its release is no click.
    bool StopPress = false;
    TFormOpening Opening;
};
