#include "tools/render/SceneCheck.h"

#include <initializer_list>

#include "practice/render/Json.h"

namespace tavrin::scene {
namespace {

using Kind = JsonValue::Kind;

struct KeyRule {
    const char* key;
    std::initializer_list<Kind> kinds;  // the types the key may hold
    const char* expected;               // those types in words
};

const KeyRule kSceneKeys[] = {
    {"screen", {Kind::String}, "a screen name"},
    {"dealer", {Kind::Array}, "a list of cards"},
    {"player", {Kind::Array}, "a list of cards"},
    {"left", {Kind::Array}, "a list of cards"},
    {"right", {Kind::Array}, "a list of cards"},
    {"sleeve", {Kind::String, Kind::Null}, "a card or null"},
    {"betting", {Kind::Bool}, "true or false"},
    {"hit", {Kind::Bool}, "true or false"},
    {"stand", {Kind::Bool}, "true or false"},
    {"double", {Kind::Bool}, "true or false"},
    {"split", {Kind::Bool}, "true or false"},
    {"betAmount", {Kind::Number}, "a number"},
    {"chip", {Kind::Number}, "a number"},
    {"result", {Kind::Number, Kind::Null}, "a number or null"},
    {"lossWord", {Kind::Bool}, "true or false"},
    {"newShoe", {Kind::Bool}, "true or false"},
    {"badgeAmount", {Kind::Number}, "a number"},
    {"window", {Kind::Object}, "an object"},
};

const KeyRule kWindowKeys[] = {
    {"width", {Kind::Number}, "a number"},
    {"height", {Kind::Number}, "a number"},
    {"gameX", {Kind::Number}, "a number"},
    {"gameY", {Kind::Number}, "a number"},
    {"resultPanel", {Kind::Number, Kind::Null}, "a number or null"},
};

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return "true or false";
        case Kind::Number: return "a number";
        case Kind::String: return "a string";
        case Kind::Array: return "a list";
        case Kind::Object: return "an object";
    }
    return "?";
}

// A key as the message shows it: control characters and bytes outside printable ASCII as \xNN,
// so a refusal stays one printable line whatever the scene's keys hold.
std::string Printable(std::string_view key) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : key) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

template <std::size_t N>
bool CheckKeys(const JsonValue& object, const KeyRule (&rules)[N], const std::string& prefix,
               std::string& error) {
    for (const auto& [key, value] : object.members) {
        const KeyRule* rule = nullptr;
        for (const KeyRule& r : rules)
            if (key == r.key) rule = &r;
        if (rule == nullptr) {
            error = "unknown key '" + prefix + Printable(key) + "'";
            return false;
        }
        bool allowed = false;
        for (Kind kind : rule->kinds) allowed = allowed || value.kind == kind;
        if (!allowed) {
            error = "'" + prefix + key + "' must be " + rule->expected + ", not " + KindName(value.kind);
            return false;
        }
    }
    return true;
}

}  // namespace

bool ParseSceneChecked(std::string_view text, Scene& out, std::string& error) {
    out = Scene{};
    JsonValue root;
    if (!ParseJson(text, root, error)) return false;
    if (!root.IsObject()) {
        error = std::string("a scene must be a JSON object, not ") + KindName(root.kind);
        return false;
    }
    if (!CheckKeys(root, kSceneKeys, "", error)) return false;
    if (!root.Has("screen")) {
        error = "'screen' is required (table, seat, ok, ok-lower, shuffle, insurance, badge, blank)";
        return false;
    }
    if (root.Has("window") && !CheckKeys(root["window"], kWindowKeys, "window.", error)) return false;
    return ParseScene(std::string(text), out, error);
}

}  // namespace tavrin::scene
