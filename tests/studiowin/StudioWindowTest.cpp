// The Template Studio window over a folder of night frames (a skin the built-in templates do not
// read): it lists and records frames without duplicates, its label form round-trips through
// NAME.json, Learn makes a pack that Check finds right until a label is wrong, Save never writes
// over an existing pack unless confirmed, and Use writes TemplatePack.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <random>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "capture/ReadingMap.h"
#include "settings/Config.h"
#include "settings/ProgramOptions.h"
#include "studio/Pack.h"
#include "studiowin/CLocateFrameDlg.h"
#include "studiowin/CStudioPicturesView.h"
#include "studiowin/CTemplateStudioDlg.h"
#include "tests/settings/TempDir.h"
#include "tests/studio/StudioFrames.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

QApplication& App() {
    static int argc = 1;
    static char arg0[] = "test_studio_window";
    static char* argv[] = {arg0, nullptr};
    static QApplication* s_app = new QApplication(argc, argv);
    return *s_app;
}

class StudioWindowTest : public test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        App();
        CConfig::SetDefaultPath(PathOf("Tavrin.ini"));
        m_frames = PathOf("frames");
        testing::WriteFrames(testing::MakeFrames("night", 30, 5), m_frames);
    }
    void TearDown() override {
        CConfig::SetDefaultPath("");
        TempDirTest::TearDown();
    }
    std::unique_ptr<CTemplateStudioDlg> Open() {
        auto d = std::make_unique<CTemplateStudioDlg>(m_frames);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }
    static int Misreads(const studio::CheckReport& r) { return static_cast<int>(r.lines.size()); }
    std::string m_frames;
};

TEST_F(StudioWindowTest, ListsTheFolderAndRecordsEachDistinctCaptureOnce) {
    auto d = Open();
    ASSERT_EQ(d->FrameCount(), 30);
    EXPECT_EQ(d->findChild<QLabel*>("counter")->text(), "30 frames, 30 labelled");

    std::vector<studio::Frame> fresh = testing::MakeFrames("night", 1, 99);
    EXPECT_TRUE(d->AddCapture(fresh[0].image));
    EXPECT_FALSE(d->AddCapture(fresh[0].image)) << "same pixels twice";
    EXPECT_FALSE(d->AddCapture(d->FrameAt(0).image)) << "a frame already in the folder";
    CExtBitmap small;
    ASSERT_TRUE(small.Create(100, 100));
    EXPECT_FALSE(d->AddCapture(small)) << "not a game-area capture";
    EXPECT_EQ(d->FrameCount(), 31);
    EXPECT_EQ(d->findChild<QLabel*>("counter")->text(), "31 frames, 30 labelled");

    // Saved in the folder: a new window lists it, unlabelled. So is a frame whose labels do not
    // parse (its status names the file); a picture that is no frame is left out.
    d.reset();
    WriteFile(m_frames + "/frame5_0.json", "{\"dealer\": [\"Zz\"]}");
    WriteFile(m_frames + "/broken.bmp", "BM not really");
    auto again = Open();
    EXPECT_EQ(again->FrameCount(), 31);
    int unlabelled = 0;
    for (int i = 0; i < again->FrameCount(); ++i) unlabelled += again->FrameAt(i).labelled ? 0 : 1;
    EXPECT_EQ(unlabelled, 2);
    EXPECT_TRUE(again->StatusText().contains("frame5_0.json")) << again->StatusText().toStdString();

    // Opening pictures copies them in, skipping what is there already and refusing bad files.
    const std::string other = PathOf("other");
    testing::WriteFrames(testing::MakeFrames("night", 2, 77), other);
    WriteFile(PathOf("junk.png"), "not a picture");
    std::string error;
    const auto listed = [&](const std::string& dir) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".bmp") out.push_back(e.path().string());
        return out;
    };
    std::vector<std::string> paths = listed(other);
    paths.push_back(listed(m_frames).front());
    paths.push_back(PathOf("junk.png"));
    EXPECT_EQ(again->AddPictures(paths, error), 2);
    EXPECT_NE(error.find("junk.png"), std::string::npos) << error;
    EXPECT_EQ(again->FrameCount(), 33);
}

