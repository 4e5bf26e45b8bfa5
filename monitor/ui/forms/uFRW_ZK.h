// uFRW_ZK: the modem board firmware write dialog. It shows the session of the firmware write
// engine (uFRW_ZKCore in the core) while it runs: the block in flight and the blocks written, the
// progress, the wait for the board's answer with its repeats, and how the session ended. The
// engine's 50 ms timer paces the session; it starts when the dialog is shown and stops when it
// closes.
#pragma once

#include "controls/FormFront.h"
#include "controls/FormOpening.h"
#include "controls/Gauge.h"
#include "controls/TextControls.h"
#include "uFRW_ZKCore.h"

#include <QDialog>

class TFrwZK : public TInFront<QDialog>, public IFwZKView {
    Q_OBJECT
public:
    TFrwZK(QWidget *Parent, TFwZKEngine &Engine);
    ~TFrwZK() override;

    void FormShow();
    void FormClose();
    void ButCloseClick(QObject *Sender);

    // IFwZKView
    void FwViewChanged(const TFwZKView &View) override;
    void FwCloseDialog() override;

    TLabel *LabProgress = nullptr;
    TGauge *Progress = nullptr;
    TLabel *LabTime = nullptr;
    TButton *ButClose = nullptr;

    void done(int Result) override;

protected:
    void showEvent(QShowEvent *E) override;
    void hideEvent(QHideEvent *E) override;

private:
    TFwZKEngine &Engine;
    TFormOpening Opening;
};
