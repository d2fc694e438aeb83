#include "practice/render/Scene.h"

#include <cctype>
#include <sstream>

#include "practice/render/Json.h"

namespace tavrin::scene {

namespace {

const char* const kRankNames[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
const char kSuitLetters[] = {'d', 'h', 's', 'c'};

bool ReadCards(const JsonValue& v, const char* key, std::vector<Card>& out, std::string& error) {
    out.clear();
    if (v.IsNull()) return true;
    if (!v.IsArray()) {
        error = std::string("'") + key + "' must be a list of cards";
        return false;
    }
    for (const JsonValue& item : v.items) {
        Card c;
        if (!item.IsString() || !ParseCard(item.text, c)) {
            error = std::string("'") + key + "' holds a card that is not like \"10h\", \"As\" or \"X\"";
            return false;
        }
        out.push_back(c);
    }
    return true;
}

bool ReadBool(const JsonValue& root, const char* key, bool& out, std::string& error) {
    const JsonValue& v = root[key];
    if (v.IsNull()) return true;
    if (!v.IsBool()) {
        error = std::string("'") + key + "' must be true or false";
        return false;
    }
    out = v.boolean;
    return true;
}

bool ReadInt(const JsonValue& root, const char* key, int lo, int hi, int& out, std::string& error) {
    const JsonValue& v = root[key];
    if (v.IsNull()) return true;
    if (!v.IsNumber() || v.number != static_cast<double>(static_cast<long long>(v.number)) || v.number < lo ||
        v.number > hi) {
        error = std::string("'") + key + "' must be a whole number from " + std::to_string(lo) + " to " +
                std::to_string(hi);
        return false;
    }
    out = static_cast<int>(v.number);
    return true;
}

void WriteCards(std::ostringstream& o, const char* key, const std::vector<Card>& cards) {
    o << "\"" << key << "\": [";
    for (std::size_t i = 0; i < cards.size(); ++i) o << (i ? ", " : "") << "\"" << FormatCard(cards[i]) << "\"";
    o << "]";
}

}  // namespace

bool ParseCard(const std::string& text, Card& out) {
    if (text == "X" || text == "x") {
        out = Card(kRankFaceDown, kSuitNone);
        return true;
    }
    if (text.size() < 2) return false;
    const std::string rank = text.substr(0, text.size() - 1);
    const char suit = static_cast<char>(std::tolower(static_cast<unsigned char>(text.back())));
    int s = 0;
    for (int i = 0; i < 4; ++i)
        if (kSuitLetters[i] == suit) s = i + 1;
    if (s == 0) return false;
    for (int i = 0; i < 13; ++i) {
        std::string name = kRankNames[i];
        std::string upper = rank;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (upper == name) {
            out = Card(i + 2, s);
            return true;
        }
    }
    return false;
}

std::string FormatCard(const Card& card) {
    if (card.m_nRank == kRankFaceDown) return "X";
    if (card.m_nRank < 2 || card.m_nRank > 14) return "-";
    std::string s = kRankNames[card.m_nRank - 2];
    s += card.m_nSuit >= 1 && card.m_nSuit <= 4 ? kSuitLetters[card.m_nSuit - 1] : '?';
    return s;
}

const char* ScreenName(Screen s) {
    switch (s) {
        case Screen::Table: return "table";
        case Screen::Seat: return "seat";
        case Screen::Ok: return "ok";
        case Screen::OkLower: return "ok-lower";
        case Screen::Shuffle: return "shuffle";
        case Screen::Insurance: return "insurance";
        case Screen::Badge: return "badge";
        case Screen::Blank: return "blank";
    }
    return "table";
}

bool ParseScreen(const std::string& name, Screen& out) {
    for (Screen s : {Screen::Table, Screen::Seat, Screen::Ok, Screen::OkLower, Screen::Shuffle, Screen::Insurance,
                     Screen::Badge, Screen::Blank})
        if (name == ScreenName(s)) {
            out = s;
            return true;
        }
    return false;
}

bool ParseScene(const std::string& json, Scene& out, std::string& error) {
    out = Scene{};
    JsonValue root;
    if (!ParseJson(json, root, error)) return false;
    if (!root.IsObject()) {
        error = "a scene must be a JSON object";
        return false;
    }
    if (!root["screen"].IsNull() && (!root["screen"].IsString() || !ParseScreen(root["screen"].text, out.screen))) {
        error = "'screen' must be one of table, seat, ok, ok-lower, shuffle, insurance, badge, blank";
        return false;
    }
    if (!ReadCards(root["dealer"], "dealer", out.dealer, error) || !ReadCards(root["player"], "player", out.player, error) ||
        !ReadCards(root["left"], "left", out.left, error) || !ReadCards(root["right"], "right", out.right, error))
        return false;
    const JsonValue& sleeve = root["sleeve"];
    if (!sleeve.IsNull()) {
        Card c;
        if (!sleeve.IsString() || !ParseCard(sleeve.text, c)) {
            error = "'sleeve' must be a card or null";
            return false;
        }
        out.sleeve = c;
    }
    if (!ReadBool(root, "betting", out.betting, error) || !ReadBool(root, "hit", out.hit, error) ||
        !ReadBool(root, "stand", out.stand, error) || !ReadBool(root, "double", out.doubleButton, error) ||
        !ReadBool(root, "split", out.split, error) || !ReadBool(root, "newShoe", out.newShoe, error) ||
        !ReadBool(root, "lossWord", out.lossWord, error))
        return false;
    if (!ReadInt(root, "betAmount", 0, 50, out.betAmount, error) ||
        !ReadInt(root, "badgeAmount", 0, 99999999, out.badgeAmount, error))
        return false;
    if (!ReadInt(root, "chip", 5, 50, out.chip, error)) return false;
    if (out.chip != 5 && out.chip != 10 && out.chip != 15 && out.chip != 20 && out.chip != 25 && out.chip != 50) {
        error = "'chip' must be 5, 10, 15, 20, 25 or 50";
        return false;
    }
    if (!root["result"].IsNull()) {
        int r = 0;
        if (!ReadInt(root, "result", -99999999, 99999999, r, error)) return false;
        out.result = r;
    }
    const JsonValue& w = root["window"];
    if (!w.IsNull()) {
        if (!w.IsObject()) {
            error = "'window' must be an object";
            return false;
        }
        WindowView view;
        if (!ReadInt(w, "width", 1, 8192, view.width, error) || !ReadInt(w, "height", 1, 8192, view.height, error) ||
            !ReadInt(w, "gameX", -8192, 8192, view.gameX, error) || !ReadInt(w, "gameY", -8192, 8192, view.gameY, error))
            return false;
        if (!w["resultPanel"].IsNull()) {
            int amount = 0;
            if (!ReadInt(w, "resultPanel", 0, 99999999, amount, error)) return false;
            view.resultPanel = amount;
        }
        out.window = view;
    }
    return true;
}

std::string SceneToJson(const Scene& s) {
    std::ostringstream o;
    o << "{\"screen\": \"" << ScreenName(s.screen) << "\", ";
    WriteCards(o, "dealer", s.dealer);
    o << ", ";
    WriteCards(o, "player", s.player);
    o << ", ";
    WriteCards(o, "left", s.left);
    o << ", ";
    WriteCards(o, "right", s.right);
    o << ", \"sleeve\": ";
    if (s.sleeve) o << "\"" << FormatCard(*s.sleeve) << "\"";
    else o << "null";
    o << ", \"betting\": " << (s.betting ? "true" : "false") << ", \"hit\": " << (s.hit ? "true" : "false")
      << ", \"stand\": " << (s.stand ? "true" : "false") << ", \"double\": " << (s.doubleButton ? "true" : "false")
      << ", \"split\": " << (s.split ? "true" : "false") << ", \"betAmount\": " << s.betAmount
      << ", \"chip\": " << s.chip << ", \"result\": ";
    if (s.result) o << *s.result;
    else o << "null";
    o << ", \"lossWord\": " << (s.lossWord ? "true" : "false") << ", \"newShoe\": " << (s.newShoe ? "true" : "false")
      << ", \"badgeAmount\": " << s.badgeAmount;
    if (s.window) {
        o << ", \"window\": {\"width\": " << s.window->width << ", \"height\": " << s.window->height
          << ", \"gameX\": " << s.window->gameX << ", \"gameY\": " << s.window->gameY << ", \"resultPanel\": ";
        if (s.window->resultPanel) o << *s.window->resultPanel;
        else o << "null";
        o << "}";
    }
    o << "}";
    return o.str();
}

}  // namespace tavrin::scene
