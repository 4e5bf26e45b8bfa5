// The termination boards as the core serves them: the decoder of their answers with the panel's
// intents, the flash transfer engine, and the state and intents of the termination board dialog
// (its mode, the firmware file, reading and writing the settings block, writing firmware). Owned
// by the monitor core; the windows call its intents and read its state.
#pragma once

#include "BoardKind.h"
#include "Dialogs.h"
#include "MonitorView.h"
#include "uFRWEngine.h"
#include "uF_VTDialog.h"
#include "uF_VTFirmware.h"
#include "uF_VTSettings.h"

#include <functional>

class TMonitorCore;

// The termination board panel as the core's termination board kind sees it.
class IVTView {
public:
    virtual ~IVTView() = default;
    // The info page of the board shown.
    virtual void ShowVTPanel(const TVTInfoView &View) = 0;
    // The board's pages stand at Page (an unopened board's start).
    virtual void SetVTPage(TVTPage Page) = 0;
    // The line-state picture of the board shown.
    virtual void ShowVTLine(const TVTLineView &Line) = 0;
    // The loop test button's caption after a loop-test answer.
    virtual void SetVTLoopCaption(const QString &Caption) = 0;
    // Another device is shown: the rate of the previous one goes; Opened: the device was just
    // opened, and its pages start at the info page.
    virtual void VTDevShown(bool Opened) = 0;
};

// A termination board panel that shows nothing; override only what is watched.
class TNullVTView : public IVTView {
public:
    void ShowVTPanel(const TVTInfoView &) override {}
    void SetVTPage(TVTPage) override {}
    void ShowVTLine(const TVTLineView &) override {}
    void SetVTLoopCaption(const QString &) override {}
    void VTDevShown(bool) override {}
};

// What a click of the dialog's read or write button (or its firmware start) came to.
struct TVTRdResult {
    enum TKind {
        ReadDone,        // the block was read: Settings are the controls to show
        ReadIncomplete,  // the transfer was closed before its end: nothing changes
        Refused,         // the block could not be built: the warning was shown, nothing sent
        Written,         // the block was written
        WriteIncomplete, // the transfer was closed before its end
        MarksCleared,    // firmware mode, read: the marks are cleared, nothing sent
        FirmwareRefused, // the file failed its checks: Fw tells why, nothing sent
        FirmwareWritten, // the whole image and its descriptor were written
        FirmwareIncomplete,
    };
    TKind Kind = ReadIncomplete;
    TVTSettings Settings;
    TVTFwVerdict Fw;
};

class TVTBoards : public IBoardKind {
public:
    TVTBoards(TMonitorCore &Core, IDialogs &Dlg);
    // The panel that shows the info pictures (none: nothing shown).
    void SetView(IVTView *V) { Panel = V; }

    // ---- the board kind: written through their dialog, so no write button; the automatic read
    // once the board has told its version
    TBoardPayloads MakeReq(const TBoardRequest &R) override;
    bool Decode(quint16 DevN, TStructDev &Dev, const QByteArray &Payload, quint8 Slot) override {
        return GetInfVT(DevN, Dev, Payload, Slot);
    }
    bool WriteButtonShown(const TMonitorState &) const override { return false; }
    bool AutoReadAllowed(const TMonitorCore &Core) const override;
    void ShowPanel(int DevN, quint8 Slot) override;
    void PagesToStart() override;
    // A device just opened starts on the info page.
    void DevShown(bool Opened) override;

    // GetInfVT: the decoder of the termination boards' answers (slots 1..3).
    bool GetInfVT(quint16 DevNo, TStructDev &Dev, const QByteArray &Data, quint8 Slot);

    // ---- the panel
    // ButCFG_VT (configuration) or ButVT_FW (firmware): the dialog's mode; true when a device and
    // a board are selected, so that the dialog opens.
    bool ButCFG_VTClick(bool Firmware);
    // The loop test request to the selected board; the request in flight is not touched.
    void ButVTloopClick();

    // ---- the termination board dialog
    quint8 FVTMode = 0;
    QString FwVTPath;
    QString FwHwSuffix = QStringLiteral("01");
    bool RsStreamNew = false;
    const TVTFwState &FwState() const { return Fw; }
    bool DialogShown() const { return Shown; }
    // The settings file's firmware path.
    void SetFwVTPath(const QString &Path) { FwVTPath = Path; }

    // The show: the form's plan for the selected board; its settings block counts as unread.
    TVTFormPlan PrepareVTForm();
    // The close: the module columns go, and the block is no longer shown.
    void FreeModControls() { Shown = false; }
    // The read and write button (Read false: write), and the firmware start (a write). ShowFRW
    // shows the flash dialog modally and returns when it closed. Controls are the dialog's
    // controls as they stand.
    TVTRdResult ButRDClick(bool Read, const TVTSettings &Controls, const std::function<void()> &ShowFRW);
    // A firmware file was chosen (or the choice cancelled, Path then being the edit's text).
    TVTFwVerdict ChooseFwFile(const QString &Path);
    // Checks the file at FwVTPath and loads it into the flash image.
    TVTFwVerdict LoadVTFirmware();

    TFlashEngine &Frw() { return Engine; }
    const TFlashEngine &Frw() const { return Engine; }

private:
    TVTBlockContext BlockContext() const;
    TBRDS *CurBoard();
    bool Fail(int Stage);

    TMonitorCore &Core;
    IVTView *Panel = nullptr;
    IDialogs &Dlg;
    TFlashEngine Engine;
    TVTFwState Fw;
    TVTGates Gates;
    bool Shown = false;
};
