// Loading template packs: a good pack replaces its templates and tolerances; every defect refuses
// the whole pack with a message naming the file, and leaves the set as it was.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "capture/ReadingMap.h"
#include "studio/Pack.h"
#include "vision/BmpFile.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

class PackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavrin-pack-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    static std::string Bmp(int w, int h, COLORREF fill = 0x00102030) {
        const std::vector<std::uint8_t> b = EncodeBmp(BmpImage::Filled(w, h, fill));
        return std::string(b.begin(), b.end());
    }
    // A valid one-template pack: the table mark at the map's size, tolerance 12.
    void GoodPack() {
        const readmap::Entry& e = readmap::At(readmap::kTableMark);
        Write(m_dir / "pack.json", R"({"name": "mine", "format": 1, "date": "2026-01-01T00:00:00Z",
                                       "frames": ["a.bmp"], "tolerances": {"5222": 12}})");
        Write(m_dir / "5222.bmp", Bmp(e.w, e.h));
    }

    fs::path m_dir;
};

TEST_F(PackTest, AGoodPackReplacesItsTemplatesAndTolerances) {
    GoodPack();
    TemplateSet set;
    studio::PackManifest m;
    std::string error;
    ASSERT_TRUE(studio::LoadPack(m_dir.string(), set, m, error)) << error;
    EXPECT_EQ(m.name, "mine");
    EXPECT_EQ(set.packName, "mine");
    EXPECT_TRUE(set.Replaced(readmap::kTableMark));
    EXPECT_FALSE(set.Replaced(readmap::kHitMark));
    EXPECT_DOUBLE_EQ(set.Tolerance(readmap::kTableMark), 12.0);
    EXPECT_DOUBLE_EQ(set.Tolerance(readmap::kHitMark), readmap::At(readmap::kHitMark).tolerance);
    CExtBitmap b;
    set.Load(readmap::kTableMark, b);
    EXPECT_EQ(b.GetPixelColor(0, 0), 0x00102030u);
}

