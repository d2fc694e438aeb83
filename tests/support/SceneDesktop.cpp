#include "tests/support/SceneDesktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace tavrin::testsupport {

SimImage ToSimImage(const art::Canvas& canvas) {
    SimImage img(canvas.Width(), canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const art::Rgb c = canvas.At(x, y);
            img.Set(x, y, MakeColour(c.r, c.g, c.b));
        }
    return img;
}

const scene::SceneRenderer& Renderer(const std::string& skin) {
    static std::map<std::string, std::unique_ptr<scene::SceneRenderer>> s_renderers;
    static std::mutex s_lock;
    const std::lock_guard<std::mutex> hold(s_lock);
    auto& r = s_renderers[skin];
    if (!r) {
        r = std::make_unique<scene::SceneRenderer>();
        std::string error;
        if (!r->Load(scene::DefaultPracticeDir(), error, skin)) ADD_FAILURE() << "scene renderer: " << error;
    }
    return *r;
}

scene::Scene SceneFrom(const std::string& json) {
    scene::Scene s;
    std::string error;
    EXPECT_TRUE(scene::ParseScene(json, s, error)) << error << " in " << json;
    return s;
}

SceneDesktop::SceneDesktop(Rect browserRect, const char* browserClass) {
    SimWindowSpec spec = MakeWindowSpec(browserClass, "Casino Island Blackjack - Chromium", browserRect, 0);
    browser = desktop.AddWindow(spec);
    desktop.SetForeground(browser);
}

void SceneDesktop::Show(const scene::Scene& sceneIn) {
    scene::Scene s = sceneIn;
    const Rect rc = desktop.GetWindow(browser)->rect;
    if (!s.window) {
        scene::WindowView view;
        view.gameX = gameX;
        view.gameY = gameY;
        view.resultPanel = resultPanel;
        s.window = view;
    }
    s.window->width = rc.Width();
    s.window->height = rc.Height();
    gameX = s.window->gameX;
    gameY = s.window->gameY;
    desktop.SetWindowPixels(browser, ToSimImage(Renderer(skin).RenderWindow(s)));
}

Point SceneDesktop::GameToScreen(Point p) const {
    const Rect rc = const_cast<SimDesktop&>(desktop).GetWindow(browser)->rect;
    return {rc.left + gameX + p.x, rc.top + gameY + p.y};
}

}  // namespace tavrin::testsupport
