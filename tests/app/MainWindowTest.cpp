// The main window on the simulated desktop: start-up state, Collapse/Expand geometry and its
// settings key, the Rooms menu, the support commands, minimising without a notification area,
// Enter and Esc, the Ctrl test for the ticker, and the About box's links.

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CAboutDlg.h"
#include "app/CTavrinDlg.h"
#include "board/CBoardPanel.h"
#include "platform/sim/SimDesktop.h"
#include "settings/Config.h"
#include "tests/ui-widgets/QtTestApp.h"

namespace tavrin::test {
namespace {

class MainWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QtTestApp(); }

    void SetUp() override {
        m_ini = std::filesystem::temp_directory_path() /
                ("tavrin-main-window-" + std::to_string(::getpid()) + ".ini");
        std::filesystem::remove(m_ini);
        CConfig::SetDefaultPath(m_ini.string());
        desktop.PressKey(Key::Control);  // no news download in these tests
    }
    void TearDown() override {
        dlg.reset();
        CConfig::SetDefaultPath({});
        std::filesystem::remove(m_ini);
    }

    void WriteSettings(const std::string& text) { std::ofstream(m_ini) << text; }
    std::string Settings() {
        std::ifstream in(m_ini);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    CTavrinDlg& Open() {
        dlg = std::make_unique<CTavrinDlg>(desktop);
        dlg->m_openUrl = [this](const std::string& address) { opened.push_back(address); };
        dlg->OnInitDialog();
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return *dlg;
    }

    QMenu* Popup(int index) { return dlg->MenuBar()->actions().at(index)->menu(); }

    SimDesktop desktop;
    std::unique_ptr<CTavrinDlg> dlg;
    std::vector<std::string> opened;
    std::filesystem::path m_ini;
};

TEST_F(MainWindow, OpensSearchingWithTheButtonsDisabled) {
    CTavrinDlg& w = Open();
    EXPECT_EQ(w.windowTitle(), "Tavrin 2.4 - Pogo Version");
    EXPECT_EQ(w.ClientRect().size(), QSize(227, 328));
    EXPECT_EQ(w.StatusText(0), "Game Not Found");
    EXPECT_FALSE(w.m_btnStart->isEnabled());
    EXPECT_FALSE(w.m_btnShowHint->isEnabled());
    EXPECT_FALSE(w.m_btnPlayHint->isEnabled());
    EXPECT_TRUE(w.m_btnCollapse->isEnabled());
    EXPECT_EQ(w.m_btnShowHint->geometry(), QRect(7, 235, 105, 31));
    EXPECT_EQ(w.m_btnPlayHint->geometry(), QRect(7, 265, 105, 31));
    EXPECT_EQ(w.m_btnStart->geometry(), QRect(115, 235, 105, 31));
    EXPECT_EQ(w.m_btnCollapse->geometry(), QRect(115, 265, 105, 31));
    EXPECT_EQ(w.Panel()->geometry(), QRect(0, 0, 227, 234));
    QStringList menus;
    for (QAction* a : w.MenuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, QStringList({"&Options", "&Rooms", "&Help"}));
    EXPECT_EQ(w.Client()->findChild<QWidget*>("ctl1061")->geometry(), QRect(142, 310, 83, 14));
    // Nothing is written at start-up.
    EXPECT_FALSE(std::filesystem::exists(m_ini));
}

TEST_F(MainWindow, CollapseAndExpandMoveTheButtonsAndWriteNothing) {
    CTavrinDlg& w = Open();
    const QRect start = w.m_btnStart->geometry();
    const QSize size = w.size();
    w.OnCollapse();
    EXPECT_FALSE(w.IsExpanded());
    EXPECT_FALSE(w.Panel()->isVisible());
    EXPECT_EQ(w.m_btnStart->geometry(), start.translated(0, -234));
    EXPECT_EQ(w.m_btnCollapse->text(), "Expand");
    QTRY_COMPARE(w.size(), QSize(size.width(), size.height() - 234));
    EXPECT_EQ(w.StatusRect(0).top(), 94 - 20);
    EXPECT_FALSE(std::filesystem::exists(m_ini)) << "Collapse is a view change, not a setting";

    w.OnCollapse();
    EXPECT_TRUE(w.IsExpanded());
    EXPECT_TRUE(w.Panel()->isVisible());
    EXPECT_EQ(w.m_btnStart->geometry(), start);
    EXPECT_EQ(w.m_btnCollapse->text(), "Collapse");
    QTRY_COMPARE(w.size(), size);
    EXPECT_FALSE(std::filesystem::exists(m_ini));
}

TEST_F(MainWindow, FirstStartMovesBesideTheGameAndTheNextRunReturnsThere) {
    desktop.SetScreenSize({1600, 1000});
    desktop.AddWindow(MakeWindowSpec("Chromium", "Table - Chromium", {0, 0, 800, 700}));
    CTavrinDlg& w = Open();
    w.move(100, 100);
    QTRY_COMPARE(w.frameGeometry().topLeft(), QPoint(100, 100));
    w.Loop().OnTimer(kTimerMonitor);
    // (QTRY_* report through Qt Test, not gtest: wait with them, then assert with gtest.)
    QTRY_VERIFY(w.frameGeometry().left() >= 800);
    EXPECT_GE(w.frameGeometry().left(), 800) << "beside the game window, not over it";
    EXPECT_EQ(w.Loop().Problem(), TableProblem::NotRecognised);
    const QPoint placed = w.geometry().topLeft();
    w.reject();
    EXPECT_NE(Settings().find("[WINDOW]\nLeft=" + std::to_string(placed.x()) + "\nTop=" + std::to_string(placed.y())),
              std::string::npos)
        << Settings();
    dlg.reset();
    CTavrinDlg& again = Open();
    QTRY_COMPARE(again.geometry().topLeft(), placed);
    EXPECT_EQ(again.geometry().topLeft(), placed);
}

TEST_F(MainWindow, EveryRunOpensExpanded) {
    WriteSettings("[WINDOW]\nEXPANDED=0\n");
    CTavrinDlg& w = Open();
    EXPECT_TRUE(w.IsExpanded());
    EXPECT_EQ(w.ClientRect().height(), 328);
}

TEST_F(MainWindow, RoomsMenuComesFromTheSettings) {
    WriteSettings("[PogoRooms]\nA=https://example.org/a\nB=https://example.org/b\nA=https://example.org/c\n");
    Open();
    QMenu* rooms = Popup(1);
    QStringList texts;
    for (QAction* a : rooms->actions()) texts << a->text();
    EXPECT_EQ(texts, QStringList({"A", "B", "A"}));
    rooms->actions()[1]->trigger();
    rooms->actions()[2]->trigger();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/b", "https://example.org/c"}));
}

TEST_F(MainWindow, WithoutRoomsTheMenuSaysSoDisabled) {
    Open();
    ASSERT_EQ(Popup(1)->actions().size(), 1);
    EXPECT_EQ(Popup(1)->actions()[0]->text(), "(no rooms set)");
    EXPECT_FALSE(Popup(1)->actions()[0]->isEnabled());
}

TEST_F(MainWindow, SupportItemsAreHiddenUntilTheirAddressIsSet) {
    WriteSettings("[SUPPORT]\nBugReport=https://tavrin.example/bugs\n");
    CTavrinDlg& w = Open();
    auto shown = [&](int command) {
        return w.findChild<QAction*>(QStringLiteral("cmd%1").arg(command))->isVisible();
    };
    EXPECT_FALSE(shown(kCmdWebsite));
    EXPECT_FALSE(shown(kCmdRequestFeature));
    EXPECT_TRUE(shown(kCmdBugReport));
}

TEST_F(MainWindow, IsANormalWindowWithQuitAndGuideKeys) {
    CTavrinDlg& w = Open();
    EXPECT_EQ(w.windowFlags() & Qt::WindowType_Mask, Qt::Window);
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST_F(MainWindow, SupportCommandsOpenTheirAddressesOnlyWhenSet) {
    Open();
    dlg->OnSupportCommand(kCmdWebsite);
    dlg->OnSupportCommand(kCmdBugReport);
    dlg->OnSupportCommand(kCmdRequestFeature);
    EXPECT_TRUE(opened.empty());
    WriteSettings("[SUPPORT]\nWebsite=https://tavrin.example/\nBugReport=https://tavrin.example/bugs\n");
    dlg->OnSupportCommand(kCmdWebsite);
    dlg->OnSupportCommand(kCmdBugReport);
    dlg->OnSupportCommand(kCmdRequestFeature);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://tavrin.example/", "https://tavrin.example/bugs"}));
}

TEST_F(MainWindow, MinimisesNormallyWithoutANotificationArea) {
    WriteSettings("[OPTIONS]\nMinimizeToTray=1\n");
    CTavrinDlg& w = Open();
    ASSERT_FALSE(w.Tray().IsEnabled());  // the test display has no notification area
    w.showMinimized();
    QTest::qWait(100);
    EXPECT_TRUE(w.isVisible());
    w.OnRestore();
    QTRY_VERIFY(!w.isMinimized());
}

TEST_F(MainWindow, EnterAndEscEndTheWindow) {
    CTavrinDlg& w = Open();
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    dlg.reset();
    CTavrinDlg& again = Open();
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_FALSE(again.isVisible());
}

TEST_F(MainWindow, CtrlHeldKeepsTheTickerOff) {
    WriteSettings("[OPTIONS]\nTickerUrl=https://127.0.0.1:9/tickertext/ticker.txt\n");
    EXPECT_FALSE(Open().TickerStarted());
    dlg.reset();
    desktop.ReleaseKey(Key::Control);
    EXPECT_TRUE(Open().TickerStarted());
}

TEST_F(MainWindow, OptionsOkAppliesAndSavesCancelChangesNothing) {
    CTavrinDlg& w = Open();
    w.m_runOptions = [](ProgramOptions& o) {
        o.AlwaysOnTop = 0;
        o.PlaySpeed = 120;
        o.PlayWithRobot = 0;  // no control edits it: it must come back unchanged
        return false;
    };
    w.OnOptions();
    EXPECT_EQ(w.Options().AlwaysOnTop, 1);
    EXPECT_FALSE(std::filesystem::exists(m_ini));
    w.m_runOptions = [](ProgramOptions& o) {
        o.AlwaysOnTop = 0;
        o.PlaySpeed = 120;
        o.PlayWithRobot = 0;
        o.CardCount = 1;
        return true;
    };
    w.OnOptions();
    EXPECT_EQ(w.Options().AlwaysOnTop, 0);
    EXPECT_EQ(w.Options().PlayWithRobot, 1);
    EXPECT_EQ(w.Options().PlaySpeed, 200);  // raised when applied
    EXPECT_EQ(w.Board().m_bCardCount, 1);
    EXPECT_NE(Settings().find("PlaySpeed=120"), std::string::npos) << Settings();
}

// --- About box ---

TEST_F(MainWindow, AboutLinksOpenTheirPagesWithAHandCursor) {
    QtTestApp();
    CAboutDlg about("https://tavrin.test/home", "https://help.tavrin.test/contact");
    std::vector<std::string> pages;
    about.m_openUrl = [&](const std::string& a) { pages.push_back(a); };
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(about.windowTitle(), "About Tavrin");

    auto cursorAt = [&](QPoint pos) {
        QMouseEvent move(QEvent::MouseMove, QPointF(pos), about.mapToGlobal(QPointF(pos)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&about, &move);
        return about.cursor().shape();
    };
    EXPECT_EQ(cursorAt(about.WebLinkRect().center()), Qt::PointingHandCursor);
    EXPECT_EQ(cursorAt(QPoint(5, about.height() - 5)), Qt::ArrowCursor);
    EXPECT_EQ(cursorAt(about.ContactLinkRect().center()), Qt::PointingHandCursor);
    EXPECT_EQ(cursorAt(about.ContactLinkRect().topLeft() - QPoint(0, 10)), Qt::ArrowCursor);

    QTest::mouseClick(&about, Qt::LeftButton, {}, about.WebLinkRect().center());
    QTest::mouseClick(&about, Qt::LeftButton, {}, about.ContactLinkRect().center());
    // The "Contact" caption above the link area opens nothing.
    QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(about.ContactLinkRect().center().x(),
                                                         about.ContactLinkRect().top() - 10));
    EXPECT_EQ(pages, (std::vector<std::string>{"https://tavrin.test/home", "https://help.tavrin.test/contact"}));
    EXPECT_EQ(LinkTextFor("https://help.tavrin.test/contact"), "help.tavrin.test");
}

TEST_F(MainWindow, AboutWithoutAddressesShowsNoLinks) {
    QtTestApp();
    CAboutDlg about("", "mailto:someone");  // unset, and not a web address
    std::vector<std::string> pages;
    about.m_openUrl = [&](const std::string& a) { pages.push_back(a); };
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    for (QLabel* label : about.findChildren<QLabel*>()) {
        if (label->text() == "Website" || label->text() == "Contact") {
            EXPECT_FALSE(label->isVisible());
        }
    }
    QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(about.width() / 4, about.height() * 45 / 100));
    QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(about.width() * 3 / 4, about.height() * 45 / 100));
    EXPECT_TRUE(pages.empty());
}


}  // namespace
}  // namespace tavrin::test
