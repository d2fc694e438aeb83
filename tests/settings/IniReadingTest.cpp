// Damaged and unusual settings files are read as far as they make sense, and a write into them
// changes only the line it must.

#include <string>

#include <gtest/gtest.h>

#include "settings/IniDocument.h"

namespace tavrin {
namespace {

struct ReadCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    const char* expected;  // nullptr: not found
};

TEST(IniReading, DamagedAndUnusualFiles) {
    const std::string longLine(100000, 'z');
    const ReadCase cases[] = {
        {"utf8 bom", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
        {"crlf", "[S]\r\nk=v\r\nm=w\r\n", "S", "m", "w"},
        {"lone cr", "[S]\rk=v\rm=w", "S", "m", "w"},
        {"mixed ends", "[S]\r\n\rk=v\n\r\nm=w", "S", "m", "w"},
        {"no final line end", "[S]\nk=v", "S", "k", "v"},
        {"blanks around everything", "  [ S ]  \n\t k \t=\t v w \t\n", "s", "K", "v w"},
        {"missing closing bracket", "[S\nk=v\n", "S", "k", "v"},
        {"text behind the bracket", "[S] trailing\nk=v\n", "S", "k", "v"},
        {"last bracket wins", "[a]b]\nk=v\n", "a]b", "k", "v"},
        {"entries before any section", "k=v\n[S]\n", "S", "k", nullptr},
        {"comment is not a key", "[S]\n;k=v\n#k=w\n", "S", ";k", nullptr},
        {"first duplicate wins", "[S]\nk=1\nk=2\n", "S", "k", "1"},
        {"section in two parts", "[S]\na=1\n[T]\n[s]\nk=2\n", "S", "k", "2"},
        {"very long line", "[S]\nk=" + longLine + "\nm=1\n", "S", "m", "1"},
        {"zero bytes", std::string("[S]\nk=a\0b\n\0\0\nm=1\n", 17), "S", "m", "1"},
        {"binary garbage", std::string("\xFF\x00[\x01\x80=\n]]]\n[S]\nk=v\n", 19), "S", "k", "v"},
        {"utf16 le", std::string("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0v\0", 18), "S", "k", "v"},
        {"utf16 be odd length", std::string("\xFE\xFF\0[\0S\0]\0\n\0k\0=\0v\0", 17), "S", "k", "v\xEF\xBF\xBD"},
        {"empty file", "", "S", "k", nullptr},
    };
    for (const ReadCase& c : cases) {
        const auto value = IniDocument::Parse(c.file).Find(c.section, c.key);
        if (c.expected) {
            EXPECT_EQ(value.value_or("<missing>"), c.expected) << c.name;
        } else {
            EXPECT_FALSE(value.has_value()) << c.name;
        }
    }
}

TEST(IniReading, UnchangedDocumentSerialisesToItsOwnBytes) {
    const std::string files[] = {
        "\xEF\xBB\xBF; c\r\n[S]\r\n k = v \r\n\r\n",
        "[S\rk=v\r\rjunk",
        std::string("\xFF\xFE[\0S\0]\0\n\0", 10),
    };
    for (const std::string& file : files) EXPECT_EQ(IniDocument::Parse(file).Serialize(), file);
}

TEST(IniReading, WritesIntoUnusualFilesKeepTheirForm) {
    IniDocument doc = IniDocument::Parse("[S]\rk=v");  // lone CR ends, unterminated last line
    ASSERT_TRUE(doc.Set("S", "m", "w"));
    EXPECT_EQ(doc.Serialize(), "[S]\rk=v\rm=w\r");

    IniDocument wide = IniDocument::Parse(std::string("\xFF\xFE[\0S\0]\0\n\0", 10));
    ASSERT_TRUE(wide.Set("S", "k", "\xC3\xA9"));  // é
    EXPECT_EQ(wide.Serialize(), std::string("\xFF\xFE[\0S\0]\0\n\0k\0=\0\xE9\0\n\0", 18));

    IniDocument missingBracket = IniDocument::Parse("[S\nk=v\n");
    ASSERT_TRUE(missingBracket.Set("S", "k", "2"));
    EXPECT_EQ(missingBracket.Serialize(), "[S\nk=2\n");
}

}  // namespace
}  // namespace tavrin
