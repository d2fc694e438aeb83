#pragma once
// Draws scenes of the game from practice/layout.json and the sprites of one skin (the folder
// practice/skins/<skin>): the
// 510 x 500 game area as the reader captures it, or a whole browser-window snapshot with the
// game area at a given place and, on request, the end-of-game panel in place of the game's
// anchor. Not part of the program: the tools, tests and benchmarks use it.

#include <map>
#include <string>

#include "practice/render/Json.h"
#include "practice/render/Scene.h"
#include "tools/art/Canvas.h"
#include "vision/BmpFile.h"

namespace tavrin::scene {

// The practice folder of the source tree this library was built from.
std::string DefaultPracticeDir();

class SceneRenderer {
public:
    // Reads layout.json from the practice folder and every sprite it names from the skin's
    // folder. False, with a message, when the layout is missing or malformed, the skin is not one
    // the layout lists (so a name can never reach outside practice/skins), or a sprite cannot be
    // read.
    bool Load(const std::string& practiceDir, std::string& error, const std::string& skin = kDefaultSkin);

    static constexpr const char* kDefaultSkin = "classic";

    // The 510 x 500 game area of the scene (its window part is ignored).
    art::Canvas RenderGame(const Scene& scene) const;
    // The window snapshot of the scene: its `window` view, or the default view when it has none.
    art::Canvas RenderWindow(const Scene& scene) const;
    // RenderWindow when the scene has a window view, else RenderGame.
    art::Canvas Render(const Scene& scene) const;

    const JsonValue& Layout() const { return m_layout; }
    // A loaded sprite; an empty canvas for an unknown name.
    const art::Canvas& Sprite(const std::string& name) const;

private:
    void DrawAt(art::Canvas& c, const JsonValue& place, int dx = 0, int dy = 0) const;
    // Draws the digits of a non-negative number left to right from (x, y); returns the x after.
    int DrawDigits(art::Canvas& c, int x, int y, const std::string& pattern, int value, int gap,
                   bool bottomAlign = false, int height = 0) const;
    void DrawRow(art::Canvas& c, const JsonValue& row, const std::vector<Card>& cards) const;
    void DrawCard(art::Canvas& c, int x, int y, const Card& card) const;
    void DrawTable(art::Canvas& c, const Scene& s) const;
    void DrawMessage(art::Canvas& c, const Scene& s) const;
    void DrawPrompt(art::Canvas& c, const char* which) const;

    JsonValue m_layout;
    std::map<std::string, art::Canvas> m_sprites;
};

// A rendered picture in the reader's pixel layout (32-bit, bottom-up).
inline BmpImage ToCapture(const art::Canvas& c) { return c.ToBmp(); }

}  // namespace tavrin::scene
