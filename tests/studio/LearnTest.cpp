// Learning templates: the mask, the tolerance, collisions and the lists of what to record next,
// and the whole path on a skin the embedded templates cannot read.

#include <gtest/gtest.h>

#include "capture/ReadingMap.h"
#include "studio/Learn.h"
#include "tests/studio/StudioFrames.h"

namespace tavrin {
namespace {

using studio::Built;
using studio::Cut;

Cut Solid(int w, int h, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    Cut c;
    c.w = w;
    c.h = h;
    for (int i = 0; i < w * h; ++i) c.bgr.insert(c.bgr.end(), {b, g, r});
    return c;
}

void SetPixel(Cut& c, int i, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    c.bgr[static_cast<std::size_t>(i) * 3] = b;
    c.bgr[static_cast<std::size_t>(i) * 3 + 1] = g;
    c.bgr[static_cast<std::size_t>(i) * 3 + 2] = r;
}

TEST(BuildTemplate, MasksOnlyThePixelsThatVaryAndKeepsSteadyOnesOffTheKey) {
    // Three 3 x 1 samples: pixel 0 steady dark, pixel 1 varies (felt under a moving card),
    // pixel 2 steady and exactly white, the white key.
    std::vector<Cut> samples(3, Solid(3, 1, 10, 20, 30));
    for (Cut& s : samples) SetPixel(s, 2, 255, 255, 255);
    SetPixel(samples[1], 1, 200, 200, 200);
    SetPixel(samples[1], 0, 12, 22, 32);  // noise within the steady distance

    const Built t = studio::BuildTemplate(samples, g_clrTemplateKey);
    EXPECT_EQ(t.masked, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(t.compared, 2);
    // The masked pixel is painted in the key; the steady white is nudged off it and still compared.
    EXPECT_EQ(t.picture.bgr[3], 255);
    EXPECT_EQ(t.picture.bgr[5], 255);
    EXPECT_NE(std::vector<std::uint8_t>(t.picture.bgr.begin() + 6, t.picture.bgr.end()),
              (std::vector<std::uint8_t>{255, 255, 255}));
    // Median, not mean: the odd sample does not pull the steady pixel.
    EXPECT_EQ(t.picture.bgr[0], 10);
    EXPECT_NEAR(studio::Distance(t, samples[1]), std::sqrt(12.0), 1e-9);

    // A red-key template nudges pure red the same way.
    const Built red = studio::BuildTemplate({Solid(1, 1, 0, 0, 255)}, g_clrDigitKey);
    EXPECT_EQ(red.compared, 1);
    EXPECT_EQ(red.picture.bgr[2], 254);
}

TEST(SuggestTolerance, MarginAboveTheSamplesButNeverPastHalfwayToTheRival) {
    struct Case {
        double own, rival, want;
    } const cases[] = {
        {0, -1, studio::kMargin},            // no rival: the full margin
        {10, 200, 10 + studio::kMargin},     // a far rival does not limit it
        {0, 30, 15},                         // a near rival: halfway
        {20.04, 20.1, 20.1},                 // barely separated: just above its own samples
        {7.25, -1, 31.2},                    // one decimal, rounded down when that stays above own
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(studio::SuggestTolerance(c.own, c.rival), c.want) << c.own << " " << c.rival;
}

TEST(Learn, ATemplateMatchingAnotherLabelsSampleIsAReportedCollisionAndNotWritten) {
    // Two copies of one frame, the user's first card labelled truly in one and as the next rank
    // in the other: each of the two templates matches the other's sample exactly.
    std::vector<studio::Frame> frames = testing::MakeFrames("night", 8, 7);
    const auto dealt = std::find_if(frames.begin(), frames.end(), [](const studio::Frame& f) {
        return f.labels.player && !f.labels.player->empty() && (*f.labels.player)[0].m_nRank < kRankAce;
    });
    ASSERT_NE(dealt, frames.end());
    const Card shown = (*dealt->labels.player)[0];
    std::vector<studio::Frame> pair(2);
    for (studio::Frame& f : pair) {
        f.name = dealt->name;
        f.labelled = true;
        f.image.Create(dealt->image.m_nWidth, dealt->image.m_nHeight);
        std::copy(dealt->image.Bits(), dealt->image.Bits() + dealt->image.m_nWidth * dealt->image.m_nHeight * 4,
                  f.image.MutableBits());
    }
    pair[0].labels.player = std::vector<Card>{shown};
    pair[1].labels.player = std::vector<Card>{Card(shown.m_nRank + 1, shown.m_nSuit)};

    studio::LearnOptions options;
    options.minSamples = 1;
    const studio::LearnReport r = studio::Learn(pair, options);
    const bool red = shown.m_nSuit == kSuitHearts || shown.m_nSuit == kSuitDiamonds;
    const int first = (red ? readmap::kRankRed2 : readmap::kRankBlack2) + shown.m_nRank - 2;
    std::vector<int> collided;
    for (const studio::TemplateReport& t : r.collisions) collided.push_back(t.id);
    EXPECT_NE(std::find(collided.begin(), collided.end(), first), collided.end());
    EXPECT_NE(std::find(collided.begin(), collided.end(), first + 1), collided.end());
    EXPECT_FALSE(r.bmps.count(first));
    EXPECT_FALSE(r.bmps.count(first + 1));
    // The suit is the same in both labels: learnt, not a collision.
    EXPECT_TRUE(r.bmps.count(readmap::kSuitDiamond + shown.m_nSuit - 1));
}

TEST(Learn, ListsTemplatesNoFrameShowsAndThoseWithTooFewSamples) {
    std::vector<studio::Frame> frames = testing::MakeFrames("night", 1, 11);
    frames[0].labels = {};
    frames[0].labels.hit = true;
    frames[0].labels.player = std::vector<Card>{Card(kRankAce, kSuitSpades)};
    const studio::LearnReport r = studio::Learn(frames, {});
    auto listed = [](const std::vector<std::string>& list, const std::string& name) {
        return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return s.rfind(name + ":", 0) == 0; });
    };
    EXPECT_TRUE(listed(r.tooFew, "black A"));
    EXPECT_TRUE(listed(r.tooFew, "hit"));
    EXPECT_TRUE(listed(r.missing, "red Q"));
    EXPECT_TRUE(listed(r.missing, "seat prompt"));
    EXPECT_FALSE(listed(r.missing, "anchor"));  // cut from a window capture, not learnt
    EXPECT_TRUE(r.bmps.empty());
}

// The whole path on the night skin, which no embedded template reads: learnt from 150 labelled
// frames, the pack reads 150 frames it never saw with at least 99.5 % of the fields right.
TEST(Learn, APackLearntFromNightFramesReadsUnseenNightFrames) {
    const std::vector<studio::Frame> training = testing::MakeFrames("night", 150, 1);
    const std::vector<studio::Frame> unseen = testing::MakeFrames("night", 150, 2);

    const studio::CheckReport stock = studio::Check(TemplateSet::Embedded(), unseen);
    EXPECT_LT(stock.right, stock.total * 3 / 4) << "the embedded templates should not read night";

    const studio::LearnReport r = studio::Learn(training, {});
    for (const studio::TemplateReport& t : r.collisions) ADD_FAILURE() << "collision: " << t.name << " with " << t.rivalName;
    for (const std::string& m : r.misreads) ADD_FAILURE() << "misread: " << m;

    const studio::CheckReport check = studio::Check(studio::SetOf(r), unseen);
    for (const std::string& line : check.lines) ADD_FAILURE() << line;
    EXPECT_GE(check.right * 1000, check.total * 995);
}

}  // namespace
}  // namespace tavrin
