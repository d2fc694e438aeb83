#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sim/SimDesktop.h"
#include "vision/ExtBitmap.h"
#include "vision/GlyphTable.h"
#include "vision/TextRecog.h"
#include "vision/WindowSnapshot.h"

namespace tavrin {
namespace {


constexpr COLORREF kWhite = 0xFFFFFF;

TEST(GlyphTable, LayoutAndRecords) {
    EXPECT_EQ(g_glyphTable.size(), 2379u);
    EXPECT_EQ(g_glyphTable[0], 2001);
    EXPECT_EQ(g_glyphTable[1], 2);
    EXPECT_EQ(g_glyphTable[2], 0);
    EXPECT_EQ(g_glyphTable.back(), 2000);
    const std::vector<GlyphRecord> records = GlyphRecords();
    ASSERT_EQ(records.size(), 45u);
    std::string chars;
    for (const GlyphRecord& r : records) chars.push_back(r.character);
    EXPECT_EQ(chars, "710538624951126357198047591638046427011298943");
    EXPECT_TRUE(GlyphRecords(1234).empty());
    for (char d = '0'; d <= '9'; ++d) ASSERT_NE(FindDigitGlyph(d), nullptr) << d;
}

// A glyph record drawn into a CxImage (white on black) of exactly its size.
CxImage Draw(const GlyphRecord& g) {
    CxImage img;
    img.Create(g.Width(), g.Height(), 24);
    ForEachGlyphPixel(g, 0, 0, [&](int x, int y, bool text) {
        img.SetPixelColor(x, g.Height() - 1 - y, text ? kWhite : 0);
    });
    return img;
}

TEST(TextRecog, EveryRecordReadsBackAsItsDigit) {
    TextRecog recog;
    for (const GlyphRecord& g : GlyphRecords())
        EXPECT_EQ(recog.RecogniseGlyph(Draw(g), kWhite, 0, 25), g.character) << g.character;
    // Text colours within the tolerance are text too.
    const GlyphRecord& seven = *FindDigitGlyph('7');
    CxImage grey = Draw(seven);
    for (int y = 0; y < grey.GetHeight(); ++y)
        for (int x = 0; x < grey.GetWidth(); ++x)
            if (grey.GetPixelColor(x, y).red == 255) grey.SetPixelColor(x, y, MakeColour(230, 240, 235));
    EXPECT_EQ(recog.RecogniseGlyph(grey, kWhite, 0, 25), '7');
    EXPECT_EQ(recog.RecogniseGlyph(CxImage(), kWhite, 0, 25), '.');
    CxImage blank;
    blank.Create(5, 5, 24);
    std::fill(blank.GetBits(0), blank.GetBits(0) + 5 * blank.GetEffWidth(), 0);
    EXPECT_EQ(recog.RecogniseGlyph(blank, kWhite, 0, 25), '.');
}

// The record's signature, altered by `change`, against the record itself.
bool Accepts(const GlyphRecord& g, const std::function<void(std::vector<std::vector<int>>&)>& change) {
    std::vector<std::vector<int>> rows = g.rows;
    change(rows);
    std::vector<int> sig, rec;
    for (const auto& r : rows) {
        sig.insert(sig.end(), r.begin(), r.end());
        sig.push_back(0);
    }
    sig.push_back(-1);
    for (const auto& r : g.rows) {
        rec.insert(rec.end(), r.begin(), r.end());
        rec.push_back(0);
    }
    rec.push_back(-7);
    return TextRecog::MatchRecord(sig, rec, 2, 0);
}

TEST(TextRecog, RecordComparisonTolerances) {
    const GlyphRecord g = GlyphRecords()[0];  // "7", 13 rows of three runs
    struct Case {
        const char* what;
        std::function<void(std::vector<std::vector<int>>&)> change;
        bool accepted;
    };
    const Case cases[] = {
        {"unchanged", [](auto&) {}, true},
        {"every run off by 2", [](auto& rows) { for (auto& r : rows) for (int& v : r) v += 2; }, true},
        {"two runs off by 3", [](auto& rows) { rows[0][1] += 3; rows[5][0] += 3; }, true},
        {"three runs off by 3", [](auto& rows) { rows[0][1] += 3; rows[5][0] += 3; rows[9][2] += 3; }, false},
        {"one row more", [](auto& rows) { rows.push_back(rows.back()); }, false},
        {"one row fewer", [](auto& rows) { rows.pop_back(); }, false},
        {"a run more in one row", [](auto& rows) { rows[3].push_back(1); }, false},
        {"a run fewer in one row", [](auto& rows) { rows[3].pop_back(); }, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Accepts(g, c.change), c.accepted) << c.what;

    // The same through the whole lookup, keeping the glyph's width: its top row "1 7 1" drawn
    // as "1 4 4" differs in two runs by 3 and still reads "7"; drawn as "4 1 4" it differs in
    // three runs (by 3, 6 and 3) and matches no record.
    TextRecog recog;
    GlyphRecord two = g, three = g;
    two.rows[0] = {1, 4, 4};
    three.rows[0] = {4, 1, 4};
    EXPECT_EQ(recog.RecogniseGlyph(Draw(two), kWhite, 0, 25), '7');
    EXPECT_EQ(recog.RecogniseGlyph(Draw(three), kWhite, 0, 25), '.');
}

class ReadTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        wnd = desktop.AddWindow(MakeWindowSpec("W", "window", {0, 0, 200, 100}, 0));
        recog.Init(wnd, Point{}, kGlyphFont);
    }

