// The scene check of tavrin-render: every documented key with its type, nothing else, and a
// refusal that names the key.

#include <gtest/gtest.h>

#include <string>

#include "tools/render/SceneCheck.h"

namespace tavrin::scene {
namespace {

TEST(SceneCheckTest, RefusesNamingTheKey) {
    const struct {
        const char* json;
        const char* error;  // the whole message, or its start for the parser's own texts
    } cases[] = {
        {"{}", "'screen' is required"},
        {"[]", "a scene must be a JSON object, not a list"},
        {"null", "a scene must be a JSON object, not null"},
        {"\"table\"", "a scene must be a JSON object, not a string"},
        {R"({"screen": "table", "hits": true})", "unknown key 'hits'"},
        {R"({"screen": "table", "Hit": true})", "unknown key 'Hit'"},
        {R"({"screen": "table", "hit": "yes"})", "'hit' must be true or false, not a string"},
        {R"({"screen": "table", "hit": null})", "'hit' must be true or false, not null"},
        {R"({"screen": 1})", "'screen' must be a screen name, not a number"},
        {R"({"screen": "lobby"})", "'screen' must be one of"},
        {R"({"screen": "table", "dealer": "As"})", "'dealer' must be a list of cards, not a string"},
        {R"({"screen": "table", "player": ["As", 7]})", "'player' holds a card"},
        {R"({"screen": "table", "sleeve": 5})", "'sleeve' must be a card or null, not a number"},
        {R"({"screen": "table", "result": true})", "'result' must be a number or null, not true or false"},
        {R"({"screen": "table", "betAmount": 51})", "'betAmount' must be a whole number from 0 to 50"},
        {R"({"screen": "table", "chip": 7})", "'chip' must be 5, 10, 15, 20, 25 or 50"},
        {R"({"screen": "table", "window": []})", "'window' must be an object, not a list"},
        {R"({"screen": "table", "window": {"width": "wide"}})", "'window.width' must be a number, not a string"},
        {R"({"screen": "table", "window": {"gamex": 3}})", "unknown key 'window.gamex'"},
        {R"({"screen": "table", "window": {"resultPanel": -1}})", "'resultPanel' must be a whole number"},
        {R"({"screen": "table")", "unterminated object"},
        {R"({"screen": "table"} x)", "unexpected text after the JSON value"},
        // Found by the fuzzer: a key holding a line break must not break the one-line message.
        {"{\"screen\": \"table\", \"pla\nye\xffr\": 1}", "unknown key 'pla\\x0aye\\xffr'"},
    };
    for (const auto& c : cases) {
        Scene scene;
        std::string error;
        EXPECT_FALSE(ParseSceneChecked(c.json, scene, error)) << c.json;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.json << " gave: " << error;
    }
}

TEST(SceneCheckTest, AcceptsEveryDocumentedKey) {
    Scene full;
    full.screen = Screen::Insurance;
    ASSERT_TRUE(ParseCard("As", full.dealer.emplace_back()));
    ASSERT_TRUE(ParseCard("10h", full.player.emplace_back()));
    full.sleeve = Card(5, kSuitClubs);
    full.betting = full.hit = full.stand = full.doubleButton = full.split = full.newShoe = true;
    full.betAmount = 25;
    full.chip = 25;
    full.result = -15;
    full.badgeAmount = 300;
    full.window = WindowView{};
    full.window->resultPanel = 75;
    const std::string json = SceneToJson(full);  // every key written

    Scene back;
    std::string error;
    ASSERT_TRUE(ParseSceneChecked(json, back, error)) << error;
    EXPECT_EQ(SceneToJson(back), json);
    ASSERT_TRUE(ParseSceneChecked(R"({"screen": "blank", "sleeve": null, "result": null})", back, error)) << error;
    EXPECT_EQ(back.screen, Screen::Blank);
}

}  // namespace
}  // namespace tavrin::scene
