// Recording from the main window: with the Template Studio open from Options and Record ticked,
// each distinct game-area capture the main window reads (auto-play off) lands in the frame folder
// once; without Record nothing is saved.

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

    QAction* open = nullptr;
    for (QAction* a : w.MenuBar()->actions().at(0)->menu()->actions())
        if (a->text() == "Template Studio...") open = a;
    ASSERT_NE(open, nullptr) << "Options has no Template Studio... entry";

    // Waits up to 8 s (the main window reads on its own timers meanwhile) for `count` frames.
    // The simulated clock moves only when told: the monitor's reads need it to.
    const auto pass = [&](int ms) {
        for (int t = 0; t < ms; t += 100) {
            scene.desktop.Advance(100);
            QTest::qWait(100);
        }
    };
    const auto waitFor = [&](CTemplateStudioDlg* studio, int count) {
        for (int i = 0; i < 80 && studio->FrameCount() < count; ++i) pass(100);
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
        pass(1500);
        idle = studio->FrameCount();  // not recording yet
        studio->SetRecording(true);
        waitFor(studio, 1);
        pass(1500);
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

}  // namespace
}  // namespace tavrin
