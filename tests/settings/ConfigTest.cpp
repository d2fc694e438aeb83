// The settings file as the program uses it: defaults, the save order, writes that keep the user's
// own text, failed writes that leave the file whole, and the length limits.

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include <gtest/gtest.h>

#include "settings/Config.h"
#include "settings/ProgramOptions.h"
#include "tests/settings/TempDir.h"

namespace tavrin {
namespace {

using test::TempDirTest;

class ConfigTest : public TempDirTest {
protected:
    std::string Ini() const { return PathOf("Tavrin.ini"); }
};

constexpr const char* kFreshSave =
    "[OPTIONS]\n"
    "PlayWithRobot=1\n"
    "CardCount=0\n"
    "bMeldImmediately=0\n"
    "bSaveGoldCards=0\n"
    "AlwaysOnTop=1\n"
    "AlwaysHint=1\n"
    "MinimizeToTray=0\n"
    "AlwaysPlayAgain=1\n"
    "PlayTime=0\n"
    "PlaySoundStartup2=0\n"
    "SoundFile=Ondrel.wav\n"
    "PlaySpeed=1000\n"
    "SplitAAOnly=0\n"
    "BuyInsurance=0\n"
    "UseWild=1\n"
    "value1=0\n"
    "TemplatePack=\n"
    "KeepHandHistory=1\n"
    "StopKey=Pause\n"
    "DesktopBackend=auto\n"
    "Advice=0\n";

TEST_F(ConfigTest, MissingFileLoadsTheDefaults) {
    ProgramOptions options;
    options.SoundFile = "changed";
    options.PlaySpeed = 1;
    options.Load(CConfig(Ini()));
    EXPECT_EQ(options, ProgramOptions());
    EXPECT_EQ(options.SoundFile, "Ondrel.wav");
    EXPECT_FALSE(std::filesystem::exists(Ini())) << "reading must not create the file";
}

TEST_F(ConfigTest, FirstSaveWritesTheSixteenKeysInSaveOrder) {
    CConfig config(Ini());
    ProgramOptions().Save(config);
    EXPECT_EQ(ReadFile(Ini()), kFreshSave);
    EXPECT_EQ(FileCount(), 1u) << "no temporary file may stay behind";
}

TEST_F(ConfigTest, SaveAndLoadRoundTripEveryField) {
    ProgramOptions written;
    written.PlayWithRobot = 0;
    written.bMeldImmediately = 7;
    written.CardCount = 1;
    written.bSaveGoldCards = 1;
    written.AlwaysOnTop = 0;
    written.AlwaysHint = 0;
    written.MinimizeToTray = 1;
    written.AlwaysPlayAgain = 0;
    written.PlayTime = -1;
    written.PlaySoundStartup2 = 1;
    written.SoundFile = "sounds\\a b=c.wav";
    written.PlaySpeed = 4500;
    written.SplitAAOnly = 1;
    written.BuyInsurance = 1;
    written.UseWild = 0;
    written.value1 = 1;
    CConfig config(Ini());
    written.Save(config);
    ProgramOptions read;
    read.Load(config);
    EXPECT_EQ(read, written);
}

TEST_F(ConfigTest, SaveKeepsTheUsersTextAndReplacesValuesInPlace) {
    const std::string before =
        "\xEF\xBB\xBF; my settings\r\n"
        "[PogoRooms]\r\n"
        "Lobby=https://example.org/a?b=c\r\n"
        "\r\n"
        "[options]   \r\n"
        "  playspeed = 150   ; slow\r\n"
        "# a comment inside\r\n"
        "Custom=keep me\r\n"
        "\r\n"
        "[WINDOW]\r\n"
        "EXPANDED=1";
    WriteFile(Ini(), before);
    CConfig config(Ini());
    EXPECT_EQ(config.GetInt("OPTIONS", "PlaySpeed", 0), 150);

    ProgramOptions options;
    options.PlaySpeed = 2500;
    options.Save(config);

    const std::string after = ReadFile(Ini());
    const std::string expected =
        "\xEF\xBB\xBF; my settings\r\n"
        "[PogoRooms]\r\n"
        "Lobby=https://example.org/a?b=c\r\n"
        "\r\n"
        "[options]   \r\n"
        "  playspeed = 2500\r\n"
        "# a comment inside\r\n"
        "Custom=keep me\r\n"
        "PlayWithRobot=1\r\n"
        "CardCount=0\r\n"
        "bMeldImmediately=0\r\n"
        "bSaveGoldCards=0\r\n"
        "AlwaysOnTop=1\r\n"
        "AlwaysHint=1\r\n"
        "MinimizeToTray=0\r\n"
        "AlwaysPlayAgain=1\r\n"
        "PlayTime=0\r\n"
        "PlaySoundStartup2=0\r\n"
        "SoundFile=Ondrel.wav\r\n"
        "SplitAAOnly=0\r\n"
        "BuyInsurance=0\r\n"
        "UseWild=1\r\n"
        "value1=0\r\n"
        "TemplatePack=\r\n"
        "KeepHandHistory=1\r\n"
        "StopKey=Pause\r\n"
        "DesktopBackend=auto\r\n"
        "Advice=0\r\n"
        "\r\n"
        "[WINDOW]\r\n"
        "EXPANDED=1";
    EXPECT_EQ(after, expected);
}

TEST_F(ConfigTest, EveryReadSeesTheFileAsItIsNow) {
    CConfig config(Ini());
    EXPECT_TRUE(config.WriteInt("WINDOW", "EXPANDED", 1));
    EXPECT_EQ(config.GetInt("window", "expanded", -1), 1);
    WriteFile(Ini(), "[WINDOW]\nEXPANDED=0\n");
    EXPECT_EQ(config.GetInt("WINDOW", "EXPANDED", -1), 0);
    std::filesystem::remove(Ini());
    EXPECT_EQ(config.GetInt("WINDOW", "EXPANDED", -1), -1);
}

TEST_F(ConfigTest, WritesCreateSectionAndKeyAndReplaceTheFirstOccurrence) {
    WriteFile(Ini(), "[A]\nx=1\n[B]\ny=2\n\n; about C\n[a]\nx=3\nz=4\n");
    CConfig config(Ini());
    EXPECT_TRUE(config.WriteString("A", "X", "9"));   // first occurrence, spelling kept
    EXPECT_TRUE(config.WriteString("A", "w", "5"));   // behind the last part's last entry
    EXPECT_TRUE(config.WriteString("C", "k", "v"));   // new section at the end
    EXPECT_EQ(ReadFile(Ini()), "[A]\nx=9\n[B]\ny=2\n\n; about C\n[a]\nx=3\nz=4\nw=5\n[C]\nk=v\n");
    EXPECT_EQ(config.GetString("a", "x", ""), "9");
}

TEST_F(ConfigTest, IntegersReadAsDecimalPrefixes) {
    struct Case {
        const char* value;
        int expected;
    };
    const Case cases[] = {
        {"12", 12},          {" -7", -7},        {"+3x", 3},          {"abc", 0},
        {"", 42},            {"0010", 10},       {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},               {"- 5", 0},          {"1 000", 1},
    };
    for (const Case& c : cases) {
        WriteFile(Ini(), std::string("[S]\nk=") + c.value + "\n");
        EXPECT_EQ(CConfig(Ini()).GetInt("S", "k", 42), c.expected) << "value '" << c.value << "'";
    }
}

TEST_F(ConfigTest, GetSectionSplitsAtTheFirstEqualsSign) {
    WriteFile(Ini(),
              "[PogoRooms]\n"
              "Ends with equals=\n"
              "No equals sign\n"
              "Two=a=b\n"
              "; not an entry\n"
              "\n"
              "=only value\n"
              "[Other]\n"
              "x=1\n"
              "[pogorooms]\n"
              "Later part=https://x\n");
    std::vector<std::string> keys{"stale"}, values{"stale", "more"};
    CConfig config(Ini());
    ASSERT_EQ(config.GetSection("PogoRooms", keys, values), 5);
    EXPECT_EQ(keys, (std::vector<std::string>{"Ends with equals", "No equals sign", "Two", "", "Later part"}));
    EXPECT_EQ(values, (std::vector<std::string>{"", "", "a=b", "only value", "https://x"}));

    EXPECT_EQ(config.GetSection("Missing", keys, values), 0);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(values.empty());
    // A line without "=" is an entry of the section but not a key.
    EXPECT_EQ(config.GetString("PogoRooms", "No equals sign", "def"), "def");
}

TEST_F(ConfigTest, StringAndSectionLengthLimits) {
    const std::string longValue(40000, 'v');
    CConfig config(Ini());
    ASSERT_TRUE(config.WriteString("S", "long", longValue));
    EXPECT_EQ(config.GetString("S", "long", ""), std::string(CConfig::kMaxString, 'v'));

    // 1000 entries "kNNN=" + 40 characters take 46 characters each with their zero: the
    // 32,767-character buffer holds 712 of them.
    std::string text = "[Big]\n";
    for (int i = 0; i < 1000; ++i) {
        char key[16];  // room for any int: -O1 cannot see that i stays below 1000
        std::snprintf(key, sizeof key, "k%03d", i);
        text += std::string(key) + "=" + std::string(40, 'x') + "\n";
    }
    WriteFile(Ini(), text);
    std::vector<std::string> keys, values;
    EXPECT_EQ(config.GetSection("Big", keys, values), 712);
    EXPECT_EQ(keys.back(), "k711");
}

TEST_F(ConfigTest, FailedWritesLeaveTheOldFileWhole) {
    const std::string original = "[OPTIONS]\nPlaySpeed=1500\n";
    WriteFile(Ini(), original);
    CConfig config(Ini());

    // Names and values that could not be read back as written are refused.
    EXPECT_FALSE(config.WriteString("OPTIONS", "SoundFile", "a.wav\nPlaySpeed=1"));
    EXPECT_FALSE(config.WriteString("OPTIONS", "Key=", "1"));
    EXPECT_FALSE(config.WriteString("OPT]IONS", "Key", "1"));
    EXPECT_FALSE(config.WriteString("OPTIONS", "", "1"));
    EXPECT_EQ(ReadFile(Ini()), original);

    // A folder that does not exist: the rename target cannot be made.
    CConfig nowhere(PathOf("missing/Tavrin.ini"));
    EXPECT_FALSE(nowhere.WriteInt("OPTIONS", "PlaySpeed", 2000));
    ProgramOptions().Save(nowhere);  // silent
    // A folder in the file's place: it is neither read nor replaced.
    std::filesystem::create_directory(PathOf("dir.ini"));
    EXPECT_FALSE(CConfig(PathOf("dir.ini")).WriteInt("OPTIONS", "PlaySpeed", 2000));
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("dir.ini")));
    std::filesystem::remove(PathOf("dir.ini"));
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(ConfigTest, WritesRefusedByPermissionsLeaveTheOldFileWhole) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    const std::string original = "[OPTIONS]\nPlaySpeed=1500\n";
    WriteFile(Ini(), original);
    CConfig config(Ini());
    ::chmod(Ini().c_str(), 0444);
    EXPECT_FALSE(config.WriteInt("OPTIONS", "PlaySpeed", 2000));
    ::chmod(Ini().c_str(), 0644);
    ::chmod(m_dir.c_str(), 0555);
    EXPECT_FALSE(config.WriteInt("OPTIONS", "PlaySpeed", 2000));
    ProgramOptions().Save(config);  // silent
    ::chmod(m_dir.c_str(), 0755);
    EXPECT_EQ(ReadFile(Ini()), original);
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(ConfigTest, WritesKeepPermissionsAndFollowSymbolicLinks) {
    const std::string real = PathOf("real.ini");
    WriteFile(real, "[S]\na=1\n");
    ::chmod(real.c_str(), 0600);
    std::filesystem::create_symlink(real, Ini());
    ASSERT_TRUE(CConfig(Ini()).WriteInt("S", "a", 2));
    EXPECT_TRUE(std::filesystem::is_symlink(Ini()));
    EXPECT_EQ(ReadFile(real), "[S]\na=2\n");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ConfigTest, StoreWithoutAPathReadsDefaultsAndWritesNothing) {
    CConfig config{std::string()};
    EXPECT_EQ(config.GetInt("OPTIONS", "PlaySpeed", 77), 77);
    EXPECT_FALSE(config.WriteInt("OPTIONS", "PlaySpeed", 1));
}

TEST_F(ConfigTest, SetDefaultPathOverridesTheProgramsFile) {
    CConfig::SetDefaultPath(Ini());
    EXPECT_EQ(CConfig().GetPath(), Ini());
    ProgramOptions().Save();
    EXPECT_EQ(ReadFile(Ini()), kFreshSave);
    CConfig::SetDefaultPath("");
    EXPECT_NE(CConfig().GetPath(), Ini());
}

// Portable file beside the program when it and its folder are writable; the user's
// configuration folder otherwise.
TEST_F(ConfigTest, SettingsPathIsPortableOnlyWhenWritableElseXdg) {
    const std::string prog = PathOf("prog");
    std::filesystem::create_directories(prog);
    const std::string portable = prog + "/Tavrin.ini";
    struct Case {
        const char* what;
        bool portableFile;
        mode_t fileMode, folderMode;
        std::string xdg, home, expected;
    };
    const bool root = ::geteuid() == 0;  // root writes anywhere: the read-only cases do not apply
    const Case cases[] = {
        {"no portable file, XDG set", false, 0644, 0755, "/cfg", "/home/u", "/cfg/tavrin/Tavrin.ini"},
        {"no portable file, XDG unset", false, 0644, 0755, "", "/home/u", "/home/u/.config/tavrin/Tavrin.ini"},
        {"relative XDG is ignored", false, 0644, 0755, "rel/cfg", "/home/u", "/home/u/.config/tavrin/Tavrin.ini"},
        {"trailing slashes", false, 0644, 0755, "/cfg//", "", "/cfg/tavrin/Tavrin.ini"},
        {"writable portable file", true, 0644, 0755, "/cfg", "/home/u", portable},
        {"read-only portable file", true, 0444, 0755, "/cfg", "/home/u", root ? portable : "/cfg/tavrin/Tavrin.ini"},
        {"portable file in read-only folder", true, 0644, 0555, "/cfg", "/home/u",
         root ? portable : "/cfg/tavrin/Tavrin.ini"},
        {"nowhere at all", false, 0644, 0755, "", "", ""},
    };
    for (const Case& c : cases) {
        ::chmod(prog.c_str(), 0755);
        std::filesystem::remove(portable);
        if (c.portableFile) {
            WriteFile(portable, "[OPTIONS]\n");
            ::chmod(portable.c_str(), c.fileMode);
        }
        ::chmod(prog.c_str(), c.folderMode);
        EXPECT_EQ(ChooseSettingsPath(prog, c.xdg, c.home), c.expected) << c.what;
    }
    ::chmod(prog.c_str(), 0755);
}

TEST_F(ConfigTest, FirstWriteCreatesThePrivateFolder) {
    const std::string ini = PathOf("xdg/tavrin/Tavrin.ini");
    CConfig config(ini, FolderPolicy::CreatePrivate);
    EXPECT_EQ(config.GetInt("OPTIONS", "PlaySpeed", 5), 5);
    EXPECT_FALSE(std::filesystem::exists(PathOf("xdg"))) << "reading creates nothing";
    ASSERT_TRUE(config.WriteInt("OPTIONS", "PlaySpeed", 7));
    struct stat st {};
    ASSERT_EQ(::stat(PathOf("xdg/tavrin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadFile(ini), "[OPTIONS]\nPlaySpeed=7\n");
}

TEST_F(ConfigTest, PlaySpeedMinAndTickerUrlFallBacks) {
    struct Case {
        const char* file;
        int min;
        const char* url;
    };
    const Case cases[] = {
        {"", 500, kDefaultTickerUrl},
        {"[OPTIONS]\nPlaySpeedMin=250\nTickerUrl=http://127.0.0.1:8080/t.txt\n", 250, "http://127.0.0.1:8080/t.txt"},
        {"[OPTIONS]\nPlaySpeedMin=0\nTickerUrl=\n", 500, kDefaultTickerUrl},
        {"[OPTIONS]\nPlaySpeedMin=-20\n", 500, kDefaultTickerUrl},
    };
    for (const Case& c : cases) {
        WriteFile(Ini(), c.file);
        CConfig config(Ini());
        EXPECT_EQ(ReadPlaySpeedMin(config), c.min) << c.file;
        EXPECT_EQ(ReadTickerUrl(config), c.url) << c.file;
    }
}

TEST_F(ConfigTest, PlaySpeedBelowTheFloorIsReadAsWritten) {
    WriteFile(Ini(), "[OPTIONS]\nPlaySpeed=150\n");
    ProgramOptions options;
    options.Load(CConfig(Ini()));
    EXPECT_EQ(options.PlaySpeed, 150);
}

}  // namespace
}  // namespace tavrin
