// Distinct pictures: grouping the pictures of frames, naming each group once, the labels the
// names give every frame, pictures.json, and teaching the night look from the names alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "capture/GameReader.h"
#include "capture/ReadingMap.h"
#include "studio/Pictures.h"
#include "tests/studio/StudioFrames.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using studio::Part;
using studio::Picture;
using studio::PictureSet;

Card C(const char* text) {
    Card c;
    scene::ParseCard(text, c);
    return c;
}

scene::Scene Table(std::vector<const char*> dealer, std::vector<const char*> player, int bet, int result = 25) {
    scene::Scene s;
    s.screen = scene::Screen::Table;
    for (const char* c : dealer) s.dealer.push_back(C(c));
    for (const char* c : player) s.player.push_back(C(c));
    s.hit = s.stand = true;
    s.betAmount = bet;
    s.chip = 10;
    s.result = result;
    return s;
}

// The picture seen at a place of a frame.
const Picture* At(const PictureSet& set, const std::string& frame, const std::string& field, int index, Part part) {
    for (const Picture& p : set.pictures)
        for (const studio::Seen& s : p.seen)
            if (s.frame == frame && s.field == field && s.index == index && s.part == part) return &p;
    return nullptr;
}

void Jitter(CExtBitmap& image, int noise, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(-noise, noise);
    std::uint8_t* bits = image.MutableBits();
    for (int i = 0; i < image.m_nWidth * image.m_nHeight * 4; ++i) bits[i] = static_cast<std::uint8_t>(std::clamp(bits[i] + d(rng), 0, 255));
}

// Frames without their labels, as a person records them.
std::vector<studio::Frame> Bare(const std::vector<studio::Frame>& frames) {
    std::vector<studio::Frame> out;
    for (const studio::Frame& f : frames) {
        studio::Frame b;
        b.path = f.path;
        b.name = f.name;
        b.image.Create(f.image.m_nWidth, f.image.m_nHeight);
        std::copy(f.image.Bits(), f.image.Bits() + f.image.m_nWidth * f.image.m_nHeight * 4, b.image.MutableBits());
        out.push_back(std::move(b));
    }
    return out;
}

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Numbers are split into digits that show apart somewhere: 5 alone, 2 beside it, 0 after it.
        frames.push_back(testing::MakeFrame("night", Table({"7h", "Ks"}, {"7d", "2c"}, 25), "a.bmp"));
        frames.push_back(testing::MakeFrame("night", Table({"7h", "X"}, {"Kd", "2c", "7d"}, 5, -5), "b.bmp"));
        frames.push_back(testing::MakeFrame("night", Table({"7h", "Ks"}, {"7d", "2c"}, 25), "jittered.bmp"));
        Jitter(frames.back().image, 6, 3);
        frames.push_back(testing::MakeFrame("night", Table({"Ac"}, {"5s", "2c"}, 20, 20), "c.bmp"));
        set = studio::GroupPictures(frames);
    }
    std::vector<studio::Frame> frames;
    PictureSet set;
};

