/*
 * Serves the termination boards for the monitor core. It builds the panel's request from the
 * current page, decodes each answer by its first byte into the board record, the panel and the
 * log, and hands flash answers to the transfer engine. On the dialog side, ButCFG_VTClick sets the
 * mode and PrepareVTForm loads the firmware file, marks the settings block unread and computes the
 * gates. ButRDClick then runs a read or write through the engine while ShowFRW keeps the flash
 * dialog open. Gates and RsStreamNew from the last PrepareVTForm feed BlockContext, so the form is
 * prepared before any transfer.
 */
#include "VTBoards.h"

#include "Dispatch.h"
#include "MainCore.h"
#include "UnitGetsVT.h"

namespace {
// Two uppercase hex digits, zero-padded: 10 gives "0A"; a value above 255 gives more digits.
QString Hex2(qint32 V) {
    return QStringLiteral("%1").arg(V, 2, 16, QLatin1Char('0')).toUpper();
}
} // namespace

TVTBoards::TVTBoards(TMonitorCore &core, IDialogs &dlg) : Core(core), Dlg(dlg), Engine(core) {}

TBoardPayloads TVTBoards::MakeReq(const TBoardRequest &R) {
    return MakeReqVT(R, Core.St.VTPage);
}

// The automatic read waits until the board has reported a version with either part nonzero; an
// index that TDevModel rejects blocks it too.
bool TVTBoards::AutoReadAllowed(const TMonitorCore &C) const {
    const TMonitorState &St = C.State();
    if (!TDevModel::ValidIndex(St.CurDevPtr)) return false;
    const TBRDS &b = C.Dev(St.CurDevPtr).Brds[St.CurBrd];
    return b.VerMajor != 0 || b.VerMinor != 0;
}

void TVTBoards::ShowPanel(int DevN, quint8 Slot) {
    if (!Panel) return;
    Core.AddLog(QStringLiteral("    Show VT ") + QString::number(Slot));
    Panel->ShowVTPanel(VTInfoView(Core.Dev(DevN).Brds[Slot]));
}

// Opening a device resets the page to info before the panel hears of it, so the next MakeReq asks
// for the info.
void TVTBoards::DevShown(bool Opened) {
    if (Opened) Core.St.VTPage = TVTPage::TabVT_Info;
    if (Panel) Panel->VTDevShown(Opened);
}

void TVTBoards::PagesToStart() {
    Core.St.VTPage = TVTPage::TabVT_Info;
    if (Panel) Panel->SetVTPage(Core.St.VTPage);
}

// Logs the stage and returns false, so the caller sees the answer rejected: 0 empty, 1 slot
// outside SlotVT1..SlotVT3, 2 too short.
bool TVTBoards::Fail(int Stage) {
    Core.AddLog(QStringLiteral("  GetInfVT err") + QString::number(Stage), true);
    return false;
}

