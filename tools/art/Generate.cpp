// tavrin-art: writes every reference bitmap to res/bitmaps/<id>.bmp, the sprites of the game's
// screens to practice/skins/<skin>/<name>.bmp for every skin and the layout to
// practice/layout.json.
//
//   tavrin-art [SOURCE_DIR]     (default: the source tree this binary was built from)
//
// The output depends on nothing but this program: running it twice writes the same bytes.
// Exit status 0 when every file was written, 1 when one could not be.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/art/GameSprites.h"
#include "tools/art/LayoutJson.h"
#include "tools/art/Templates.h"
#include "vision/BmpFile.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using namespace tavrin;
    const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path(TAVRIN_SOURCE_DIR);
    std::error_code ec;
    fs::create_directories(root / "res" / "bitmaps", ec);
    int failures = 0, written = 0;
    for (const auto& [id, pic] : art::AllResourceBitmaps()) {
        const fs::path path = root / "res" / "bitmaps" / (std::to_string(id) + ".bmp");
        if (WriteBmpFile(path, pic.ToBmp())) ++written;
        else { std::fprintf(stderr, "tavrin-art: cannot write %s\n", path.c_str()); ++failures; }
    }
    for (art::TableSkin skin : art::AllSkins()) {
        const fs::path folder = root / "practice" / "skins" / art::SkinName(skin);
        fs::create_directories(folder, ec);
        for (const auto& [name, pic] : art::AllGameSprites(skin)) {
            const fs::path path = folder / name;
            if (WriteBmpFile(path, pic.ToBmp())) ++written;
            else { std::fprintf(stderr, "tavrin-art: cannot write %s\n", path.c_str()); ++failures; }
        }
    }
    {
        const fs::path path = root / "practice" / "layout.json";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << art::LayoutJson();
        if (out.good()) ++written;
        else { std::fprintf(stderr, "tavrin-art: cannot write %s\n", path.c_str()); ++failures; }
    }
    std::printf("tavrin-art: %d files written\n", written);
    return failures == 0 ? 0 : 1;
}