TEST_F(PicturesTest, OnePictureIsOneGroupWhereverAndHoweverSlightlyItDiffers) {
    const Picture* red7 = At(set, "a.bmp", "dealer", 0, Part::Rank);
    ASSERT_NE(red7, nullptr);
    // The same red 7: in another frame, in another row with another suit, and under noise that
    // stays within what the learner keeps as one colour.
    EXPECT_EQ(At(set, "b.bmp", "dealer", 0, Part::Rank), red7);
    EXPECT_EQ(At(set, "a.bmp", "player", 0, Part::Rank), red7);
    EXPECT_EQ(At(set, "b.bmp", "player", 2, Part::Rank), red7);
    EXPECT_EQ(At(set, "jittered.bmp", "dealer", 0, Part::Rank), red7);
    // Other ranks, colours and suits are other pictures.
    EXPECT_NE(At(set, "a.bmp", "dealer", 1, Part::Rank), red7);                                 // black K
    EXPECT_NE(At(set, "b.bmp", "player", 0, Part::Rank), red7);                                 // red K
    EXPECT_NE(At(set, "a.bmp", "player", 1, Part::Rank), red7);                                 // black 2
    EXPECT_NE(At(set, "a.bmp", "dealer", 0, Part::Suit), At(set, "a.bmp", "player", 0, Part::Suit));  // h, d
    EXPECT_NE(At(set, "b.bmp", "dealer", 1, Part::Rank), At(set, "a.bmp", "dealer", 1, Part::Rank));  // X, K
    // Empty places group too, and a group counts every place it is seen at.
    const Picture* empty = At(set, "a.bmp", "dealer", 4, Part::Rank);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(At(set, "b.bmp", "dealer", 5, Part::Rank), empty);
    EXPECT_EQ(red7->Count(), 6);

    // A change beyond the tolerance is another picture: one pixel of the 7 lit up in a copy.
    std::vector<studio::Frame> two;
    two.push_back(testing::MakeFrame("night", Table({"7h"}, {"2c", "3c"}, 5), "c.bmp"));
    two.push_back(testing::MakeFrame("night", Table({"7h"}, {"2c", "3c"}, 5), "d.bmp"));
    const auto& dealer = readmap::kDealerRow;
    const COLORREF p = two[1].image.GetPixelColor(dealer.glyphX + 3, dealer.glyphY + 3);
    const int green = GreenOf(p) > 127 ? GreenOf(p) - 60 : GreenOf(p) + 60;
    two[1].image.SetPixelColor(dealer.glyphX + 3, dealer.glyphY + 3, MakeColour(RedOf(p), green, BlueOf(p)));
    const PictureSet apart = studio::GroupPictures(two);
    EXPECT_NE(At(apart, "c.bmp", "dealer", 0, Part::Rank), At(apart, "d.bmp", "dealer", 0, Part::Rank));
    EXPECT_EQ(At(apart, "c.bmp", "player", 0, Part::Rank), At(apart, "d.bmp", "player", 0, Part::Rank));
}

TEST_F(PicturesTest, NamesLabelEveryFrameAndARenameMendsThemAll) {
    std::vector<std::string> mixed;
    testing::NameAllFromTruth(set, frames, mixed);
    EXPECT_TRUE(mixed.empty());
    const std::vector<studio::Frame> bare = Bare(frames);
    std::vector<studio::TableFields> labels;
    std::vector<std::string> errors;
    ASSERT_TRUE(studio::FrameLabels(set, bare, labels, errors)) << errors.front();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        int n = 0;
        for (const studio::WrongField& w : studio::Compare(labels[i], frames[i].labels, n))
            ADD_FAILURE() << frames[i].name << ": " << w.key << " names " << w.read << ", truth " << w.labelled;
        EXPECT_EQ(n, 14);
    }

    // The red 7 was an 8 all along: one rename, and every frame that shows it follows.
    const int red7 = At(set, "a.bmp", "dealer", 0, Part::Rank)->id;
    std::string error;
    ASSERT_TRUE(studio::SetName(set, red7, "8", error)) << error;
    ASSERT_TRUE(studio::FrameLabels(set, bare, labels, errors));
    EXPECT_EQ(scene::FormatCard((*labels[0].dealer)[0]), "8h");
    EXPECT_EQ(scene::FormatCard((*labels[0].player)[0]), "8d");
    EXPECT_EQ(scene::FormatCard((*labels[1].player)[2]), "8d");
    EXPECT_EQ(scene::FormatCard((*labels[2].dealer)[0]), "8h");

    // A chip place that shows no chip label is named "nothing", and reads as the first chip.
    const int chip = At(set, "a.bmp", "chipIndex", 0, Part::Digit)->id;
    ASSERT_TRUE(studio::SetName(set, chip, "nothing", error)) << error;
    ASSERT_TRUE(studio::FrameLabels(set, bare, labels, errors));
    EXPECT_EQ(labels[0].chipIndex, 1);
    EXPECT_FALSE(studio::SetName(set, chip, "7", error));

    // A name the part does not take changes nothing; an unnamed picture leaves its field out.
    EXPECT_FALSE(studio::SetName(set, red7, "h", error));
    EXPECT_NE(error.find("not a name for a rank"), std::string::npos) << error;
    EXPECT_EQ(*set.Find(red7)->name, "8");
    ASSERT_TRUE(studio::SetName(set, red7, std::nullopt, error));
    ASSERT_TRUE(studio::FrameLabels(set, bare, labels, errors));
    EXPECT_FALSE(labels[0].dealer.has_value());
    EXPECT_TRUE(labels[0].hit.value_or(false));
}