bool TVTBoards::GetInfVT(quint16 DevNo, TStructDev &Dev, const QByteArray &D, quint8 Slot) {
    Core.AddLog(QStringLiteral("    GetInfVT ") + QString::number(Slot), true);
    if (D.isEmpty()) return Fail(0);
    if (Slot < SlotVT1 || Slot > SlotVT3) return Fail(1);
    const TMonitorState &st = Core.State();
    // Once past the empty and slot checks, any command byte, even an unknown one, ends in true
    // unless its own length check fails.
    switch (quint8(D[0])) {
    case CmdVTInfo: {
        if (D.size() < 6) return Fail(2);
        bool wordX = false;
        TBRDS &b = Dev.Brds[Slot];
        DecodeVTInfo(b, D, wordX);
        // Info[2] and Info[3] are logged as the contacts and PoE bytes only when the answer
        // carried the hardware word.
        if (wordX) {
            Core.AddLog(QStringLiteral("DATS=0x") + Hex2(b.Info[2]));
            Core.AddLog(QStringLiteral("POE=0x") + Hex2(b.Info[3]));
        }
        Core.ShowBoardPanel(DevNo, Slot);
        break;
    }
    case CmdVTLine: {
        if (!VTLineLongEnough(D)) return Fail(2);
        // The PoE bits come from Info[3] of an earlier info answer, so the picture depends on the
        // info having been decoded first.
        TVTLineView v = VTLinePicture(D, Dev.Brds[Slot].Info[3], st.DebugMode);
        // Only the board shown draws its picture; another board's late answer would paint its
        // line state over the one on the panel.
        if (DevNo == st.CurDev && Slot == st.CurBrd) {
            v.Dev = DevNo;
            v.Slot = Slot;
            if (Panel) Panel->ShowVTLine(v);
        }
        // The counters are logged for every digital answer, including those from boards not shown.
        if (!v.Analog) Core.AddLog(VTLineCounters(D));
        break;
    }
    case CmdFlash:
        // The engine checks for itself that the answer comes from its job's board; this case
        // returns true either way.
        Engine.GetInfFRW(DevNo, Dev, D, Slot);
        break;
    case CmdVTLoop: {
        if (D.size() < 3) return Fail(2);
        const int mode = quint8(D[1]);
        // The frequency byte is shown times 100: D[2] = 5 logs F=500.
        Core.AddLog(QStringLiteral("   VT loop cmd LOOP=") + QString::number(mode) + QStringLiteral(" F=") +
                    QString::number(int(quint8(D[2])) * 100));
        if (Panel) Panel->SetVTLoopCaption(QStringLiteral("VTloop=") + QString::number(mode));
        break;
    }
    default:
        Core.AddLog(QStringLiteral("   VT unknown ans cmd"));
        break;
    }
    return true;
}

bool TVTBoards::ButCFG_VTClick(bool Firmware) {
    // The mode is stored even when the dialog will not open; opening needs both CurDev and CurBrd
    // above 0.
    FVTMode = Firmware ? 1 : 0;
    return Core.State().CurDev > 0 && Core.State().CurBrd > 0;
}

void TVTBoards::ButVTloopClick() {
    if (const TStructDev *d = Core.CurDevRec())
        Core.SendToBoard(*d, Core.State().CurBrd, QByteArray(1, char(CmdVTLoop)) + char(VTLoopAsk));
}

TBRDS *TVTBoards::CurBoard() {
    TStructDev *d = Core.CurDevRecW();
    const quint8 slot = Core.St.CurBrdPtr;
    // The slot is taken from CurBrdPtr; a slot outside 1..NumSlots or no device record gives null.
    if (!d || slot < 1 || slot > NumSlots) return nullptr;
    return &d->Brds[slot];
}

TVTBlockContext TVTBoards::BlockContext() const {
    TVTBlockContext c;
    const TBRDS *b = Core.CurBrdRec();
    c.CfgRead = b && b->CfgRead != 0;
    // Both the panel contacts flag and the stream gate follow Minor8 of the gates from the last
    // PrepareVTForm.
    c.PanelDatsShown = Gates.Minor8;
    c.StreamGate = Gates.Minor8;
    c.Slot = Core.State().CurBrd;
    c.RsStreamNew = RsStreamNew;
    for (std::size_t k = 1; k <= 3; ++k)
        c.ModTypes[k] = b ? b->Mods[k].ModType : 0;
    return c;
}

TVTFwVerdict TVTBoards::LoadVTFirmware() {
    return ::LoadVTFirmware(FwVTPath, FwHwSuffix, Engine, Fw);
}

TVTFwVerdict TVTBoards::ChooseFwFile(const QString &Path) {
    FwVTPath = Path;
    return LoadVTFirmware();
}