    // Draws the text pixels of a digit's first record with its top-left at (x, y); returns the
    // x after its right blank column.
    int Put(char digit, int x, int y) {
        const GlyphRecord& g = *FindDigitGlyph(digit);
        ForEachGlyphPixel(g, x, y, [&](int px, int py, bool text) {
            if (text) page.Set(px, py, kWhite);
        });
        return x + g.Width();
    }
    std::string Read(int left, int top, int right, int bottom) {
        desktop.SetWindowPixels(wnd, page);
        snapshot.Take(wnd);
        return recog.ReadText(snapshot, left, top, right, bottom, kWhite, 0, 25, 1, GlyphTrim::On);
    }

    SimDesktop desktop{{300, 200}};
    SimImage page{200, 100, 0};  // the window's pixels
    WindowSnapshot snapshot{desktop};
    WindowId wnd = kNoWindow;
    TextRecog recog;
};

TEST_F(ReadTextTest, ReadsADrawnNumber) {
    int x = Put('1', 12, 24);
    x = Put('2', x, 24);
    x = Put('5', x + 2, 24);
    Put('0', x, 24);
    const std::string text = Read(10, 20, 79, 40);  // 70 x 21, as the result amount
    EXPECT_EQ(text, "1250");
    EXPECT_EQ(TextRecog::ParseNumber(text), 1250);
    EXPECT_EQ(Read(100, 20, 169, 40), "");  // no text pixel at all
}

TEST_F(ReadTextTest, TouchingDigitsReadAsOneUnknownGlyph) {
    // The "1"'s rightmost text column is 2 left of its width; start the "0" so that its first
    // text column follows it directly.
    const int x = Put('1', 12, 24);
    Put('0', x - 2, 24);
    EXPECT_EQ(Read(10, 20, 79, 40), ".");
}

TEST_F(ReadTextTest, ADigitTouchingTheLeftEdgeIsSkipped) {
    int x = Put('7', 10, 24);  // its text starts at column 11
    Put('3', x, 24);
    EXPECT_EQ(Read(11, 20, 79, 40), "3");
    EXPECT_EQ(Read(10, 20, 79, 40), "73");
}

TEST(TextRecog, ParseNumber) {
    struct Case {
        const char* text;
        int want;
    };
    const Case cases[] = {{"12.5", 125}, {"-7", -7}, {"", 0}, {"..", 0}, {"1-2", 12},
                          {"x-5", 5},    {"007", 7}, {"99999999999", 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(TextRecog::ParseNumber(c.text), c.want) << c.text;
}

TEST(GlyphTable, DrawGlyphPaintsBothKindsInsideThePicture) {
    const GlyphRecord& one = *FindDigitGlyph('1');
    CExtBitmap pic;
    pic.Create(one.Width() + 2, one.Height(), MakeColour(1, 2, 3));
    DrawGlyph(one, pic, 1, 0, kWhite, 0);
    EXPECT_EQ(pic.GetPixelColor(0, 0), MakeColour(1, 2, 3));  // left of the glyph: untouched
    EXPECT_EQ(pic.GetPixelColor(1, 0), 0u);                    // its background run
    EXPECT_EQ(pic.GetPixelColor(1 + 4, 0), kWhite);            // first row: 4 background, 1 text
    DrawGlyph(one, pic, -3, 5, kWhite, 0);                     // clipped, never wraps
    EXPECT_EQ(pic.GetPixelColor(pic.m_nWidth - 1, 4), MakeColour(1, 2, 3));
}

}  // namespace
}  // namespace tavrin