TEST_F(StudioWindowTest, TheLabelFormRoundTripsThroughTheFramesJson) {
    auto d = Open();
    d->SelectFrame(3);
    const studio::TableFields labels = d->FrameAt(3).labels;
    int labelled = 0;
    EXPECT_TRUE(studio::Compare(d->FormLabels(), labels, labelled).empty());
    EXPECT_GT(labelled, 10);

    // Edit the bet and save: the file beside the frame says the new amount.
    auto* bet = d->findChild<QSpinBox*>("betAmount");
    ASSERT_NE(bet, nullptr);
    bet->setValue(labels.betAmount.value_or(0) + 7);
    ASSERT_TRUE(d->SaveLabels());
    studio::Frame reloaded;
    std::string error;
    ASSERT_TRUE(studio::LoadFrame(d->FrameAt(3).path, true, reloaded, error)) << error;
    EXPECT_EQ(reloaded.labels.betAmount, labels.betAmount.value_or(0) + 7);
    EXPECT_EQ(reloaded.labels.dealer.has_value(), labels.dealer.has_value());

    // "not labelled" leaves the key out.
    bet->setValue(bet->minimum());
    ASSERT_TRUE(d->SaveLabels());
    ASSERT_TRUE(studio::LoadFrame(d->FrameAt(3).path, true, reloaded, error)) << error;
    EXPECT_FALSE(reloaded.labels.betAmount.has_value());

    // A prompt's screen is all a prompt frame says: the table fields the form still holds are
    // not saved with it (the reader reads the prompt, not the table under it).
    auto* screen = d->findChild<QComboBox*>("screen");
    ASSERT_NE(screen, nullptr);
    screen->setCurrentText("ok");
    ASSERT_TRUE(d->SaveLabels());
    ASSERT_TRUE(studio::LoadFrame(d->FrameAt(3).path, true, reloaded, error)) << error;
    EXPECT_EQ(reloaded.labels.screen, "ok");
    int keys = 0;
    studio::Compare(studio::TableFields{}, reloaded.labels, keys);
    EXPECT_EQ(keys, 0) << "table fields saved with a prompt screen";

    // An unlabelled frame's form is filled from what the pack reads.
    std::vector<studio::Frame> fresh = testing::MakeFrames("classic", 1, 3);
    ASSERT_TRUE(d->AddCapture(fresh[0].image));
    d->SelectFrame(d->FrameCount() - 1);
    EXPECT_TRUE(studio::Compare(d->FormLabels(), fresh[0].labels, labelled).empty());
}

TEST_F(StudioWindowTest, AClickOnAPlaceOfTheFrameGoesToItsLabel) {
    auto d = Open();
    d->SelectFrame(0);
    using namespace readmap;
    const auto& hit = At(kHitMark).places.front();
    struct Case {
        int x, y;
        const char* field;  // "" for none
    } cases[] = {
        {kPlayerRow.glyphX + 1, kPlayerRow.glyphY + 2, "player0"},
        {kPlayerRow.glyphX + 2 * kPlayerRow.step + 1, kPlayerRow.glyphY + kPipDY + 2, "player2"},
        {kDealerRow.glyphX + 6 * kDealerRow.step + 1, kDealerRow.glyphY + 1, "dealer6"},
        {kRightRow.glyphX + 1, kRightRow.glyphY + 1, "right0"},
        {kSleeveGlyphX + 1, kSleeveGlyphY + 1, "sleeve0"},
        {kBetField.drawX + 1, kBetField.y + 2, "betAmount"},
        {hit.x + 1, hit.y + 1, "hit"},
        {2, 2, ""},
    };
    for (const Case& c : cases) {
        QWidget* field = d->FormFieldAt(c.x, c.y);
        EXPECT_EQ(field ? field->objectName().toStdString() : std::string(), c.field) << c.x << "," << c.y;
    }

    // Clicking the hit button's place in the view flips the label between shown and not shown.
    auto* hitBox = d->findChild<QCheckBox*>("hit");
    const Qt::CheckState before = hitBox->checkState();
    QTest::mouseClick(d->findChild<QLabel*>("frameView"), Qt::LeftButton, Qt::NoModifier,
                      QPoint((hit.x + 1) * 2, (hit.y + 1) * 2));
    EXPECT_NE(hitBox->checkState(), before);
    EXPECT_NE(hitBox->checkState(), Qt::PartiallyChecked);
}

