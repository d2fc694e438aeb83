// Recording from the main window: with the Template Studio open from Options and Record ticked,
// each distinct game-area capture the main window reads (auto-play off) lands in the frame folder
// once; without Record nothing is saved. A look the program cannot read gets the status offer
// "Teach Tavrin this table...", which opens the studio recording the game window's pictures;
// once the game area is placed on one of them they become frames.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "app/CTavrinDlg.h"
#include "settings/Config.h"
#include "studiowin/CTemplateStudioDlg.h"
#include "tests/settings/TempDir.h"
#include "tests/studio/StudioFrames.h"
#include "tests/support/SceneDesktop.h"
#include "tests/ui-widgets/QtTestApp.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

class StudioRecording : public test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        test::QtTestApp();
        CConfig::SetDefaultPath(PathOf("Tavrin.ini"));
        ::setenv("XDG_DATA_HOME", m_dir.c_str(), 1);
        scene.desktop.PressKey(Key::Control);  // no news download
    }
    void TearDown() override {
        ::unsetenv("XDG_DATA_HOME");
        CConfig::SetDefaultPath("");
        TempDirTest::TearDown();
    }
    int SavedFrames() const {
        int n = 0;
        std::error_code ec;
        for (fs::directory_iterator it(m_dir / "tavrin/studio/frames", ec), end; !ec && it != end; it.increment(ec))
            n += it->path().extension() == ".bmp" ? 1 : 0;
        return n;
    }
    testsupport::SceneDesktop scene;
};

TEST_F(StudioRecording, SavesEachDistinctCaptureOnceWhileRecordIsTicked) {
    std::mt19937 rng(21);
    const scene::Scene first = testing::RandomTableScene(rng);
    const scene::Scene second = testing::RandomTableScene(rng);
    scene.Show(first);

    CTavrinDlg w(scene.desktop);
    w.OnInitDialog();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // The simulated clock moves only when told: the monitor's reads need it to.
    const auto pass = [&](int ms) {
        for (int t = 0; t < ms; t += 100) {
            scene.desktop.Advance(100);
            QTest::qWait(100);
        }
    };
    // The table stands still and has been read since its watch began: nothing reads it again
    // until it changes or the 10 s safety poll, so the first frame must come from Record itself.
    for (int i = 0; i < 100 && !w.Loop().ReadsOnChange(); ++i) pass(100);
    ASSERT_TRUE(w.Loop().ReadsOnChange());
    for (int i = 0, reads = -1; i < 10 && w.Loop().IdleReads() != reads; ++i) {
        reads = w.Loop().IdleReads();
        pass(2000);
    }
    ASSERT_GE(w.Loop().IdleReads(), 1);

    QAction* open = nullptr;
    for (QAction* a : w.MenuBar()->actions().at(0)->menu()->actions())
        if (a->text() == "Template Studio...") open = a;
    ASSERT_NE(open, nullptr) << "Options has no Template Studio... entry";

    // Waits for `count` frames while up to 3 s pass on the simulated clock (the main window reads
    // on its own timers meanwhile). With the last read at most 4 s back, that ends before the
    // safety poll's 10 s.
    const auto waitFor = [&](CTemplateStudioDlg* studio, int count) {
        for (int i = 0; i < 30 && studio->FrameCount() < count; ++i) pass(100);
    };
    int idle = -1, one = -1, two = -1, after = -1;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* studio = qobject_cast<CTemplateStudioDlg*>(QApplication::activeModalWidget());
        if (studio == nullptr) {
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            return;
        }
        opened = true;
        pass(500);
        idle = studio->FrameCount();  // not recording yet
        studio->SetRecording(true);
        waitFor(studio, 1);
        pass(1000);
        one = studio->FrameCount();  // the same table again is no new frame
        scene.Show(second);
        waitFor(studio, 2);
        two = studio->FrameCount();
        studio->SetRecording(false);
        scene.Show(testing::RandomTableScene(rng));
        pass(1500);
        after = studio->FrameCount();
        studio->accept();
    });
    open->trigger();

    ASSERT_TRUE(opened);
    EXPECT_EQ(idle, 0);
    EXPECT_EQ(one, 1);
    EXPECT_EQ(two, 2);
    EXPECT_EQ(after, 2) << "saved with Record off";
    EXPECT_EQ(SavedFrames(), 2);
}

TEST_F(StudioRecording, AnUnreadLookOffersTeachingAndTheStudioOpensRecording) {
    scene.skin = "night";  // no built-in template reads it
    std::mt19937 rng(5);
    scene.Show(testing::RandomTableScene(rng));

    CTavrinDlg w(scene.desktop);
    w.OnInitDialog();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const auto pass = [&](int ms) {
        for (int t = 0; t < ms; t += 100) {
            scene.desktop.Advance(100);
            QTest::qWait(100);
        }
    };
    // The timers run on Qt's clock: 20 s of unread window take 20 s here too.
    pass(15000);
    EXPECT_FALSE(w.Loop().OffersTeach());
    for (int i = 0; i < 100 && !w.Loop().OffersTeach(); ++i) pass(100);
    ASSERT_TRUE(w.Loop().OffersTeach());
    QTest::qWait(50);
    EXPECT_EQ(w.StatusText(0), "Teach Tavrin this table...");

    bool opened = false, recording = false;
    int waiting = 0, frames = 0;
    QTimer::singleShot(300, [&] {
        auto* studio = qobject_cast<CTemplateStudioDlg*>(QApplication::activeModalWidget());
        if (studio == nullptr) {
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            return;
        }
        opened = true;
        recording = studio->Recording();
        for (int i = 0; i < 30 && studio->WaitingWindows() < 2; ++i) {
            if (i == 10) scene.Show(testing::RandomTableScene(rng));
            pass(300);
        }
        waiting = studio->WaitingWindows();
        std::string error;
        if (studio->CutAnchorAt(studio->LastWindowCapture(), scene.gameX, scene.gameY, error)) frames = studio->FrameCount();
        studio->accept();
    });
    // A click on the status line, on whatever widget lies there.
    const QPoint status = w.StatusRect(0).center();
    QWidget* under = w.Client()->childAt(status);
    if (under == nullptr) under = w.Client();
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(w.Client(), status));
    for (int i = 0; i < 100 && !opened; ++i) QTest::qWait(100);

    ASSERT_TRUE(opened) << "the status's offer opens the Template Studio";
    EXPECT_TRUE(recording) << "ready to record";
    EXPECT_EQ(waiting, 2) << "two distinct pictures of the window";
    EXPECT_EQ(frames, 2) << "each became a frame once the game area was placed";
    EXPECT_EQ(SavedFrames(), 2);
}

}  // namespace
}  // namespace tavrin
