// The modem board, amplifiers and power supply wired into a core as the main window wires them,
// with a recording modem panel, the root device (ID 3) registered and its modem board selected.
#pragma once

#include "CoreFixture.h"
#include "Dispatch.h"
#include "UnitGetsAP.h"
#include "UnitGetsZK.h"
#include "test_locale.h"

class TRecZKView : public IZKView {
public:
    QList<TZKPanelView> Panels;
    QStringList DumpLens;
    // What the settings controls hold: the values each picture loads, as the panel takes them.
    TZKPanelView Controls;
    void ShowZKPanel(const TZKPanelView &V) override {
        Panels.append(V);
        if (V.LoadCommon) {
            Controls.TxLevel = V.TxLevel;
            Controls.RxLevel = V.RxLevel;
            Controls.AgcLevel = V.AgcLevel;
            Controls.AggrShown = V.AggrShown;
            Controls.AggrMode = V.AggrMode;
        }
        for (std::size_t c = 1; c <= 3; ++c)
            if (V.Ch[c].Load) Controls.Ch[c] = V.Ch[c];
    }
    void SetZKDumpLen(const QString &T) override { DumpLens.append(T); }
};

class ZKTest : public CoreTest {
protected:
    ScopedLocale Locale{ScopedLocale::Comma()};
    TRecZKView ZKView;
    TDispatcher Disp{Core, Dlg};
    TZKBoard &ZK = Core.ZK();

    void SetUp() override {
        CoreTest::SetUp();
        ZK.SetView(&ZKView);
        Answer("8003"
               "0001"
               "41"); // root ID 3, name "A"
        Select(1, SlotZK);
        St.PendDir = DirRead;
    }
    TStructDev &Dev() { return Devs.Dev(1); }
    TBRDS &Modem() { return Dev().Brds[SlotZK]; }
    // The modem board has answered the versions request with MCU version V.
    void Version(quint8 V) {
        Modem().VerMajor = V;
        Modem().InfoRead = 1;
    }
    // A click of Sender on modem page Page (the window's ButRDClick with the panel's values).
    TDispatcher::TResult Click(TSenderId Sender, TZKPage Page, const TBoardValues &V = {}) {
        Core.SetZKPage(Page);
        TDevPageValues dv;
        bool used = false;
        return Disp.ButRDClick(Sender, dv, used, V);
    }
    // The payloads of the board requests sent since the last call, in upper-case hex.
    QStringList Sent() {
        QStringList r;
        const QStringList l = View.Lines();
        for (int i = SentSeen; i < l.size(); ++i) {
            if (!l[i].startsWith(QStringLiteral(" >> "))) continue;
            const QString hex = l[i].mid(4);
            // 00, the route of the root's board (3, bus address), the payload, the checksum.
            r.append(hex.mid(4, hex.size() - 6));
        }
        SentSeen = int(l.size());
        return r;
    }
    // An answer payload from bus address Addr of the root device, through the answer parser.
    void BoardAnswer(quint8 Addr, const char *PayloadHex) {
        QByteArray d = Bytes("80");
        d.append(char(Addr << 4 | 3));
        d.append(Bytes(PayloadHex));
        Core.ParseAnswer(WithCS(d));
    }
    void ZKAnswer(const char *PayloadHex) { BoardAnswer(AddrZK, PayloadHex); }
    // The last picture of the modem panel after a ShowZK of page Page.
    const TZKPanelView &Show(TZKPage Page) {
        Core.SetZKPage(Page);
        ZK.ShowZK(1, SlotZK);
        return ZKView.Panels.last();
    }
    bool Logged(const QString &Line) const { return View.Has(Line); }

private:
    int SentSeen = 0;
};