TEST_F(StudioWindowTest, LearnsAPackThatCheckFindsRightUntilALabelIsWrong) {
    auto d = Open();
    // The built-in templates do not read night.
    EXPECT_GT(Misreads(d->CheckPack()), 0);

    ASSERT_TRUE(d->LearnPack());
    const studio::LearnReport& r = *d->Learnt();
    EXPECT_GT(r.learnt.size(), 20u);
    auto* table = d->findChild<QTableWidget*>("templates");
    EXPECT_EQ(table->rowCount(),
              static_cast<int>(r.learnt.size() + r.collisions.size() + r.tooFew.size() + r.missing.size()));
    EXPECT_EQ(table->item(0, 1)->text(), "learnt");

    const studio::CheckReport good = d->CheckPack();
    EXPECT_EQ(Misreads(good), 0) << good.lines.front();
    EXPECT_EQ(good.right, good.total);

    // A wrong label shows up as that frame's misread.
    d->SelectFrame(4);
    auto* bet = d->findChild<QSpinBox*>("betAmount");
    bet->setValue(bet->value() + 1);
    ASSERT_TRUE(d->SaveLabels());
    const studio::CheckReport bad = d->CheckPack();
    ASSERT_EQ(Misreads(bad), 1);
    EXPECT_EQ(bad.lines[0].rfind(d->FrameAt(4).name, 0), 0u) << bad.lines[0];
    EXPECT_NE(bad.lines[0].find("betAmount"), std::string::npos) << bad.lines[0];
}

TEST_F(StudioWindowTest, SavesAPackButNeverOverAnExistingOneWithoutConfirmation) {
    auto d = Open();
    std::string error;
    EXPECT_FALSE(d->SaveAsPack(PathOf("packs/early"), error)) << "nothing learnt yet";
    ASSERT_TRUE(d->LearnPack());

    int asked = 0;
    bool answer = false;
    d->SetConfirm([&](const QString&) {
        ++asked;
        return answer;
    });
    // The anchor cut from a window capture with the game area at (40, 30) goes into the pack.
    CExtBitmap window;
    ASSERT_TRUE(window.Create(800, 700, 0x00303030));
    for (int y = 0; y < readmap::kGameH; ++y)
        for (int x = 0; x < readmap::kGameW; ++x) window.SetPixelColor(40 + x, 30 + y, d->FrameAt(0).image.GetPixelColor(x, y));
    EXPECT_FALSE(d->CutAnchorAt(window, 400, 300, error)) << "the game area does not fit there";
    EXPECT_FALSE(d->HasAnchor());
    ASSERT_TRUE(d->CutAnchorAt(window, 40, 30, error)) << error;

    const std::string dir = PathOf("packs/mine");
    ASSERT_TRUE(d->SaveAsPack(dir, error)) << error;
    EXPECT_TRUE(fs::exists(dir + "/" + std::to_string(readmap::kAnchorImage) + ".bmp"));
    EXPECT_EQ(asked, 0) << "a new folder needs no confirmation";
    TemplateSet set;
    studio::PackManifest manifest;
    ASSERT_TRUE(studio::LoadPack(dir, set, manifest, error)) << error;
    EXPECT_EQ(manifest.name, "mine");
    EXPECT_EQ(manifest.frames.size(), 30u);

    WriteFile(dir + "/pack.json", "sentinel");
    EXPECT_FALSE(d->SaveAsPack(dir, error));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadFile(dir + "/pack.json"), "sentinel");

    answer = true;
    EXPECT_TRUE(d->SaveAsPack(dir, error)) << error;
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(studio::LoadPack(dir, set, manifest, error)) << error;

    // Use this pack: the setting is written and applies at the next start.
    ASSERT_TRUE(d->UsePack(dir, error)) << error;
    ProgramOptions options;
    options.Load();
    EXPECT_EQ(options.TemplatePack, dir);
    EXPECT_TRUE(d->StatusText().contains("next start")) << d->StatusText().toStdString();
}

