// The ticker file's reading, the text of the messages due, and the scrolling.

#include <ctime>

#include <gtest/gtest.h>

#include "ui/TickerParser.h"

namespace tavrin {
namespace {

std::time_t Local(int year, int month, int day, int hour, int minute) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

TEST(TickerTime, Forms) {
    struct Case {
        const char* line;
        std::time_t expected;
    };
    const Case cases[] = {
        {"3/15/2019 7:30 PM", Local(2019, 3, 15, 19, 30)},
        {"3/15/2019 7:30 AM", Local(2019, 3, 15, 7, 30)},
        {"3/15/2019 7:30", Local(2019, 3, 15, 7, 30)},
        {"3/15/2019-7:30", Local(2019, 3, 15, 7, 30)},           // a dash instead of the blank
        {"3/15/2019 - - 7:30PM", Local(2019, 3, 15, 19, 30)},    // blanks and dashes skipped
        {"3/15/2019 12:30 PM", Local(2019, 3, 16, 0, 30)},       // 12 PM reads as 24:30
        {"3/15/2019 12:30 AM", Local(2019, 3, 15, 12, 30)},      // AM changes nothing
        {"3/15/2019 7:30 pm", Local(2019, 3, 15, 7, 30)},        // the marker is upper case
        {"3/15/2019 7", Local(2019, 3, 15, 7, 0)},
        {"12/31/2019 23:59", Local(2019, 12, 31, 23, 59)},
    };
    for (const Case& c : cases) {
        std::time_t t = 0;
        ASSERT_TRUE(ParseTickerTime(c.line, t)) << c.line;
        EXPECT_EQ(t, c.expected) << c.line;
    }
    std::time_t t = 0;
    EXPECT_FALSE(ParseTickerTime("3/15/2019", t));
    EXPECT_FALSE(ParseTickerTime("", t));
}

TEST(TickerInt, DecimalPrefix) {
    EXPECT_EQ(ParseTickerInt("30"), 30);
    EXPECT_EQ(ParseTickerInt("  +30 seconds"), 30);
    EXPECT_EQ(ParseTickerInt("-5"), -5);
    EXPECT_EQ(ParseTickerInt("soon"), 0);
    EXPECT_EQ(ParseTickerInt("99999999999999"), 100000000);
}

constexpr const char* kRecordA = "1/1/2020 10:00 AM\n1/2/2020 10:00 AM\n30\nALL\nMessage A\n";

TEST(TickerFile, Records) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t records;
        const char* lastText;
    };
    const Case cases[] = {
        {"one record", kRecordA, 1, "Message A"},
        {"crlf, cr and blank lines", "\r\n1/1/2020 10:00\r\n\r\n1/2/2020 10:00\r30\r\n\n\nALL\rB\r\n", 1, "B"},
        {"incomplete record dropped", std::string(kRecordA) + "1/1/2020 10:00\n1/2/2020 10:00\n5\nALL\n", 1,
         "Message A"},
        {"one-character last line lost", std::string(kRecordA) + "1/1/2020 10:00\n1/2/2020 10:00\n5\nALL\nB", 1,
         "Message A"},
        {"two-character last line kept", std::string(kRecordA) + "1/1/2020 10:00\n1/2/2020 10:00\n5\nALL\nBC", 2,
         "BC"},
        {"one character with its line end kept", std::string(kRecordA) + "1/1/2020 10:00\n1/2/2020 10:00\n5\nALL\nB\n",
         2, "B"},
        {"malformed date stops, earlier records stay",
         std::string(kRecordA) + "1/1/2020\n1/2/2020 10:00\n5\nALL\nB\n" + kRecordA, 1, "Message A"},
        {"empty file", "", 0, nullptr},
        {"fewer than five lines", "1/1/2020 10:00\n1/2/2020 10:00\n5\nALL\n", 0, nullptr},
        {"byte-order mark", std::string("\xEF\xBB\xBF") + kRecordA, 1, "Message A"},
    };
    for (const Case& c : cases) {
        const auto items = ParseTickerFile(c.text);
        ASSERT_EQ(items.size(), c.records) << c.name;
        if (c.lastText) {
            EXPECT_EQ(items.back().strText, c.lastText) << c.name;
        }
    }
    const auto items = ParseTickerFile(kRecordA);
    EXPECT_EQ(items[0].tmStart, Local(2020, 1, 1, 10, 0));
    EXPECT_EQ(items[0].tmEnd, Local(2020, 1, 2, 10, 0));
    EXPECT_EQ(items[0].nSeconds, 30);
    EXPECT_EQ(items[0].strTag, "ALL");
}

TEST(TickerText, TagsWindowAndSeconds) {
    const std::vector<std::string> tags = {"ALL", "CASINOISLAND", "CARD", "POGO"};
    const std::time_t now = Local(2020, 6, 1, 12, 0);
    auto item = [&](const char* tag, const char* text, int seconds, std::time_t start, std::time_t end) {
        return TickerItem{start, end, seconds, tag, text};
    };
    const std::time_t before = now - 3600, after = now + 3600;
    const std::vector<TickerItem> items = {
        item("ALL", "A", 30, before, after),
        item("ALL ", "trailing blank", 30, before, after),
        item("all", "lower case", 30, before, after),
        item("PARTY", "other program", 30, before, after),
        item("POGO", "future", 30, after, after + 60),
        item("CARD", "past", 30, before - 60, before),
        item("CARD", "B", 60, now, now),  // both ends inclusive
    };
    EXPECT_EQ(BuildTickerText(items, tags, now, 0), "A ... B");
    EXPECT_EQ(BuildTickerText(items, tags, now, 29), "A ... B");
    EXPECT_EQ(BuildTickerText(items, tags, now, 30), "B");
    EXPECT_EQ(BuildTickerText(items, tags, now, 60), "");
}

TEST(TickerScroll, FittingTextStandsStillLongTextWraps) {
    TickerScroll scroll;
    EXPECT_EQ(scroll.Step(U"short", 10), U"short");
    EXPECT_EQ(scroll.Offset(), 0u);

    const std::u32string text = U"ABCDEFGH";
    EXPECT_EQ(scroll.Step(text, 4), U"ABCDEFGH");
    EXPECT_EQ(scroll.Step(text, 4), U"BCDEFGH");
    for (int i = 0; i < 4; ++i) scroll.Step(text, 4);
    EXPECT_EQ(scroll.Step(text, 4), U"GH ... ABCDEFGH");  // rest shorter than the strip
    EXPECT_EQ(scroll.Step(text, 4), U"H ... ABCDEFGH");
    EXPECT_EQ(scroll.Step(text, 4), U"ABCDEFGH");          // round again

    for (int i = 0; i < 6; ++i) scroll.Step(text, 4);
    EXPECT_EQ(scroll.Offset(), 7u);
    // The text was rebuilt shorter than the offset: start again instead of reading past it.
    EXPECT_EQ(scroll.Step(U"WXYZ12", 3), U"WXYZ12");
}

}  // namespace
}  // namespace tavrin
