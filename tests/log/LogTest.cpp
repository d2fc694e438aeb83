#include "log/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tavrin-log-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
    }
    void TearDown() override {
        ConfigureLog({});
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
};

TEST_F(LogTest, WritesOneLinePerEventWithLevelAndCategoryAndCreatesTheFolder) {
    const fs::path file = m_dir / "state" / "tavrin" / "tavrin.log";
    LogConfig config;
    config.filePath = file.string();
    ConfigureLog(config);
    LogWarning(LogCategory::Capture, "window 0x2a passed over:\nminimised");
    const std::string text = ReadAll(file);
    EXPECT_NE(text.find(" WARN capture: window 0x2a passed over: minimised\n"), std::string::npos)
        << text;
    EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(RecentLogLines(1).back().substr(23), " WARN capture: window 0x2a passed over: minimised");
}

TEST_F(LogTest, RotatesAtTheLimitAndKeepsTwoFiles) {
    const fs::path file = m_dir / "tavrin.log";
    LogConfig config;
    config.filePath = file.string();
    config.maxFileBytes = 400;
    ConfigureLog(config);
    for (int i = 0; i < 40; ++i) LogInfo(LogCategory::General, "line " + std::to_string(i));
    EXPECT_LE(fs::file_size(file), 400u);
    EXPECT_TRUE(fs::exists(m_dir / "tavrin.log.1"));
    EXPECT_FALSE(fs::exists(m_dir / "tavrin.log.2"));
    EXPECT_NE(ReadAll(file).find("line 39"), std::string::npos);
}

TEST_F(LogTest, LevelFilterAndRingOfRecentLines) {
    LogConfig config;
    config.minLevel = LogLevel::Warning;
    ConfigureLog(config);
    LogInfo(LogCategory::General, "dropped");
    for (int i = 0; i < 250; ++i) LogError(LogCategory::General, "kept " + std::to_string(i));
    const auto lines = RecentLogLines();
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_NE(lines.front().find("kept 50"), std::string::npos);
    EXPECT_NE(lines.back().find("kept 249"), std::string::npos);
}

TEST_F(LogTest, OnChangeLogsAFailureOnceUntilItChangesOrClears) {
    ConfigureLog({});
    LogOnChange once(LogLevel::Warning, LogCategory::Vision);
    EXPECT_TRUE(once.Report("no table: anchor 152 not found"));
    EXPECT_FALSE(once.Report("no table: anchor 152 not found"));
    EXPECT_TRUE(once.Report("no table: card row 3 unreadable"));
    once.Clear();
    EXPECT_TRUE(once.Report("no table: card row 3 unreadable"));
}

TEST_F(LogTest, AnUnwritableFileLeavesTheRingWorking) {
    LogConfig config;
    config.filePath = "/proc/tavrin-cannot-write/tavrin.log";
    ConfigureLog(config);
    LogError(LogCategory::History, "still recorded");
    EXPECT_NE(RecentLogLines(1).back().find("still recorded"), std::string::npos);
}

}  // namespace
}  // namespace tavrin