// Whole-window captures of night as the main window hands them to a recording studio: the table,
// the end-of-game panel plain and with its button lit, and the page scrolled so that the game is
// out of view (the page's starry ground repeated over the whole window).
struct NightWindows {
    static constexpr int kX = 380, kY = 200;  // the game area's place in each
    CExtBitmap table, panel, lit, scrolled;

    NightWindows() {
        std::mt19937 rng(3);
        scene::Scene t = testing::RandomTableScene(rng);
        t.window = scene::WindowView{};
        scene::Scene p;
        p.screen = scene::Screen::Blank;
        p.window = scene::WindowView{};
        p.window->resultPanel = 125;
        const BmpImage page = testing::RenderWindow("night", t);
        Load(page, table);
        BmpImage shown = testing::RenderWindow("night", p);
        Load(shown, panel);
        // The pointer lights the button's cap: night's lavender turns pale.
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                if (shown.At(x, y) == MakeColour(190, 170, 250)) shown.Set(x, y, MakeColour(236, 226, 255));
        Load(shown, lit);
        BmpImage away = page;
        for (int y = 0; y < away.height; ++y)
            for (int x = 0; x < away.width; ++x) away.Set(x, y, page.At(x, y % kY));
        Load(away, scrolled);
    }
    static void Load(const BmpImage& from, CExtBitmap& to) {
        ASSERT_TRUE(to.Create(from.width, from.height));
        std::memcpy(to.MutableBits(), from.pixels.data(), from.pixels.size());
    }
};

TEST_F(StudioWindowTest, TheEndOfGamePanelRecordedInTheWindowTeachesItsEdgesPlainAndLit) {
    const NightWindows w;
    std::string error;
    std::vector<std::uint8_t> plain, lit;
    ASSERT_TRUE(studio::CutPanelEdge(w.panel, w.kX, w.kY, readmap::kEdgeImageA, plain, error)) << error;
    ASSERT_TRUE(studio::CutPanelEdge(w.lit, w.kX, w.kY, readmap::kEdgeImageB, lit, error)) << error;
    std::vector<std::uint8_t> unlit;
    ASSERT_TRUE(studio::CutPanelEdge(w.panel, w.kX, w.kY, readmap::kEdgeImageB, unlit, error));
    ASSERT_NE(unlit, lit) << "the fixture's lit panel looks like the plain one at the edge";

    auto d = Open();
    // Recorded before Locate: the table, the plain panel and the page scrolled away wait.
    for (const CExtBitmap* c : {&w.table, &w.panel, &w.scrolled}) EXPECT_FALSE(d->AddCapture(*c));
    ASSERT_EQ(d->WaitingWindows(), 3);
    ASSERT_TRUE(d->CutAnchorAt(w.table, w.kX, w.kY, error)) << error;
    EXPECT_EQ(d->FrameCount(), 31);
    EXPECT_EQ(d->PanelPictures(), 1) << "the panel is kept; the page scrolled away is not";

    // A lone panel picture is the plain edge.
    ASSERT_TRUE(d->LearnPack());
    EXPECT_EQ(d->Learnt()->bmps.at(readmap::kEdgeImageA), plain);
    EXPECT_EQ(d->Learnt()->bmps.count(readmap::kEdgeImageB), 0u);

    // Recorded after Locate: the lit panel is kept at once, a repeat and the scrolled page are not.
    for (const CExtBitmap* c : {&w.lit, &w.lit, &w.panel, &w.scrolled}) EXPECT_FALSE(d->AddCapture(*c));
    EXPECT_EQ(d->PanelPictures(), 2);
    ASSERT_TRUE(d->LearnPack());
    const studio::LearnReport& r = *d->Learnt();
    EXPECT_EQ(r.bmps.at(readmap::kEdgeImageA), plain);
    EXPECT_EQ(r.bmps.at(readmap::kEdgeImageB), lit);
    int listed = 0;
    for (const studio::TemplateReport& t : r.learnt) listed += t.id == readmap::kEdgeImageA || t.id == readmap::kEdgeImageB;
    EXPECT_EQ(listed, 2) << "the template table lists both edges as learnt";

    // The saved pack holds them: neither is lacking any more, nor is the anchor.
    const std::string dir = PathOf("packs/complete");
    ASSERT_TRUE(d->SaveAsPack(dir, error)) << error;
    TemplateSet set;
    studio::PackManifest manifest;
    ASSERT_TRUE(studio::LoadPack(dir, set, manifest, error)) << error;
    for (const int id : studio::TemplatesLacking(set))
        EXPECT_TRUE(id != readmap::kAnchorImage && id != readmap::kEdgeImageA && id != readmap::kEdgeImageB) << id;

    // The panel pictures stay in the folder for the next session.
    d.reset();
    EXPECT_EQ(Open()->PanelPictures(), 2);
}