TEST_F(PicturesTest, ContradictingNamesAreReportedByPicture) {
    std::vector<std::string> mixed;
    testing::NameAllFromTruth(set, frames, mixed);
    std::string error;
    std::vector<studio::TableFields> labels;
    std::vector<std::string> errors;
    const std::vector<studio::Frame> bare = Bare(frames);
    struct Case {
        const char* what;
        Part part;
        const char* field;
        int index;
        const char* name;
        const char* says;
        bool namesIt;  // the message names the renamed picture
    } const cases[] = {
        {"a rank without its suit", Part::Suit, "dealer", 0, "nothing", "dealer 0", true},
        {"a digit after an empty place", Part::Digit, "betAmount", 1, "nothing", "digit after an empty place", false},
        {"betting signs that disagree", Part::Shown, "betting", 1, "shown", "disagree", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureSet changed = set;
        const int id = At(changed, "a.bmp", c.field, c.index, c.part)->id;
        ASSERT_TRUE(studio::SetName(changed, id, std::string(c.name), error)) << error;
        EXPECT_FALSE(studio::FrameLabels(changed, bare, labels, errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        if (c.namesIt) {
            EXPECT_NE(errors[0].find("picture " + std::to_string(id)), std::string::npos) << errors[0];
        }
        EXPECT_EQ(errors[0].rfind("a.bmp: ", 0), 0u) << errors[0];
    }
    // A frame's own labels that the names contradict.
    std::vector<studio::Frame> lying = Bare(frames);
    lying[0].labelled = true;
    lying[0].labels.betAmount = 30;
    EXPECT_FALSE(studio::FrameLabels(set, lying, labels, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("betAmount: the names say 25, its labels 30"), std::string::npos) << errors[0];
}

TEST_F(PicturesTest, PicturesJsonRoundTripsAndRefusesWhatItCannotTrust) {
    std::vector<std::string> mixed;
    testing::NameAllFromTruth(set, frames, mixed);
    std::string error;
    ASSERT_TRUE(studio::SetName(set, 1, std::nullopt, error));
    const fs::path dir = fs::temp_directory_path() / ("tavrin-pictures-" + std::to_string(::getpid()));
    ASSERT_TRUE(studio::WritePictures(dir.string(), set, error)) << error;
    PictureSet back;
    ASSERT_TRUE(studio::ReadPictures(dir.string(), back, error)) << error;
    EXPECT_EQ(studio::PicturesToJson(back), studio::PicturesToJson(set));
    ASSERT_EQ(back.pictures.size(), set.pictures.size());
    for (std::size_t i = 0; i < set.pictures.size(); ++i) EXPECT_EQ(back.pictures[i].cut.bgr, set.pictures[i].cut.bgr);
    EXPECT_FALSE(back.pictures[0].name.has_value());

    const std::string good = studio::PicturesToJson(set);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    const std::string firstName = "\"name\": \"" + *set.pictures[1].name + "\"";
    struct Case {
        const char* what;
        std::string json;
        const char* says;
    } const cases[] = {
        {"another format", replaced("\"format\": 1", "\"format\": 2"), "format 2"},
        {"an unknown name", replaced(firstName, "\"name\": \"Z\""), "'Z' is not a name"},
        {"an unknown part", replaced("\"part\": \"rank\", \"w\"", "\"part\": \"colour\", \"w\""), "unknown part"},
        {"an unknown field", replaced("\"field\": \"dealer\"", "\"field\": \"shoe\""), "unknown field"},
        {"a frame not listed", replaced("\"frame\": \"a.bmp\"", "\"frame\": \"z.bmp\""), "not among 'frames'"},
        {"a file outside the folder", replaced("\"file\": \"p0001.bmp\"", "\"file\": \"../p0001.bmp\""), "file name"},
        {"not JSON", good.substr(0, good.size() / 2), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureSet parsed;
        EXPECT_FALSE(studio::ParsePicturesJson(c.json, parsed, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    fs::remove_all(dir);
}

// The new-shoe sign lies over the round's amount, whose digits stand in other columns in every
// frame. Each occurrence is compared as it was cut, with its own frame's amount left out: the
// sign is one picture shown and one not shown whatever the amount, the frames count as
// unchanged, and the names teach a sign that reads rightly in every frame, seen or not. The
// classic look's message bar is nearly white, as a covered column is painted.
TEST(Pictures, TheNewShoeSignIsOnePictureWhateverAmountLiesUnderIt) {
    auto scene = [](int result, bool minus, bool newShoe) {
        scene::Scene s = Table({"9c", "5d"}, {"Jh", "4s"}, 10, result);
        s.lossWord = !minus;
        s.newShoe = newShoe;
        if (result == 0) s.result.reset();
        return s;
    };
    // Amounts of one to three digits, after a minus or not, none, and the sign itself.
    const std::vector<scene::Scene> seen = {scene(5, false, false),   scene(25, false, false), scene(150, false, false),
                                            scene(-8, true, false),   scene(-999, true, false), scene(-120, false, false),
                                            scene(0, false, false),   scene(0, false, true),   scene(40, false, true)};
    const std::vector<scene::Scene> unseen = {scene(7, false, false), scene(88, false, false), scene(-450, true, false),
                                              scene(-3, false, false), scene(0, false, true)};
    for (const char* skin : {"classic", "night"}) {
        SCOPED_TRACE(skin);
        std::vector<studio::Frame> frames, others;
        for (const scene::Scene& s : seen) frames.push_back(testing::MakeFrame(skin, s, "f" + std::to_string(frames.size()) + ".bmp"));
        for (const scene::Scene& s : unseen) others.push_back(testing::MakeFrame(skin, s, "u" + std::to_string(others.size()) + ".bmp"));
        PictureSet set = studio::GroupPictures(frames);
        std::set<int> signs;
        for (const studio::Frame& f : frames) signs.insert(At(set, f.path, "newShoe", 0, Part::Shown)->id);
        EXPECT_EQ(signs.size(), 2u) << "one picture shown, one not shown";
        // The built-in sign reads the classic look, over the columns no amount covers.
        if (std::string(skin) == "classic") {
            EXPECT_EQ(At(set, frames.back().path, "newShoe", 0, Part::Shown)->suggested, std::optional<std::string>("shown"));
        }
        std::vector<std::string> mixed;
        testing::NameAllFromTruth(set, frames, mixed);
        for (const std::string& m : mixed) ADD_FAILURE() << "a group of different things: " << m;

        // Through pictures.json too, which keeps no covered columns of its own.
        const fs::path dir = fs::temp_directory_path() / ("tavrin-newshoe-" + std::to_string(::getpid()) + skin);
        std::string error;
        ASSERT_TRUE(studio::WritePictures(dir.string(), set, error)) << error;
        PictureSet back;
        ASSERT_TRUE(studio::ReadPictures(dir.string(), back, error)) << error;
        fs::remove_all(dir);
        studio::PicturesLearn learnt;
        std::vector<std::string> errors;
        ASSERT_TRUE(studio::LearnFromPictures(back, Bare(frames), {}, learnt, errors)) << errors.front();
        const bool taught = std::any_of(learnt.report.learnt.begin(), learnt.report.learnt.end(),
                                        [](const studio::TemplateReport& t) { return t.id == readmap::kNewShoe; });
        ASSERT_TRUE(taught) << "the new-shoe sign is learnt";
        GameReader reader(studio::SetOf(learnt.report));
        for (const std::vector<studio::Frame>* group : {&frames, &others})
            for (const studio::Frame& f : *group)
                EXPECT_EQ(studio::ReadFields(reader, f.image).newShoe, f.labels.newShoe) << f.name;
    }
}

// The whole path on the night look, which no embedded template reads: 150 frames without labels,
// each distinct picture named once from the truth, teach a pack that reads 150 unseen frames.
TEST(Pictures, NamesAloneTeachTheNightLook) {
    const std::vector<studio::Frame> training = testing::MakeFrames("night", 150, 1);
    const std::vector<studio::Frame> unseen = testing::MakeFrames("night", 150, 2);
    PictureSet set = studio::GroupPictures(training);
    std::vector<std::string> mixed;
    testing::NameAllFromTruth(set, training, mixed);
    for (const std::string& m : mixed) ADD_FAILURE() << "a group of different things: " << m;

    studio::PicturesLearn learnt;
    std::vector<std::string> errors;
    ASSERT_TRUE(studio::LearnFromPictures(set, Bare(training), {}, learnt, errors)) << errors.front();
    EXPECT_TRUE(learnt.unnamed.empty());
    for (const studio::TemplateReport& t : learnt.report.collisions) ADD_FAILURE() << "collision: " << t.name << " with " << t.rivalName;
    for (const std::string& m : learnt.report.misreads) ADD_FAILURE() << "misread: " << m;
    const studio::CheckReport check = studio::Check(studio::SetOf(learnt.report), unseen);
    for (const std::string& line : check.lines) ADD_FAILURE() << line;
    EXPECT_GE(check.right * 1000, check.total * 995);
}

// A short recording of about 30 hands (some 230 frames, many repeating a hand's bet and chip):
// few numbers show a lone digit, yet each must be cut into its digits, each named once, so that
// the names label every frame rightly and teach a pack that reads unseen frames.
TEST(Pictures, NamesFromThirtyHandsTeachTheNightLook) {
    const std::vector<studio::Frame> training = testing::MakeHands("night", 30, 1);
    const std::vector<studio::Frame> unseen = testing::MakeFrames("night", 150, 2);
    PictureSet set = studio::GroupPictures(training);
    std::vector<std::string> mixed;
    testing::NameAllFromTruth(set, training, mixed);
    for (const std::string& m : mixed) ADD_FAILURE() << "a group of different things: " << m;
    // Every digit is a picture of its own wherever the frames show it beside others.
    int digitNames = 0, longNames = 0;
    for (const Picture& p : set.pictures)
        if (p.part == Part::Digit && p.Field() != "chipIndex" && *p.name != "nothing") {
            ++digitNames;
            longNames += p.name->size() > 1 && *p.name != "minus" ? 1 : 0;
        }
    EXPECT_LE(longNames * 10, digitNames) << longNames << " of " << digitNames << " digit pictures hold several digits";

    // The names label every frame as it is.
    std::vector<studio::TableFields> labels;
    std::vector<std::string> errors;
    ASSERT_TRUE(studio::FrameLabels(set, Bare(training), labels, errors)) << errors.front();
    for (std::size_t i = 0; i < training.size(); ++i) {
        int stated = 0;
        for (const studio::WrongField& w : studio::Compare(labels[i], training[i].labels, stated))
            ADD_FAILURE() << training[i].name << ": " << w.key << " names " << w.read << ", truth " << w.labelled;
    }

    studio::PicturesLearn learnt;
    ASSERT_TRUE(studio::LearnFromPictures(set, Bare(training), {}, learnt, errors)) << errors.front();
    for (const std::string& m : learnt.report.misreads) ADD_FAILURE() << "misread: " << m;
    const studio::CheckReport check = studio::Check(studio::SetOf(learnt.report), unseen);
    for (const std::string& line : check.lines) ADD_FAILURE() << line;
    EXPECT_GE(check.right * 1000, check.total * 995);
    std::printf("%zu frames of 30 hands: %zu names, %zu templates learnt, %d of %d fields of unseen frames read right\n",
                training.size(), set.pictures.size(), learnt.report.learnt.size(), check.right, check.total);
}

// A name suggests itself for the unnamed pictures of the same shape (the same glyph in another
// colour, the same empty place on another background), and never wrongly: named one by one in
// the order they were found, the night look's pictures are each suggested rightly or not at all.
TEST(Pictures, EachNameSuggestsItselfForPicturesOfTheSameShape) {
    const std::vector<studio::Frame> frames = testing::MakeFrames("night", 40, 3);
    PictureSet set = studio::GroupPictures(frames);
    std::map<std::string, const studio::Frame*> byPath;
    for (const studio::Frame& f : frames) byPath[f.path] = &f;
    int shaped = 0;
    for (std::size_t i = 0; i < set.pictures.size(); ++i) {
        const Picture& p = set.pictures[i];
        const std::string truth = testing::NameFromTruth(byPath.at(p.seen.front().frame)->labels, p.seen.front(), p.cut.w);
        if (p.suggestedWhy.rfind("the shape of", 0) == 0) {
            ++shaped;
            EXPECT_EQ(*p.suggested, truth) << "picture " << p.id << " (" << studio::PartName(p.part) << " of " << p.Field() << "), " << p.suggestedWhy;
        }
        std::string error;
        ASSERT_TRUE(studio::SetName(set, p.id, truth, error)) << error;
        studio::SuggestFromNamed(set);
    }
    std::printf("%d of %zu pictures suggested by the shape of one named before\n", shaped, set.pictures.size());
    EXPECT_GE(shaped * 10, static_cast<int>(set.pictures.size())) << "the black ranks once the red ones are named, and the like";
}

}  // namespace
}  // namespace tavrin
