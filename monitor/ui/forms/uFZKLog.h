// uFZKLog: the modem journal read dialog "Чтение лога". Shown modally from the journal page, it
// reads every row of the journal window; its stepping and its 50 ms timer are the core's
// (TZKLogReader), the dialog shows the progress and closes when the read is done or on "Отмена".
#pragma once

#include "ZKLogReader.h"
#include "controls/FormFront.h"
#include "controls/FormOpening.h"

#include <QDialog>

class TGauge;
class TSpeedButton;
class TLabel;

class TFZKlog : public TInFront<QDialog>, public IZKLogDialogView {
    Q_OBJECT
public:
    TFZKlog(QWidget *Parent, TZKLogReader &Reader);
    ~TFZKlog() override;

    void FormShow();
    void FormClose();
    void ButCloseClick(QObject *Sender);

    // ---- IZKLogDialogView
    void ShowProgress(const TZKLogProgress &P) override;
    void CloseDialog() override;

    TSpeedButton *ButClose = nullptr;
    TLabel *LabProgress = nullptr;
    TGauge *Progress = nullptr;

protected:
    void showEvent(QShowEvent *E) override;
    void hideEvent(QHideEvent *E) override;

private:
    TZKLogReader &Reader;
    TFormOpening Opening;
};
