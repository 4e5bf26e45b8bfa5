// The address button and its menu, the open dialog's check, the user and administrator modes with
// the password in the settings file, and the about box with the help file.
#include "CoreAccess.h"
#include "MainFixture.h"
#include "Modes.h"
#include "icons/Icons.h"

#include <QTimer>

namespace {
class Address : public MainTest {
protected:
    QString List(int N) const {
        QString t = QStringLiteral("NumIPs=") + QString::number(N) + u'\n';
        for (int i = 1; i <= N; ++i)
            t += QStringLiteral("IP_%1=127.0.2.%1\nName_%1=Блок %1\n").arg(i);
        return t;
    }
    // Opening the menu refreshes its entries' captions and check marks for the tests to read.
    // Hiding it at once keeps it from staying open.
    void Popup() {
        F->PopMenuIP->Popup(QPoint(0, 0));
        F->PopMenuIP->hide();
    }
};

TEST_F(Address, MenuShowsTheListWithNamesAndTheCurrentAddress) {
    Start(Ini(QStringLiteral("127.0.2.2"), List(3)));
    QTest::mouseClick(F->TopBar->ButIP, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(F->PopMenuIP->isVisible());
    F->PopMenuIP->hide();
    // Sixteen address entries plus the new-address item. Entries beyond NumIPs are hidden rather
    // than removed.
    EXPECT_EQ(F->PopMenuIP->Items().size(), 17);
    EXPECT_EQ(F->MenuNewIP->Caption(), QStringLiteral("Новый IP-адрес..."));
    for (int i = 1; i <= 16; ++i) {
        const TMenuItem *m = F->IPItems[std::size_t(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(m->Visible(), i <= 3);
        EXPECT_EQ(m->Checked(), i == 2);
        if (i <= 3) {
            // The address padded to 20 characters, the name right behind.
            EXPECT_EQ(m->Caption(), QStringLiteral("127.0.2.%1           Блок %1").arg(i));
        }
    }
}

TEST_F(Address, AnEntryEditedByHandGetsItsNameAndCheckMark) {
    Start(Ini(QStringLiteral("127.000.000.009"),
              QStringLiteral("NumIPs=2\nIP_1=127.000.000.009\nIP_2=10.0.0.1\n")));
    Answer("8003"
           "0001"
           "41"); // the root of the address in work: "A"
    Popup();
    EXPECT_TRUE(F->IPItems[1]->Checked());
    EXPECT_EQ(F->IPItems[1]->Caption(), QStringLiteral("127.0.0.9           A"));
    EXPECT_FALSE(F->IPItems[2]->Checked());
}

TEST_F(Address, ChoosingAnEntryForgetsTheNetwork) {
    Start(Ini(QStringLiteral("127.0.2.1"), List(3)));
    // The device tree is built and device 1 is opened first, so there is something for the switch
    // to forget.
    TwoLevels();
    OpenDevice(1, "8003"
                  "0101"
                  "41");
    // Set to a non-zero value so that its reset to 0 can be seen.
    TCoreAccess::St(F->Core).AutoStep = 4;
    Popup();
    F->IPItems[3]->Click();
    EXPECT_EQ(TCoreAccess::St(F->Core).CurIP, QStringLiteral("127.0.2.3"));
    EXPECT_EQ(F->TopBar->ButIP->Caption(), QStringLiteral("127.0.2.3"));
    // Picking an entry from the list does not reorder it. Typing a new address does, as
    // TypingANewAddress shows.
    EXPECT_EQ(TCoreAccess::St(F->Core).IPList[1], QStringLiteral("127.0.2.1")); // not moved
    EXPECT_EQ(TCoreAccess::St(F->Core).NumIPs, 3);
    // Everything learnt from the old address is gone: the tree, every device slot, the current
    // device, the pending command and the device panels, and the block button is back down.
    EXPECT_EQ(F->DevTree->Count(), 0);
    for (int d = 1; d <= MaxDevs; ++d)
        ASSERT_EQ(TCoreAccess::Devs(F->Core).Dev(d).Used, 0);
    EXPECT_EQ(TCoreAccess::St(F->Core).CurDev, 0);
    EXPECT_EQ(TCoreAccess::St(F->Core).PendCmd, 0);
    EXPECT_EQ(TCoreAccess::St(F->Core).AutoStep, 0);
    EXPECT_FALSE(F->DevPanel->PanDevPar->Visible());
    EXPECT_FALSE(F->TopBar->PanButsRW->Visible());
    EXPECT_TRUE(F->DevPanel->ButBlock->Down());
    // An answer still coming from the old address is dropped.
    QByteArray old = QByteArray::fromHex("8003000141");
    old.append(char(CalcCS(old)));
    F->Core.UDPsrvUDPRead(old, QHostAddress(QStringLiteral("127.0.2.1")), DevPort);
    EXPECT_EQ(TCoreAccess::St(F->Core).RxCount, 0);
    // The address in work, chosen again, still starts afresh.
    TwoLevels();
    Popup();
    F->IPItems[3]->Click();
    EXPECT_EQ(TCoreAccess::St(F->Core).CurIP, QStringLiteral("127.0.2.3"));
    EXPECT_EQ(TCoreAccess::Devs(F->Core).Dev(1).Used, 0);
    EXPECT_EQ(F->DevTree->Count(), 0);
    // The next second probes the new address for its root.
    F->Core.AutoFindStep();
    EXPECT_EQ(Sent().back(), QStringLiteral(" >> 000FF0"));
}

TEST_F(Address, TypingANewAddress) {
    // Sixteen entries make the list full, so each accepted address pushes one out.
    Start(Ini(QStringLiteral("127.0.2.1"), List(16)));
    struct Case {
        const char *Typed; // nullptr: cancelled
        bool Changes;
        const char *Stored;
    } cases[] = {
        {nullptr, false, nullptr},
        {"127.0.2", false, nullptr},
        {"127.000.002.077", true, "127.0.2.77"},
        {"127.0.2.5", true, "127.0.2.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Typed ? c.Typed : "cancel");
        Dlg.Messages.clear();
        // An empty input queue stands for the dialog being cancelled.
        Dlg.Inputs = c.Typed ? QStringList{QString::fromLatin1(c.Typed)} : QStringList{};
        const QString before = TCoreAccess::St(F->Core).CurIP;
        const QString first = TCoreAccess::St(F->Core).IPList[1];
        F->MenuNewIP->Click();
        EXPECT_EQ(Dlg.Prompts.back(), QStringLiteral("Ввод IP-адреса|Введите IP-адрес блока"));
        // The count stays at 16. The new address goes in at entry 1, the old entries shift down
        // one place, and the last one drops out.
        EXPECT_EQ(TCoreAccess::St(F->Core).NumIPs, 16);
        if (!c.Changes) {
            EXPECT_EQ(TCoreAccess::St(F->Core).CurIP, before);
            EXPECT_EQ(TCoreAccess::St(F->Core).IPList[1], first);
            // Only a typed but malformed address ("127.0.2" has three parts) gets the error
            // message; a cancel shows nothing.
            EXPECT_EQ(Dlg.Messages.size(), c.Typed ? 1 : 0);
            if (c.Typed) {
                EXPECT_EQ(Dlg.Messages[0].Text, QStringLiteral("Адрес введен неверно"));
            }
            continue;
        }
        EXPECT_EQ(TCoreAccess::St(F->Core).CurIP, QString::fromLatin1(c.Stored));
        EXPECT_EQ(TCoreAccess::St(F->Core).IPList[1], QString::fromLatin1(c.Stored));
        // A new entry has no name until its root answers with one.
        EXPECT_TRUE(TCoreAccess::St(F->Core).IPNames[1].isEmpty());
        EXPECT_EQ(TCoreAccess::St(F->Core).IPList[2], first);
        EXPECT_EQ(F->TopBar->ButIP->Caption(), QString::fromLatin1(c.Stored));
    }
    // A full list lost its oldest entries; the repeated address stands twice, both checked.
    EXPECT_EQ(TCoreAccess::St(F->Core).IPList[16], QStringLiteral("127.0.2.14"));
    EXPECT_EQ(TCoreAccess::St(F->Core).IPNames[16], QStringLiteral("Блок 14"));
    Popup();
    // A typed address is added even when the list already holds it, and every entry equal to the
    // current address is checked: entries 1 and 7.
    EXPECT_TRUE(F->IPItems[1]->Checked());
    EXPECT_TRUE(F->IPItems[7]->Checked()); // 127.0.2.5, two places down
    // The list goes to the settings file at exit.
    F->close();
    const QByteArray ini = IniBytes();
    EXPECT_TRUE(ini.contains("IP_1=127.0.2.5\r\n"));
    EXPECT_TRUE(ini.contains("IP_2=127.0.2.77\r\n"));
    EXPECT_TRUE(ini.contains("IP=127.0.2.5\r\n"));
}

// The root's name arrives in Windows-1251 and is decoded. It becomes both the address button's
// caption and the name of the current list entry.
TEST_F(Address, TheRootsNameJoinsItsListEntry) {
    Start(Ini(QStringLiteral("127.0.2.2"), List(3)));
    Answer("8003"
           "0001"
           "D6E5EDF2F0"); // "Центр" in Windows-1251
    EXPECT_EQ(F->TopBar->ButIP->Caption(), QStringLiteral("Центр"));
    EXPECT_EQ(TCoreAccess::St(F->Core).IPNames[2], QStringLiteral("Центр"));
    Popup();
    EXPECT_EQ(F->IPItems[2]->Caption(), QStringLiteral("127.0.2.2           Центр"));
}

TEST_F(Address, OpenDialogWarnsOfAMissingFile) {
    Start();
    // An empty file is enough for the first name to count as existing.
    const QString there = Dir.filePath(QStringLiteral("fw.cbi"));
    QFile f(there);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Dlg.Files = {there, Dir.filePath(QStringLiteral("missing.cbi"))};
    QString name;
    EXPECT_TRUE(F->RunOpenDlg(QStringLiteral("Файлы программы MCU|*.cbi"), name));
    EXPECT_TRUE(Dlg.Messages.isEmpty());
    // The dialog still closes as confirmed; the caller has the name.
    EXPECT_TRUE(F->RunOpenDlg(QStringLiteral("Файлы программы MCU|*.cbi"), name));
    ASSERT_EQ(Dlg.Messages.size(), 1);
    EXPECT_EQ(Dlg.Messages[0].Text, QStringLiteral("Файл не найден: ") + name);
    EXPECT_EQ(name, Dir.filePath(QStringLiteral("missing.cbi")));
    // With the queued names used up, the call reports no confirmation.
    EXPECT_FALSE(F->RunOpenDlg(QStringLiteral("Файлы программы MCU|*.cbi"), name));
}

// ---- the modes

class ModesUi : public MainTest {
protected:
    // A Shift click asks for a password change instead of switching modes, as the tests below use
    // it.
    void ClickUSR(Qt::KeyboardModifiers M = {}) {
        QTest::mouseClick(F->TopBar->ButUSR, Qt::LeftButton, M, QPoint(5, 5));
    }
    // Every administrator control must agree, all enabled or all disabled, and a mixed state fails
    // the expectation. The function returns true only when all are enabled; an empty list also
    // counts as all enabled.
    bool AdminControlsEnabled() const {
        bool all = true, none = true;
        for (const TControl *c : F->AdminControls()) {
            all &= c->Enabled();
            none &= !c->Enabled();
        }
        EXPECT_TRUE(all || none);
        return all;
    }
};

TEST_F(ModesUi, ButtonSwitchesTheModeAndItsLook) {
    Start();
    // The program starts in administrator mode, so the first click drops to user mode without any
    // prompt.
    EXPECT_EQ(F->TopBar->ButUSR->Hint(), AdminModeHint());
    ClickUSR();
    EXPECT_EQ(TCoreAccess::St(F->Core).AdminMode, 0);
    EXPECT_FALSE(AdminControlsEnabled());
    EXPECT_EQ(F->TopBar->ButUSR->Hint(), UserModeHint());
    EXPECT_EQ(F->TopBar->ButUSR->Glyph().toImage(), UserGlyph(false).toImage());
    // Without a password an empty entry lets the administrator in; Shift does nothing here.
    ClickUSR(Qt::ShiftModifier);
    EXPECT_TRUE(Dlg.Prompts.isEmpty());
    // One empty answer for the password prompt, which is accepted while no password is set.
    Dlg.Inputs = {QString()};
    ClickUSR();
    EXPECT_EQ(TCoreAccess::St(F->Core).AdminMode, 1);
    EXPECT_TRUE(AdminControlsEnabled());
    EXPECT_EQ(Dlg.Messages.back().Text, QStringLiteral("Активирован режим администратора."));
}

TEST_F(ModesUi, ANewPasswordIsInTheSettingsFileAtOnce) {
    Start();
    // The first answer is the old password, empty since none is set; the second is the new one.
    Dlg.Inputs = {QString(), QStringLiteral("tOp-Secret")};
    ClickUSR(Qt::ShiftModifier);
    EXPECT_EQ(Dlg.Prompts, QStringList({QStringLiteral("Изменение пароля|Введите старый пароль"),
                                        QStringLiteral("Изменение пароля|Введите новый пароль")}));
    EXPECT_EQ(Dlg.Messages.back().Text, QStringLiteral("Пароль успешно изменен"));
    // The digest is stored as uppercase hex, and it is already in the file before the program
    // exits.
    const QByteArray hex = PwdDigest(QStringLiteral("tOp-Secret")).toHex().toUpper();
    EXPECT_TRUE(IniBytes().contains("PSW=" + hex + "\r\n")) << IniBytes().toStdString();
    // The next start asks for it.
    W.reset();
    Dlg.Messages.clear();
    Dlg.Prompts.clear();
    TMonitorPlaces p;
    p.ProgramPath = ProgramPath();
    p.AppDir = Dir.path();
    p.Timers = false;
    p.LocalAddress = QHostAddress(QHostAddress::LocalHost);
    W = std::make_unique<TAppWindows>(p, Dlg, Clock);
    F = W->Fmain.get();
    EXPECT_EQ(TCoreAccess::St(F->Core).AdminMode, 0);
    EXPECT_FALSE(AdminControlsEnabled());
    // A password that differs only in letter case is refused. Note the trailing space in the
    // message text.
    Dlg.Inputs = {QStringLiteral("top-secret")};
    ClickUSR();
    EXPECT_EQ(Dlg.Messages.back().Text, QStringLiteral("Пароль введён неверно "));
    EXPECT_EQ(TCoreAccess::St(F->Core).AdminMode, 0);
    Dlg.Inputs = {QStringLiteral("tOp-Secret")};
    ClickUSR();
    EXPECT_EQ(TCoreAccess::St(F->Core).AdminMode, 1);
    // An empty new password removes it.
    Dlg.Inputs = {QStringLiteral("tOp-Secret"), QString()};
    ClickUSR(Qt::ShiftModifier);
    EXPECT_TRUE(IniBytes().contains("PSW=\r\n"));
}

TEST_F(ModesUi, APasswordThatCannotBeSavedIsNotTaken) {
    Start();
    // The settings file becomes a folder: nothing can be written to it.
    ASSERT_TRUE(QFile::remove(IniPath()));
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("Vemrak_mon.ini")));
    Dlg.Inputs = {QString(), QStringLiteral("new")};
    ClickUSR(Qt::ShiftModifier);
    EXPECT_TRUE(TCoreAccess::St(F->Core).AdminPwdDigest.isEmpty());
    EXPECT_EQ(Dlg.Messages.back().Text,
              QStringLiteral("Пароль не изменен: не удалось записать файл настроек"));
    EXPECT_EQ(Dlg.Messages.back().Kind, TMsgKind::Warning);
}

TEST_F(ModesUi, AboutBoxAndTheHelpFile) {
    Start();
    F->move(100, 50);
    // Runs inside the modal loop that the click starts. The window sits at (100, 50) and the box
    // opens at (280, 110), 180 and 60 further on. Its close button ends the loop, so the click
    // returns.
    QTimer::singleShot(0, [this] {
        EXPECT_TRUE(W->FAbout->isVisible());
        EXPECT_TRUE(W->FAbout->isModal());
        EXPECT_EQ(W->FAbout->pos(), QPoint(280, 110));
        QTest::mouseClick(W->FAbout->ButClose, Qt::LeftButton);
    });
    QTest::mouseClick(F->TopBar->ButHelp, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(W->FAbout->isVisible());
    EXPECT_EQ(W->FAbout->windowTitle(), QStringLiteral("О программе"));
    EXPECT_EQ(W->FAbout->ButHelp->Caption(), QStringLiteral("Открыть справку    "));
    EXPECT_EQ(W->FAbout->Image1->size(), QSize(129, 65));

    // The help file is looked for in the program's folder. While it is missing there is a message
    // and nothing is opened. Once it exists it is opened with no new message. If opening fails,
    // the user is asked to install a PDF reader.
    const QString help = Dir.filePath(QStringLiteral("Help.pdf"));
    EXPECT_EQ(W->FAbout->HelpPath, help);
    W->FAbout->ButHelpClick(W->FAbout->ButHelp);
    ASSERT_EQ(Dlg.Messages.size(), 1);
    EXPECT_EQ(Dlg.Messages[0].Text, QStringLiteral("Файл справки не найден. ") + help);
    EXPECT_TRUE(Opened.isEmpty());
    QFile f(help);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    W->FAbout->ButHelpClick(W->FAbout->ButHelp);
    EXPECT_EQ(Opened, QStringList{help});
    EXPECT_EQ(Dlg.Messages.size(), 1);
    OpenResult = false;
    W->FAbout->ButHelpClick(W->FAbout->ButHelp);
    ASSERT_EQ(Dlg.Messages.size(), 2);
    EXPECT_EQ(Dlg.Messages[1].Text, QStringLiteral("Установите программу для чтения файлов PDF:\r") + help);
}
} // namespace
