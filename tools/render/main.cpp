// tavrin-render [--skin NAME] SCENE.json OUT.bmp
//
// Draws a scene of the game (docs/reading.md describes the JSON) as a 24-bit BMP: the 510 x 500
// game area, or a whole browser-window snapshot when the scene has a "window" object, in the
// practice table's skin NAME (default classic).
// Exit status 0 on success; 2 with a one-line message on standard error for a bad scene, a
// missing layout or sprite, or an output that cannot be written.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "practice/render/SceneRenderer.h"

int main(int argc, char** argv) {
    using namespace tavrin;
    std::string skin = scene::SceneRenderer::kDefaultSkin;
    std::vector<std::string> files;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--skin" && i + 1 < argc) skin = argv[++i];
        else if (a.rfind("--", 0) == 0) usage = true;
        else files.push_back(a);
    }
    if (usage || files.size() != 2) {
        std::fprintf(stderr, "usage: tavrin-render [--skin NAME] SCENE.json OUT.bmp\n");
        return 2;
    }
    std::ifstream in(files[0], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tavrin-render: cannot read %s\n", files[0].c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    scene::Scene s;
    std::string error;
    if (!scene::ParseScene(text.str(), s, error)) {
        std::fprintf(stderr, "tavrin-render: %s: %s\n", files[0].c_str(), error.c_str());
        return 2;
    }
    scene::SceneRenderer renderer;
    if (!renderer.Load(scene::DefaultPracticeDir(), error, skin)) {
        std::fprintf(stderr, "tavrin-render: %s\n", error.c_str());
        return 2;
    }
    if (!WriteBmpFile(files[1], scene::ToCapture(renderer.Render(s)))) {
        std::fprintf(stderr, "tavrin-render: cannot write %s\n", files[1].c_str());
        return 2;
    }
    return 0;
}
