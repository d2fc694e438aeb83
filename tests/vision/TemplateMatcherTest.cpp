// TemplateMatcher and TemplateChain must answer exactly what CExtBitmap::MatchAt answers, so these
// tests compare them with MatchAt over seeded random templates, images and placements (edges,
// key pixels and reads outside the buffer included) and over the reader's own card templates.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/vision/TestImages.h"
#include "capture/BoardTemplates.h"
#include "vision/TemplateMatcher.h"

namespace tavrin {
namespace {

using test::Solid;

// A few colours close to one another and to the two keys, so that tolerances decide.
constexpr COLORREF kPalette[] = {
    g_clrTemplateKey, g_clrDigitKey, 0x000000, 0x101010, 0x00FEFEFE, 0x000001FE, 0x00203040, 0x00243444, 0x00808080,
};
constexpr double kTolerances[] = {-1.0, 0.0, 1.4142, 1.4143, 5.0, 28.0, 45.0, 135.0, 441.8};

class RandomPictures {
public:
    explicit RandomPictures(unsigned seed) : m_rng(seed) {}

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    COLORREF Colour() { return kPalette[Uniform(0, static_cast<int>(std::size(kPalette)) - 1)]; }

    CExtBitmap Picture(int w, int h) {
        CExtBitmap b = Solid(w, h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.SetPixelColor(x, y, Colour());
        return b;
    }

    // A copy of `tmpl` at (x, y) of `image`, its key pixels left as they were, so that some
    // placements match.
    void Plant(CExtBitmap& image, const CExtBitmap& tmpl, int x, int y, COLORREF key) {
        for (int ty = 0; ty < tmpl.m_nHeight; ++ty)
            for (int tx = 0; tx < tmpl.m_nWidth; ++tx)
                if (tmpl.GetPixelColor(tx, ty) != key) image.SetPixelColor(x + tx, y + ty, tmpl.GetPixelColor(tx, ty));
    }

private:
    std::mt19937 m_rng;
};

TEST(TemplateMatcher, AgreesWithMatchAtEverywhere) {
    RandomPictures rnd(20240611);
    int matches = 0, tests = 0;
    for (int round = 0; round < 400; ++round) {
        const COLORREF key = round % 2 ? g_clrTemplateKey : g_clrDigitKey;
        const double tol = kTolerances[round % std::size(kTolerances)];
        CExtBitmap tmpl = rnd.Picture(rnd.Uniform(1, 5), rnd.Uniform(1, 5));
        CExtBitmap image = rnd.Picture(rnd.Uniform(1, 9), rnd.Uniform(1, 9));
        rnd.Plant(image, tmpl, rnd.Uniform(-2, 6), rnd.Uniform(-2, 6), key);
        const TemplateMatcher matcher(tmpl, key, tol);
        // Every placement from well outside the top-left to well past the bottom-right.
        for (int y = -6; y <= image.m_nHeight + 1; ++y)
            for (int x = -6; x <= image.m_nWidth + 1; ++x) {
                const bool want = tmpl.MatchAt(image, x, y, key, tol);
                ASSERT_EQ(matcher.Test(image, x, y), want)
                    << "round " << round << " at " << x << "," << y << " tolerance " << tol;
                matches += want;
                ++tests;
            }
    }
    // The sweep is only worth something if both answers come up often.
    EXPECT_GT(matches, tests / 50);
    EXPECT_LT(matches, tests / 2);
}

TEST(TemplateMatcher, TemplatesThatCompareNothingAndImagesWithoutPixels) {
    const CExtBitmap image = Solid(4, 4, 0x00FFFFFF);
    EXPECT_FALSE(TemplateMatcher().Test(image, 0, 0));
    EXPECT_FALSE(TemplateMatcher(CExtBitmap(), g_clrTemplateKey, 441.8).Test(image, 0, 0));
    EXPECT_FALSE(TemplateMatcher(Solid(2, 2, g_clrTemplateKey), g_clrTemplateKey, 441.8).Test(image, 1, 1));
    EXPECT_EQ(TemplateMatcher(Solid(2, 2, g_clrTemplateKey), g_clrTemplateKey, 441.8).Pixels().size(), 0u);

    // An image without pixels reads black everywhere: a black template matches it, in and out.
    const TemplateMatcher black(Solid(2, 2, 0), g_clrTemplateKey, 0.0);
    const CExtBitmap none;
    EXPECT_TRUE(black.Test(none, 0, 0));
    EXPECT_TRUE(black.Test(none, -5, 7));
    CExtBitmap released = Solid(4, 4, 0x00FFFFFF);
    released.Release();
    EXPECT_TRUE(black.Test(released, 1, 1));
}

TEST(TemplateChain, FirstMatchIsTheFirstTemplateThatMatches) {
    RandomPictures rnd(7);
    int found = 0, places = 0;
    for (int round = 0; round < 150; ++round) {
        const COLORREF key = round % 3 ? g_clrTemplateKey : g_clrDigitKey;
        std::vector<CExtBitmap> tmpls;
        std::vector<double> tols;
        std::vector<TemplateMatcher> matchers;
        // One long chain: the tests past those the probes serve are still tried, in order.
        const int count = round == 0 ? static_cast<int>(TemplateChain::kProbedTests) + 8 : rnd.Uniform(1, 12);
        for (int i = 0; i < count; ++i) {
            // Now and then an empty or all-key template, which never matches.
            const int kind = rnd.Uniform(0, 9);
            tmpls.push_back(kind == 0 ? CExtBitmap()
                            : kind == 1 ? Solid(2, 3, key)
                                        : rnd.Picture(rnd.Uniform(1, 6), rnd.Uniform(1, 6)));
            tols.push_back(kTolerances[static_cast<std::size_t>(rnd.Uniform(1, static_cast<int>(std::size(kTolerances)) - 2))]);
            matchers.emplace_back(tmpls.back(), key, tols.back());
        }
        const TemplateChain chain(matchers);
        CExtBitmap image = rnd.Picture(rnd.Uniform(4, 14), rnd.Uniform(4, 12));
        for (int k = 0; k < 3; ++k)
            rnd.Plant(image, tmpls[static_cast<std::size_t>(rnd.Uniform(0, count - 1))], rnd.Uniform(-1, 10),
                      rnd.Uniform(-1, 8), key);
        for (int y = -4; y <= image.m_nHeight; ++y)
            for (int x = -4; x <= image.m_nWidth; ++x) {
                int want = -1;
                for (int i = 0; i < count && want < 0; ++i)
                    if (tmpls[static_cast<std::size_t>(i)].MatchAt(image, x, y, key, tols[static_cast<std::size_t>(i)]))
                        want = i;
                ASSERT_EQ(chain.FirstMatch(image, x, y), want) << "round " << round << " at " << x << "," << y;
                found += want >= 0;
                ++places;
            }
    }
    EXPECT_GT(found, places / 50);
}

// The reader's card chain (rank glyphs and card back, in the reader's order) on a card-white
// image carrying every one of those templates, tested at every place: the probes chosen from the
// real pictures rule out only templates that MatchAt rejects too.
TEST(TemplateChain, CardTemplatesAgreeWithMatchAtOnAPlantedImage) {
    const BoardTemplates t;
    struct Entry {
        const CExtBitmap* tmpl;
        double tol;
    };
    std::vector<Entry> entries = {{&t.m_tmplRankRed[0], 135.0}, {&t.m_tmplRankBlack[0], 135.0}, {&t.m_tmplCardBack, 45.0}};
    for (std::size_t i = 1; i < 13; ++i) {
        entries.push_back({&t.m_tmplRankRed[i], 135.0});
        entries.push_back({&t.m_tmplRankBlack[i], 135.0});
    }
    std::vector<TemplateMatcher> matchers;
    for (const Entry& e : entries) matchers.emplace_back(*e.tmpl, g_clrTemplateKey, e.tol);
    const TemplateChain chain(matchers);
    ASSERT_GT(chain.ProbeCount(), 0u);

    // Nine templates a row, 14 pixels apart, three rows; a green band for the table between them.
    RandomPictures rnd(3);
    CExtBitmap image = Solid(9 * 14 + 4, 3 * 20 + 4, 0x00FEFEFE);
    for (int x = 0; x < image.m_nWidth; ++x)
        for (int y = 18; y < 21; ++y) image.SetPixelColor(x, y, 0x00325A13);
    for (std::size_t i = 0; i < entries.size(); ++i)
        rnd.Plant(image, *entries[i].tmpl, 2 + 14 * static_cast<int>(i % 9), 1 + 20 * static_cast<int>(i / 9),
                  g_clrTemplateKey);

    int found = 0;
    for (int y = -2; y < image.m_nHeight; ++y)
        for (int x = -2; x < image.m_nWidth; ++x) {
            int want = -1;
            for (std::size_t i = 0; i < entries.size() && want < 0; ++i)
                if (entries[i].tmpl->MatchAt(image, x, y, g_clrTemplateKey, entries[i].tol)) want = static_cast<int>(i);
            ASSERT_EQ(chain.FirstMatch(image, x, y), want) << x << "," << y;
            found += want >= 0;
        }
    EXPECT_GE(found, static_cast<int>(entries.size()));
}

}  // namespace
}  // namespace tavrin
