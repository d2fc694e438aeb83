// tavrin-render [--skin NAME] [--pack DIR] SCENE.json OUT.bmp: draws a scene of the game as a 24-bit BMP in a
// skin of the practice table. See --help.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "capture/GameReader.h"
#include "practice/render/SceneRenderer.h"
#include "studio/Fields.h"
#include "studio/Pack.h"
#include "tools/cli/ToolCli.h"
#include "tools/render/SceneCheck.h"
#include "vision/BmpFile.h"

namespace {

using namespace tavrin;

constexpr cli::Tool kTool = {"tavrin-render", R"(Usage: tavrin-render [--skin NAME] [--pack DIR] SCENE.json OUT.bmp
       tavrin-render --help | --version

Draws a scene of the game as a 24-bit BMP: the 510 x 500 game area, or a whole browser-window
snapshot when the scene has a "window" object, in the practice table's skin NAME (a folder of
practice/skins/; default classic). The scene is one JSON object (at most 1 MiB):

  screen          required: table, seat, ok, ok-lower, shuffle, insurance, badge or blank
  dealer, player, left, right
                  lists of cards such as "10h", "As", "Qd"; "X" is face down (default empty)
  sleeve          the Up Your Sleeve card, or null (default null)
  betting         true for the betting phase (default false)
  hit, stand, double, split
                  which action buttons show (default false)
  betAmount       0 to 50 (default 0)
  chip            5, 10, 15, 20, 25 or 50 (default 5)
  result          signed round result on the message line, or null (default null)
  lossWord        a negative result is worded, else shown with a minus (default true)
  newShoe         the new-shoe message instead of a result (default false)
  badgeAmount     the amount on the end-of-game badge screen (default 0)
  window          {"width", "height", "gameX", "gameY", "resultPanel"}: the whole window with the
                  game area's top-left at (gameX, gameY); resultPanel (an amount or null) puts
                  the end-of-game panel in place of the game's anchor

Any other key, or a key of another type, is an error that names the key.

  --pack DIR      after drawing, read the game area back with the template pack in folder DIR
                  (on top of the embedded templates) and print what was read on standard
                  output, in tavrin-read's JSON form

Exit status: 0 when the picture was written; 2 with a one-line message on standard error for a
bad argument, an unreadable or invalid scene, missing artwork, a refused pack, or an output that
cannot be written.
)"};

int Render(const cli::Tool& tool, const std::vector<std::string>& args) {
    std::string skin = scene::SceneRenderer::kDefaultSkin;
    std::string pack;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--pack") {
            if (i + 1 >= args.size()) return cli::UsageError(tool, "--pack needs a folder");
            pack = args[++i];
        } else if (args[i] == "--skin") {
            if (i + 1 >= args.size()) return cli::UsageError(tool, "--skin needs a NAME");
            skin = args[++i];
        } else if (cli::IsOption(args[i])) {
            return cli::UsageError(tool, "unknown option '" + args[i] + "'");
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2) return cli::UsageError(tool, "expected SCENE.json and OUT.bmp");
    const std::string& scenePath = files[0];
    const std::string& outPath = files[1];

    std::string text, error;
    auto templates = std::make_shared<TemplateSet>();
    if (!pack.empty()) {
        studio::PackManifest manifest;
        if (!studio::LoadPack(pack, *templates, manifest, error)) return cli::Fail(tool, error);
    }
    if (!cli::ReadTextFile(scenePath, cli::kMaxTextBytes, text, error)) return cli::Fail(tool, error);
    scene::Scene s;
    if (!scene::ParseSceneChecked(text, s, error)) return cli::Fail(tool, scenePath + ": " + error);
    scene::SceneRenderer renderer;
    if (!renderer.Load(scene::DefaultPracticeDir(), error, skin)) return cli::Fail(tool, error);
    const std::vector<std::uint8_t> bytes = EncodeBmp(scene::ToCapture(renderer.Render(s)));
    if (bytes.empty()) return cli::Fail(tool, "the scene drew an empty picture");
    if (!cli::WriteFileBytes(outPath, bytes, error)) return cli::Fail(tool, error);
    if (!pack.empty()) {
        const BmpImage game = scene::ToCapture(renderer.RenderGame(s));
        CExtBitmap image;
        if (!image.Create(game.width, game.height)) return cli::Fail(tool, "out of memory");
        std::copy(game.pixels.begin(), game.pixels.end(), image.MutableBits());
        GameReader reader(templates);
        std::printf("%s\n", studio::FieldsToJson(studio::ReadFields(reader, image)).c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return cli::Run(kTool, argc, argv, Render); }
