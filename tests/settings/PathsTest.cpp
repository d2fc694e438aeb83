#include <filesystem>

#include <gtest/gtest.h>

#include "settings/Paths.h"

namespace tavrin {
namespace {

TEST(Paths, MakeFullPath) {
    struct Case {
        const char* folder;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\P", "C:/x/y.wav", "C:/x/y.wav"},          // a drive: unchanged, slashes and all
        {"C:\\P", "a.wav", "C:\\P\\a.wav"},
        {"C:\\P\\\\", "a.wav", "C:\\P\\a.wav"},
        {"C:/P", "a.wav", "C:\\P\\a.wav"},
        {"C:\\P", "sounds\\a.wav", "C:\\P\\sounds\\a.wav"},
        {"/opt/tavrin", "Ondrel.wav", "/opt/tavrin/Ondrel.wav"},
        {"/opt//tavrin/", "sounds\\a.wav", "/opt/tavrin/sounds/a.wav"},
        {"/opt/tavrin", "/usr/share/sounds/b.wav", "/usr/share/sounds/b.wav"},
        {"/opt/tavrin", "", "/opt/tavrin/"},
        {"", "a.wav", "a.wav"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeFullPath(c.folder, c.path), c.expected) << c.folder << " + " << c.path;
    }
}

TEST(Paths, ModuleFolder) {
    EXPECT_EQ(ModuleFolderOf("C:\\Games\\Tool\\run.exe"), "C:\\Games\\Tool");
    EXPECT_EQ(ModuleFolderOf("/usr/lib/tavrin/tavrin"), "/usr/lib/tavrin");
    EXPECT_EQ(ModuleFolderOf("run.exe"), "");

    const std::string folder = GetModuleFolder();
    EXPECT_TRUE(std::filesystem::path(folder).is_absolute()) << folder;
    EXPECT_EQ(std::filesystem::path(GetModulePath()).filename(), "test_settings");
}

}  // namespace
}  // namespace tavrin