TEST_F(PackTest, EveryDefectRefusesThePackNamingTheFile) {
    const readmap::Entry& mark = readmap::At(readmap::kTableMark);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        std::string file;     // the file the message must name
        const char* reason;   // and a word of why
    };
    // A well-formed 32-bit picture of the right size.
    const std::string bmp32 = [&] {
        std::string b = Bmp(mark.w, mark.h);
        const int rowBytes = mark.w * 4, dataBytes = rowBytes * mark.h;
        b.resize(54);
        auto put32 = [&](std::size_t at, int v) {
            for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        put32(2, 54 + dataBytes);
        put32(34, dataBytes);
        b[28] = 32;
        b.append(static_cast<std::size_t>(dataBytes), '\x40');
        return b;
    }();
    const Case cases[] = {
        {"no pack.json", [](const fs::path& d) { fs::remove(d / "pack.json"); }, "pack.json", "missing"},
        {"pack.json not JSON", [](const fs::path& d) { Write(d / "pack.json", "{name"); }, "pack.json", ""},
        {"a newer format", [](const fs::path& d) { Write(d / "pack.json", R"({"name": "x", "format": 2})"); }, "pack.json", "format 2"},
        {"no format", [](const fs::path& d) { Write(d / "pack.json", R"({"name": "x"})"); }, "pack.json", "format"},
        {"no name", [](const fs::path& d) { Write(d / "pack.json", R"({"format": 1})"); }, "pack.json", "name"},
        {"tolerance of an unknown id", [](const fs::path& d) { Write(d / "pack.json", R"({"name": "x", "format": 1, "tolerances": {"999": 3}})"); }, "pack.json", "999"},
        {"tolerance out of range", [](const fs::path& d) { Write(d / "pack.json", R"({"name": "x", "format": 1, "tolerances": {"5222": 900}})"); }, "pack.json", "0 to 442"},
        {"wrong size", [&](const fs::path& d) { Write(d / "5222.bmp", Bmp(mark.w + 1, mark.h)); }, "5222.bmp", "the map's table is 5x4"},
        {"wrong depth", [&](const fs::path& d) { Write(d / "5222.bmp", bmp32); }, "5222.bmp", "32-bit, a template is 24-bit"},
        {"not a picture", [](const fs::path& d) { Write(d / "5222.bmp", "BMnothing"); }, "5222.bmp", "readable"},
        {"a template not on the map", [&](const fs::path& d) { Write(d / "999.bmp", Bmp(5, 4)); }, "999.bmp", "reading map"},
        {"a picture not named by an id", [&](const fs::path& d) { Write(d / "logo.bmp", Bmp(5, 4)); }, "logo.bmp", "template id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        GoodPack();
        c.spoil(m_dir);
        TemplateSet set;
        studio::PackManifest m;
        std::string error;
        EXPECT_FALSE(studio::LoadPack(m_dir.string(), set, m, error));
        EXPECT_NE(error.find((m_dir / c.file).string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_FALSE(set.Replaced(readmap::kTableMark)) << "a refused pack changed the set";
        EXPECT_DOUBLE_EQ(set.Tolerance(readmap::kTableMark), mark.tolerance);
    }
}

TEST_F(PackTest, AMissingFolderIsRefusedByName) {
    TemplateSet set;
    studio::PackManifest m;
    std::string error;
    EXPECT_FALSE(studio::LoadPack((m_dir / "absent").string(), set, m, error));
    EXPECT_NE(error.find("absent"), std::string::npos);
}

TEST_F(PackTest, WrittenPacksLoadBack) {
    studio::PackManifest m;
    m.name = "round \"trip\"";
    m.date = studio::NowUtc();
    m.frames = {"f1.png"};
    m.tolerances[readmap::kHitMark] = 33.3;
    const readmap::Entry& e = readmap::At(readmap::kHitMark);
    const std::vector<std::uint8_t> bmp = EncodeBmp(BmpImage::Filled(e.w, e.h, 0x00FF00FF));
    std::string error;
    ASSERT_TRUE(studio::WritePack((m_dir / "p").string(), m, {{readmap::kHitMark, bmp}}, error)) << error;
    TemplateSet set;
    studio::PackManifest back;
    ASSERT_TRUE(studio::LoadPack((m_dir / "p").string(), set, back, error)) << error;
    EXPECT_EQ(back.name, m.name);
    EXPECT_EQ(back.frames, m.frames);
    EXPECT_DOUBLE_EQ(set.Tolerance(readmap::kHitMark), 33.3);
}

TEST_F(PackTest, AtStartANamedPackIsUsedAndARefusedOneLeavesTheBuiltInTemplates) {
    ::setenv("XDG_DATA_HOME", m_dir.c_str(), 1);
    const fs::path named = m_dir / "tavrin" / "packs" / "night";
    fs::create_directories(named);
    const readmap::Entry& e = readmap::At(readmap::kTableMark);
    Write(named / "pack.json", R"({"name": "night", "format": 1})");
    Write(named / "5222.bmp", Bmp(e.w, e.h));

    TemplateSet used;
    const studio::PackStatus ok = studio::UseConfiguredPack("night", used);
    EXPECT_TRUE(ok.used);
    EXPECT_EQ(ok.text, "Template pack: night (" + named.string() + ")");
    EXPECT_TRUE(used.Replaced(readmap::kTableMark));

    Write(named / "5222.bmp", Bmp(e.w, e.h + 1));
    TemplateSet refused;
    const studio::PackStatus bad = studio::UseConfiguredPack("night", refused);
    EXPECT_TRUE(bad.refused);
    EXPECT_NE(bad.text.find((named / "5222.bmp").string()), std::string::npos) << bad.text;
    EXPECT_NE(bad.text.find("built-in templates"), std::string::npos);
    EXPECT_FALSE(refused.Replaced(readmap::kTableMark));

    TemplateSet none;
    EXPECT_EQ(studio::UseConfiguredPack("", none).text, "Templates: built in");
}

TEST(ResolvePackDir, AbsolutePathsStandAndNamesLiveUnderTheDataHome) {
    ::setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(studio::ResolvePackDir(""), "");
    EXPECT_EQ(studio::ResolvePackDir("/opt/packs/night"), "/opt/packs/night");
    EXPECT_EQ(studio::ResolvePackDir("night"), "/data/tavrin/packs/night");
    ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the base directory spec says
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(studio::ResolvePackDir("night"), "/home/u/.local/share/tavrin/packs/night");
}

}  // namespace
}  // namespace tavrin
