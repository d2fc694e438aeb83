// File reading and writing as every tool does it: refusals name the file and the system's reason.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/cli/ToolCli.h"
#include "vision/BmpFile.h"

namespace tavrin::cli {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::path(::testing::TempDir()) / ("toolcli_" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ToolCliTest, ReadFileRefusesWithTheFileAndTheReason) {
    TempDir dir;
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    WriteText(dir / "big", "");
    fs::resize_file(dir / "big", 2u << 20);  // sparse: costs nothing
    WriteText(dir / "empty", "");
    WriteText(dir / "small", "{\"screen\": \"table\"}");

    const struct {
        std::string path;
        bool ok;
        std::string reason;  // what follows "<path>: "
    } cases[] = {
        {dir / "missing", false, "No such file or directory"},
        {dir / "folder", false, "Is a directory"},
        {dir / "fifo", false, "not a regular file (a FIFO)"},
        {dir / "big", false, "File too large (2097152 bytes, at most 1048576)"},
        {dir / "small/x", false, "Not a directory"},
        {"/dev/null", false, "not a regular file (a character device)"},
        {dir / "empty", true, ""},
        {dir / "small", true, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_EQ(ReadFileBytes(c.path, kMaxTextBytes, bytes, error), c.ok) << c.path;
        if (c.ok) continue;
        EXPECT_EQ(error, c.path + ": " + c.reason);
        EXPECT_TRUE(bytes.empty());
    }
    std::string text, error;
    ASSERT_TRUE(ReadTextFile(dir / "small", kMaxTextBytes, text, error)) << error;
    EXPECT_EQ(text, "{\"screen\": \"table\"}");
    // The limit is inclusive.
    EXPECT_TRUE(ReadTextFile(dir / "small", text.size(), text, error));
    EXPECT_FALSE(ReadTextFile(dir / "small", text.size() - 1, text, error));
}

TEST(ToolCliTest, ReadBmpRefusesTruncatedAndForeignFiles) {
    TempDir dir;
    const std::vector<std::uint8_t> good = EncodeBmp(BmpImage::Filled(3, 2, 0x00112233));
    std::string error;
    ASSERT_TRUE(WriteFileBytes(dir / "good.bmp", good, error)) << error;
    ASSERT_TRUE(WriteFileBytes(dir / "cut.bmp", std::vector<std::uint8_t>(good.begin(), good.end() - 5), error));
    WriteText(dir / "text.bmp", "not a picture");

    BmpImage image;
    EXPECT_TRUE(ReadBmp(dir / "good.bmp", image, error)) << error;
    EXPECT_EQ(image.width, 3);
    for (const char* name : {"cut.bmp", "text.bmp"}) {
        EXPECT_FALSE(ReadBmp(dir / name, image, error)) << name;
        EXPECT_EQ(error, dir / name + ": not a readable BMP picture (uncompressed 24 or 32 bits, whole)");
        EXPECT_TRUE(image.IsEmpty());
    }
    EXPECT_FALSE(ReadBmp(dir.path.string(), image, error));
    EXPECT_EQ(error, dir.path.string() + ": Is a directory");
}

TEST(ToolCliTest, WriteFileNamesTheFileAndTheReason) {
    TempDir dir;
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(WriteFileBytes(dir.path.string(), bytes, error));
    EXPECT_EQ(error, "cannot write " + dir.path.string() + ": Is a directory");
    EXPECT_FALSE(WriteFileBytes(dir / "none/out.bmp", bytes, error));
    EXPECT_EQ(error, "cannot write " + dir / "none/out.bmp" + ": No such file or directory");
    ASSERT_TRUE(WriteFileBytes(dir / "out", bytes, error)) << error;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadFileBytes(dir / "out", 10, back, error));
    EXPECT_EQ(back, bytes);
}

TEST(ToolCliTest, OptionsAndOperands) {
    EXPECT_TRUE(IsOption("--help"));
    EXPECT_TRUE(IsOption("-x"));
    EXPECT_FALSE(IsOption("-"));
    EXPECT_FALSE(IsOption("scene.json"));
    EXPECT_STRNE(Version(), "");
}

}  // namespace
}  // namespace tavrin::cli
