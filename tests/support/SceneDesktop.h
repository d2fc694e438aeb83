#pragma once
// Test support: the simulated desktop with a browser window that shows rendered scenes of the
// game. Shared by the capture, auto-play and application tests.

#include <string>

#include "practice/render/Scene.h"
#include "practice/render/SceneRenderer.h"
#include "platform/sim/SimDesktop.h"

namespace tavrin::testsupport {

SimImage ToSimImage(const art::Canvas& canvas);

// The renderer of a practice-table skin, loaded once per process from the source tree's
// practice folder.
const scene::SceneRenderer& Renderer(const std::string& skin = scene::SceneRenderer::kDefaultSkin);

// A scene from its JSON text; fails the calling test on a malformed one.
scene::Scene SceneFrom(const std::string& json);

// A browser window on a 1920 x 1080 simulated desktop. Show() paints a scene's window snapshot
// into it, with the game area at (gameX, gameY) of the window.
class SceneDesktop {
public:
    static constexpr Rect kBrowserRect{100, 50, 1380, 950};  // 1280 x 900

    explicit SceneDesktop(Rect browserRect = kBrowserRect, const char* browserClass = "Chromium");

    // Paints the scene into the browser window. The scene's own window view, when it has one,
    // gives the game's place; otherwise (gameX, gameY) below.
    void Show(const scene::Scene& scene);
    void Show(const std::string& sceneJson) { Show(SceneFrom(sceneJson)); }

    // The screen point of a game-area pixel (the capture frame) for the game's current place.
    Point GameToScreen(Point p) const;

    SimDesktop desktop{{1920, 1080}};
    WindowId browser = kNoWindow;
    int gameX = 380;
    int gameY = 200;
    std::optional<int> resultPanel;
    std::string skin = scene::SceneRenderer::kDefaultSkin;  // the look Show() paints
};

}  // namespace tavrin::testsupport