TEST_F(StudioWindowTest, AWindowWithTheGameScrolledAwayTeachesNoPanelEdge) {
    const NightWindows w;
    auto d = Open();
    std::string error;
    for (const CExtBitmap* c : {&w.table, &w.scrolled}) EXPECT_FALSE(d->AddCapture(*c));
    ASSERT_TRUE(d->CutAnchorAt(w.table, w.kX, w.kY, error)) << error;
    EXPECT_EQ(d->PanelPictures(), 0);
    ASSERT_TRUE(d->LearnPack());
    EXPECT_EQ(d->Learnt()->bmps.count(readmap::kEdgeImageA), 0u);
    EXPECT_EQ(d->Learnt()->bmps.count(readmap::kEdgeImageB), 0u);
    EXPECT_FALSE(fs::exists(m_frames + "/panels"));
}

TEST_F(StudioWindowTest, TheFrameIsPlacedOnAWindowCaptureByKeysAndStaysInside) {
    QImage window(800, 700, QImage::Format_RGB32);
    window.fill(Qt::darkGray);
    CLocateFrameDlg place(window);
    place.show();
    place.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&place));
    place.SetPlace({40, 30});
    // The keys go where the keyboard sends them: to the focused widget, a button of the dialog
    // at first, which must neither take them to move the focus nor scroll the view with them.
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &place, k, mods);
    };
    key(Qt::Key_Right);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(place.Place(), QPoint(41, 40));
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Up);
    EXPECT_EQ(place.Place(), QPoint(31, 39));
    place.SetPlace({1000, -5});
    EXPECT_EQ(place.Place(), QPoint(800 - readmap::kGameW, 0));
}

