// tavrin-art: writes every reference bitmap to res/bitmaps/<id>.bmp, the sprites of the game's
// screens to practice/skins/<skin>/<name>.bmp for every skin and the layout to
// practice/layout.json. See --help.
//
// The output depends on nothing but this program: running it twice writes the same bytes.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/art/GameSprites.h"
#include "tools/art/LayoutJson.h"
#include "tools/art/Templates.h"
#include "tools/cli/ToolCli.h"
#include "vision/BmpFile.h"

namespace {

namespace fs = std::filesystem;
using namespace tavrin;

constexpr cli::Tool kTool = {"tavrin-art", R"(Usage: tavrin-art [SOURCE_DIR]
       tavrin-art --help | --version

Draws every picture the program and the practice table use and writes, under SOURCE_DIR (the
source tree this program was built from when omitted):
  res/bitmaps/<id>.bmp       the reference bitmaps, embedded into the program at build time
  practice/skins/<skin>/<name>.bmp
                             the sprites of the game's screens, for every skin
  practice/layout.json       where the practice table and the scene renderer place them
The folders are created when missing. Running it twice writes the same bytes.

Exit status: 0 when every file was written; 2 with a one-line message per failure on standard
error (the file and the reason) when one could not be, or for a bad argument.
)"};

int Generate(const cli::Tool& tool, const std::vector<std::string>& args) {
    for (const std::string& arg : args)
        if (cli::IsOption(arg)) return cli::UsageError(tool, "unknown option '" + arg + "'");
    if (args.size() > 1) return cli::UsageError(tool, "one SOURCE_DIR at most");
    const fs::path root = args.empty() ? fs::path(TAVRIN_SOURCE_DIR) : fs::path(args[0]);
    std::vector<fs::path> dirs = {root / "res" / "bitmaps"};
    for (art::TableSkin skin : art::AllSkins())
        dirs.push_back(root / "practice" / "skins" / art::SkinName(skin));
    for (const fs::path& dir : dirs) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) return cli::Fail(tool, "cannot create " + dir.string() + ": " + ec.message());
    }

    int failures = 0, written = 0;
    const auto write = [&](const fs::path& path, const std::vector<std::uint8_t>& bytes) {
        std::string error;
        if (cli::WriteFileBytes(path.string(), bytes, error)) {
            ++written;
        } else {
            cli::Fail(tool, error);
            ++failures;
        }
    };
    for (const auto& [id, pic] : art::AllResourceBitmaps())
        write(root / "res" / "bitmaps" / (std::to_string(id) + ".bmp"), EncodeBmp(pic.ToBmp()));
    for (art::TableSkin skin : art::AllSkins()) {
        const fs::path folder = root / "practice" / "skins" / art::SkinName(skin);
        for (const auto& [name, pic] : art::AllGameSprites(skin))
            write(folder / name, EncodeBmp(pic.ToBmp()));
    }
    const std::string layout = art::LayoutJson();
    write(root / "practice" / "layout.json", std::vector<std::uint8_t>(layout.begin(), layout.end()));

    std::printf("%s: %d files written\n", tool.name, written);
    return failures == 0 ? 0 : cli::kExitFailure;
}

}  // namespace

int main(int argc, char** argv) { return cli::Run(kTool, argc, argv, Generate); }
