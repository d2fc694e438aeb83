// tavrin-read --window SNAPSHOT.bmp
//
// Shows the snapshot as a browser window on a simulated desktop, locates the game in it as the
// program does (the six search regions in turn, stopping at the first that finds the anchor),
// reads the game area at the place found, and prints the game-area JSON with three more keys:
// "anchor" ([x, y] in window coordinates, or null when the game was not found), "resultPanel"
// (whether the end-of-game panel shows) and "resultAmount" (its amount; 0 without a panel).
// Exit status 0 after a search, found or not (main has refused unreadable files before).

#include <cstdio>
#include <string>

#include "capture/GameScreen.h"
#include "capture/ReadingMap.h"
#include "platform/sim/SimDesktop.h"
#include "tools/read/ReadTool.h"
#include "vision/BmpFile.h"
#include "vision/WindowSnapshot.h"

namespace tavrin::readtool {
namespace {

constexpr int kRegions = 6;

SimImage ToSimImage(const BmpImage& bmp) {
    SimImage img(bmp.width, bmp.height);
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) img.Set(x, y, bmp.At(x, y));
    return img;
}

}  // namespace

int ReadWindowMain(const BmpImage& bmp, std::shared_ptr<const TemplateSet> templates) {
    // The window fills a screen of its own size; its title and class make it a candidate.
    SimDesktop desktop({bmp.width, bmp.height});
    const WindowId wnd = desktop.AddWindow(
        MakeWindowSpec("Chromium", "snapshot", Rect{0, 0, bmp.width, bmp.height}));
    desktop.SetWindowPixels(wnd, ToSimImage(bmp));

    GameScreen screen(desktop);
    screen.SetTemplates(*templates);
    LocateReadCycle cycle(screen.Snapshot());  // the checks below read the snapshot of the locate that found it
    bool found = false;
    for (int i = 0; i < kRegions && !found; ++i) found = screen.LocateGameArea();

    std::string out;
    bool panel = false;
    int amount = 0;
    if (found) {
        int ox = 0, oy = 0;
        screen.GetOrigin(ox, oy);
        CExtBitmap image;
        int depth = 0;
        const int left = ox - readmap::kAnchorX, top = oy - readmap::kAnchorY;
        image.CaptureScreen(desktop, Rect{left, top, left + readmap::kGameW, top + readmap::kGameH}, depth);
        out = ReadGameArea(image, templates);
        out.pop_back();  // the closing brace; the window keys follow
        out += ", \"anchor\": [" + std::to_string(ox) + ", " + std::to_string(oy) + "]";
        panel = screen.CheckResultPanel(false);
        if (panel) amount = screen.ReadResultAmount();
    } else {
        out = "{\"onTable\": false, \"anchor\": null";
    }
    out += std::string(", \"resultPanel\": ") + (panel ? "true" : "false");
    out += ", \"resultAmount\": " + std::to_string(amount) + "}";
    std::printf("%s\n", out.c_str());
    return 0;
}

}  // namespace tavrin::readtool
