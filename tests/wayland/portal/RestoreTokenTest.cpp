// The restore token's file: each start keeps only the newest token, privately.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/wayland/portal/RestoreToken.h"

namespace tavrin::wayland {
namespace {

TEST(RestoreTokenTest, KeepsOnlyTheNewestTokenPrivately) {
    const std::string dir = ::testing::TempDir() + "tavrin-token-test/state";
    std::filesystem::remove_all(dir);
    const std::string path = dir + "/tavrin/portal-restore-token";
    EXPECT_EQ(LoadRestoreToken(path), "");  // no file yet

    ASSERT_TRUE(SaveRestoreToken(path, "0b1e6c3e-7d42-4f5e-9a55-1c2d3e4f5a6b"));
    EXPECT_EQ(LoadRestoreToken(path), "0b1e6c3e-7d42-4f5e-9a55-1c2d3e4f5a6b");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_TRUE(SaveRestoreToken(path, "11111111-2222-3333-4444-555555555555"));
    EXPECT_EQ(LoadRestoreToken(path), "11111111-2222-3333-4444-555555555555");

    // A used token that was not replaced is forgotten.
    ASSERT_TRUE(SaveRestoreToken(path, ""));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(LoadRestoreToken(path), "");
}

TEST(RestoreTokenTest, AFileThatHoldsNoTokenReadsAsNone) {
    const std::string path = ::testing::TempDir() + "tavrin-token-test-garbage";
    for (const char* content : {"", "\n", "not a token; rm -rf /\n", "\xff\xfe\x00"}) {
        std::ofstream(path, std::ios::trunc) << content;
        EXPECT_EQ(LoadRestoreToken(path), "") << content;
    }
    std::filesystem::remove(path);
    EXPECT_FALSE(SaveRestoreToken("", "0b1e6c3e"));  // no place to keep it
}

}  // namespace
}  // namespace tavrin::wayland
