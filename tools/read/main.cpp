// tavrin-read CAPTURE.bmp
// tavrin-read --window SNAPSHOT.bmp   (see WindowMode.cpp)
// tavrin-read --map MAP --window SHOT (see MapMode.cpp)
//
// Reads a 510 x 500 game-area capture on a freshly built board, as the program's reader does, and
// prints one JSON object with what the read left in the board (docs/reading.md lists the keys).
// Exit status 0 after a read (whether or not the table was recognised); 2 with a one-line
// message on standard error when the input is not a readable BMP of that size (see --help).

#include <algorithm>
#include <cstdio>
#include <string>

#include "studio/Fields.h"
#include "studio/Pack.h"
#include "vision/BmpFile.h"
#include "vision/ExtBitmap.h"
#include "capture/GameReader.h"
#include "tools/cli/ToolCli.h"
#include "tools/read/ReadTool.h"

// What one read of a game-area capture leaves, as JSON.
std::string tavrin::readtool::ReadGameArea(const CExtBitmap& image, std::shared_ptr<const TemplateSet> templates) {
    GameReader reader(std::move(templates));
    return studio::FieldsToJson(studio::ReadFields(reader, image));
}

namespace {

constexpr tavrin::cli::Tool kTool = {"tavrin-read", R"(Usage: tavrin-read [--pack DIR] CAPTURE.bmp
       tavrin-read [--pack DIR] --window SNAPSHOT.bmp
       tavrin-read --map MAP.json --window SHOT.bmp
       tavrin-read --help | --version

Reads a 510 x 500 game-area capture on a freshly built board, as the program's reader does, and
prints one JSON object with what the read left: onTable, dealer, player, left, right, sleeve,
betting, hit, stand, doubleOffered, betAmount, chipIndex, totalWon and newShoe.

  --window   the picture is a whole browser-window snapshot: the game is located in it first,
             and the output adds "anchor" ([x, y], or null when the game was not found),
             "resultPanel" and "resultAmount"
  --pack     read with the template pack in folder DIR on top of the embedded templates
  --map      read the window capture (BMP or PNG) with a table map (docs/table-maps.md) and
             print the read: table, dealer, hands (cards, total, bet), balance, bet, buttons
             (enabled, disabled or absent), flags and doubtful (null, or why the read cannot
             be trusted, "table not found: ..." among them)

Pictures are uncompressed 24- or 32-bit BMP files of at most 256 MiB (with --map, PNG too).

Exit status: 0 after a read, whether or not the table was recognised; 2 with a one-line message
on standard error for a bad argument, a pack or map that is refused, or a file that is not a
readable picture of the right size.
)"};

int Read(const tavrin::cli::Tool& tool, const std::vector<std::string>& args) {
    using namespace tavrin;
    bool window = false;
    std::string pack, map;
    std::vector<std::string> files;
    bool options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options && arg == "--pack") {
            if (i + 1 >= args.size()) return cli::UsageError(tool, "--pack needs a folder");
            pack = args[++i];
        } else if (options && arg == "--map") {
            if (i + 1 >= args.size()) return cli::UsageError(tool, "--map needs a map file");
            map = args[++i];
        } else if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--window") {
            window = true;
        } else if (options && cli::IsOption(arg)) {
            return cli::UsageError(tool, "unknown option '" + arg + "'");
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 1)
        return cli::UsageError(tool, files.empty() ? "no picture given" : "one picture at a time");
    if (!map.empty()) {
        if (!pack.empty()) return cli::UsageError(tool, "--map and --pack do not go together");
        if (!window) return cli::UsageError(tool, "--map reads a window capture: give --window");
        return readtool::ReadMapMain(tool, map, files[0]);
    }
    auto templates = std::make_shared<TemplateSet>();
    if (!pack.empty()) {
        studio::PackManifest manifest;
        std::string why;
        if (!studio::LoadPack(pack, *templates, manifest, why)) return cli::Fail(tool, why);
    }
    const std::string& path = files[0];
    BmpImage bmp;
    std::string error;
    if (!cli::ReadBmp(path, bmp, error)) return cli::Fail(tool, error);
    if (window) return readtool::ReadWindowMain(bmp, templates);
    if (bmp.width != 510 || bmp.height != 500)
        return cli::Fail(tool, path + ": " + std::to_string(bmp.width) + "x" + std::to_string(bmp.height) +
                                   ", a game-area capture is 510x500 (use --window for a window snapshot)");
    CExtBitmap image;
    if (!image.Create(bmp.width, bmp.height)) return cli::Fail(tool, "out of memory");
    std::copy(bmp.pixels.begin(), bmp.pixels.end(), image.MutableBits());
    std::printf("%s\n", readtool::ReadGameArea(image, templates).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tavrin::cli::Run(kTool, argc, argv, Read); }
