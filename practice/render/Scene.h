#pragma once
// A scene: one screen of the game as the renderer draws it, described in JSON (see
// docs/reading.md). Cards use the notation "10h", "As", "Qd", "2c"; "X" is a face-down card.

#include <optional>
#include <string>
#include <vector>

#include "engine/Card.h"

namespace tavrin::scene {

enum class Screen { Table, Seat, Ok, OkLower, Shuffle, Insurance, Badge, Blank };

struct WindowView {
    int width = 1280;
    int height = 900;
    int gameX = 380;  // the game area's top-left in the window
    int gameY = 200;
    std::optional<int> resultPanel;  // end-of-game panel with this amount, in place of the anchor
};

struct Scene {
    Screen screen = Screen::Table;
    std::vector<Card> dealer, player, left, right;
    std::optional<Card> sleeve;
    bool betting = false;
    bool hit = false;
    bool stand = false;
    bool doubleButton = false;
    bool split = false;
    int betAmount = 0;  // 0..50
    int chip = 5;       // 5, 10, 15, 20, 25 or 50
    std::optional<int> result;  // the message line's round result
    bool lossWord = true;       // a negative result is shown as the loss word, else with a minus
    bool newShoe = false;
    int badgeAmount = 0;
    std::optional<WindowView> window;
};

// Card notation. ParseCard accepts ranks 2-10, J, Q, K, A (either case) with a suit letter d,
// h, s, c, and "X"; anything else is false.
bool ParseCard(const std::string& text, Card& out);
// The notation of a card as read: "X" for face down, "?" as the suit letter for suit 0, "-" for
// rank 0.
std::string FormatCard(const Card& card);

const char* ScreenName(Screen s);
bool ParseScreen(const std::string& name, Screen& out);

// Reads a scene from JSON text. Missing keys keep the defaults above; a key of the wrong type or
// out of range is an error (false, with a message naming it).
bool ParseScene(const std::string& json, Scene& out, std::string& error);
// The scene as JSON (every key written), so a scene can be saved and read back.
std::string SceneToJson(const Scene& scene);

}  // namespace tavrin::scene
