// tavrin-render SCENE.json OUT.bmp
//
// Draws a scene of the game (docs/reading.md describes the JSON) as a 24-bit BMP: the 510 x 500
// game area, or a whole browser-window snapshot when the scene has a "window" object.
// Exit status 0 on success; 2 with a one-line message on standard error for a bad scene, a
// missing layout or sprite, or an output that cannot be written.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "practice/render/SceneRenderer.h"

int main(int argc, char** argv) {
    using namespace tavrin;
    if (argc != 3) {
        std::fprintf(stderr, "usage: tavrin-render SCENE.json OUT.bmp\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tavrin-render: cannot read %s\n", argv[1]);
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    scene::Scene s;
    std::string error;
    if (!scene::ParseScene(text.str(), s, error)) {
        std::fprintf(stderr, "tavrin-render: %s: %s\n", argv[1], error.c_str());
        return 2;
    }
    scene::SceneRenderer renderer;
    if (!renderer.Load(scene::DefaultPracticeDir(), error)) {
        std::fprintf(stderr, "tavrin-render: %s\n", error.c_str());
        return 2;
    }
    if (!WriteBmpFile(argv[2], scene::ToCapture(renderer.Render(s)))) {
        std::fprintf(stderr, "tavrin-render: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