TEST_F(StudioWindowTest, NamingEachPictureOnceTeachesTheLook) {
    // The same frames without their labels: only the names will say what they show.
    const std::vector<studio::Frame> truth = testing::MakeFrames("night", 30, 5);
    for (const auto& e : fs::directory_iterator(m_frames))
        if (e.path().extension() == ".json") fs::remove(e.path());
    auto d = Open();
    ASSERT_EQ(d->FrameCount(), 30);
    ASSERT_FALSE(d->LearnPack()) << "nothing named or labelled yet";

    // The window opens on the Pictures view and groups the frames' pictures as it shows.
    EXPECT_EQ(d->findChild<QTabWidget*>("tabs")->currentIndex(), 0);
    for (int i = 0; i < 100 && d->Pictures().pictures.empty(); ++i) QTest::qWait(50);
    ASSERT_GT(d->Pictures().pictures.size(), 20u);
    const std::size_t groups = d->Pictures().pictures.size();

    // A person names what each picture shows, in the order the view offers them.
    std::map<std::string, const studio::TableFields*> labelsOf;
    for (const studio::Frame& f : truth) labelsOf[f.name] = &f.labels;
    auto* view = d->findChild<CStudioPicturesView*>();
    ASSERT_NE(view, nullptr);
    int names = 0;
    for (int guard = 0; guard < 400 && d->Pictures().Unnamed() > 0; ++guard) {
        const studio::Picture* p = d->Pictures().Find(view->Selected());
        ASSERT_NE(p, nullptr);
        ASSERT_FALSE(p->name) << "the view offers the unnamed ones first";
        const studio::Seen& seen = p->seen.front();
        const std::string name = testing::NameFromTruth(*labelsOf.at(fs::path(seen.frame).filename().string()), seen, p->cut.w);
        ASSERT_TRUE(view->NameSelected(QString::fromStdString(name == p->suggested ? std::string() : name)))
            << "picture " << p->id << " as " << name;
        ++names;
    }
    EXPECT_EQ(d->Pictures().Unnamed(), 0);
    EXPECT_EQ(static_cast<std::size_t>(names), groups);

    // The names label every field of every frame as its truth says.
    std::vector<studio::TableFields> fromNames;
    std::vector<std::string> errors;
    std::vector<studio::Frame> bare;
    for (int i = 0; i < d->FrameCount(); ++i) {
        studio::Frame f;
        f.path = d->FrameAt(i).path;
        f.name = d->FrameAt(i).name;
        bare.push_back(std::move(f));
    }
    ASSERT_TRUE(studio::FrameLabels(d->Pictures(), bare, fromNames, errors)) << errors.front();
    for (std::size_t i = 0; i < bare.size(); ++i) {
        int labelled = 0;
        for (const studio::WrongField& w : studio::Compare(fromNames[i], *labelsOf.at(bare[i].name), labelled))
            ADD_FAILURE() << bare[i].name << ": " << w.key << " named " << w.read << ", shows " << w.labelled;
        EXPECT_GT(labelled, 10) << bare[i].name;
    }

    // Learn takes the names, and Check the labels they give.
    ASSERT_TRUE(d->LearnPack()) << d->StatusText().toStdString();
    EXPECT_TRUE(d->StatusText().contains(QString("from %1 named pictures").arg(groups))) << d->StatusText().toStdString();
    EXPECT_GT(d->Learnt()->learnt.size(), 40u);
    const studio::CheckReport check = d->CheckPack();
    EXPECT_EQ(check.total, 30 * 14) << "every table field of every frame is labelled by the names";

    // The names are kept: a new window over the same folder has them all.
    d.reset();
    auto again = Open();
    again->GroupPictures();
    EXPECT_EQ(again->NamedPictures(), static_cast<int>(groups));
}

// The guide's pictures (the Pictures tab's comes from a session with the program): the Label tab on a frame, and the Templates tab after Learn and Check.
TEST_F(StudioWindowTest, GuidePictures) {
    const char* dir = std::getenv("TAVRIN_STUDIO_PICTURES");
    if (dir == nullptr) GTEST_SKIP() << "set TAVRIN_STUDIO_PICTURES=DIR to write the guide's pictures";
    auto d = Open();
    d->resize(1400, 860);
    d->findChild<QTabWidget*>("tabs")->setCurrentIndex(1);  // Label
    d->SelectFrame(2);
    QTest::qWait(200);
    EXPECT_TRUE(d->grab().save(QString::fromLocal8Bit(dir) + "/template-studio.png", "PNG"));
    ASSERT_TRUE(d->LearnPack());
    d->CheckPack();
    auto* table = d->findChild<QTableWidget*>("templates");
    d->findChild<QTabWidget*>("tabs")->setCurrentIndex(2);
    table->selectRow(3);
    QTest::qWait(200);
    EXPECT_TRUE(d->grab().save(QString::fromLocal8Bit(dir) + "/template-studio-learn.png", "PNG"));

    // Locate: a night frame inside a larger window capture, the frame placed on it.
    QImage window(900, 640, QImage::Format_RGB32);
    window.fill(QColor(36, 38, 44));
    const CExtBitmap& frame = d->FrameAt(2).image;
    for (int y = 0; y < readmap::kGameH; ++y)
        for (int x = 0; x < readmap::kGameW; ++x) {
            const COLORREF c = frame.GetPixelColor(x, y);
            window.setPixel(190 + x, 90 + y, qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
        }
    CLocateFrameDlg place(window);
    place.resize(1300, 760);
    place.SetPlace({190, 90});
    place.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&place));
    QTest::qWait(200);
    EXPECT_TRUE(place.grab().save(QString::fromLocal8Bit(dir) + "/template-studio-locate.png", "PNG"));
}

}  // namespace
}  // namespace tavrin