TVTFormPlan TVTBoards::PrepareVTForm() {
    TVTFormPlan p;
    // The hardware suffix returns to "01" before the load, so the firmware check uses it.
    FwHwSuffix = QStringLiteral("01");
    p.Fw = LoadVTFirmware();
    TBRDS *b = CurBoard();
    // The settings block counts as unread until a read finishes, which sets CfgRead again.
    if (b) b->CfgRead = 0;
    p.Mode = FVTMode;
    if (FVTMode == 0) {
        p.Height = 590;
        p.Width = 750;
        p.Caption = QStringLiteral("Конфигурация VT53");
    } else {
        p.Height = 380;
        p.Width = 510;
        p.Caption = QStringLiteral("Обновление ПО VT53");
    }
    p.FwPath = FwVTPath;
    // Without a board the gates stay at their defaults, and every module column gets type 0.
    Gates = b ? VTGates(b->VerMajor, b->VerMinor, b->Info[3]) : TVTGates();
    p.Gates = Gates;
    p.PanelDats = Gates.Minor8;
    p.VoiceLim = Gates.Minor9;
    p.PoE = Gates.PoE;
    p.L2Eth = Gates.V26;
    RsStreamNew = Gates.V210;
    p.RsStreamNew = RsStreamNew;
    for (std::size_t k = 1; k <= 3; ++k)
        p.Mods[k] = VTModuleColumn(int(k), b ? b->Mods[k].ModType : 0, Gates, LabMod1Left, LabMod1Width);
    p.StreamSizes = VTStreamSizes();
    // The dialog counts as shown from its show handler on, so the automatic read reaches it.
    Shown = true;
    return p;
}

TVTRdResult TVTBoards::ButRDClick(bool Read, const TVTSettings &Controls,
                                  const std::function<void()> &ShowFRW) {
    TVTRdResult r;
    // The reset clears the previous job's marks and block size, so each click prepares its job
    // from scratch.
    Engine.FrwReset();
    if (FVTMode == 0) {
        Engine.SetBlockSize(16);
        Engine.SetEnable(true);
        // Configuration mode transfers VTCfgSize bytes at VT_CFG_ADDR in 16-byte blocks.
        Engine.MarkReq(VT_CFG_ADDR, VTCfgSize);
        if (Read) {
            Engine.SetMode(FrwModeRead);
            ShowFRW();
            // ShowFRW returns only when the flash dialog closed, so Finished tells whether the job
            // reached its end; a dialog closed meanwhile (Shown false) also leaves the controls
            // unchanged.
            if (!Engine.Finished() || !Shown) {
                r.Kind = TVTRdResult::ReadIncomplete;
                return r;
            }
            if (TBRDS *b = CurBoard()) b->CfgRead = 1;
            r.Settings = ParseVTSettings(Engine, Controls, BlockContext());
            r.Kind = TVTRdResult::ReadDone;
            return r;
        }
        Engine.SetMode(FrwModeWrite);
        // The block is built into the engine image before the dialog shows; any error text stops
        // the write before anything is sent.
        const QString err = BuildVTSettings(Engine, Controls, BlockContext());
        if (!err.isEmpty()) {
            Dlg.MessageDlg(QStringLiteral("Ошибка:\r") + err, TMsgKind::Warning, mbOK);
            r.Kind = TVTRdResult::Refused;
            return r;
        }
        ShowFRW();
        r.Kind = Engine.Finished() ? TVTRdResult::Written : TVTRdResult::WriteIncomplete;
        return r;
    }
    Engine.SetBlockSize(VTFwBlock);
    Engine.SetEnable(true);
    // Firmware read only clears the marks over the whole flash and returns without showing the
    // flash dialog.
    if (Read) {
        Engine.SetMode(FrwModeRead);
        Engine.ClearReq(0, FlashSize);
        r.Kind = TVTRdResult::MarksCleared;
        return r;
    }
    r.Fw = LoadVTFirmware();
    // A nonempty Result from the file checks refuses the write before the mode is set.
    if (!r.Fw.Result.isEmpty()) {
        r.Kind = TVTRdResult::FirmwareRefused;
        return r;
    }
    Engine.SetMode(FrwModeWrite);
    ShowFRW();
    r.Kind = Engine.Finished() ? TVTRdResult::FirmwareWritten : TVTRdResult::FirmwareIncomplete;
    return r;
}
