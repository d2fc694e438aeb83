#include "tablemap/TableMap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "practice/render/Json.h"
#include "vision/BmpFile.h"

namespace tavrin::tablemap {
namespace {

namespace fs = std::filesystem;
using scene::JsonValue;

// Parsing state: the first error wins and names where it was found ("buttons.hit.click").
class Reader {
public:
    bool Fail(const std::string& where, const std::string& what) {
        if (m_error.empty()) m_error = where.empty() ? what : where + ": " + what;
        return false;
    }
    const std::string& Error() const { return m_error; }

    // Refuses members outside `known`.
    bool OnlyKeys(const JsonValue& v, const std::string& where, std::initializer_list<const char*> known) {
        if (!v.IsObject()) return Fail(where, "must be an object");
        for (const auto& [key, value] : v.members) {
            (void)value;
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) return Fail(where, "unknown key '" + key + "'");
        }
        return true;
    }

    bool String(const JsonValue& v, const std::string& where, std::string& out, bool required = true) {
        if (v.IsNull() && !required) return true;
        if (!v.IsString()) return Fail(where, required && v.IsNull() ? "missing (a string)" : "must be a string");
        out = v.text;
        return true;
    }

    bool Whole(const JsonValue& v, const std::string& where, int lo, int hi, int& out) {
        if (!v.IsNumber() || v.number != std::floor(v.number)) return Fail(where, v.IsNull() ? "missing (a whole number)" : "must be a whole number");
        if (v.number < lo || v.number > hi)
            return Fail(where, "must lie between " + std::to_string(lo) + " and " + std::to_string(hi));
        out = static_cast<int>(v.number);
        return true;
    }

    bool Tolerance(const JsonValue& v, const std::string& where, double& out) {
        if (v.IsNull()) return true;
        if (!v.IsNumber() || !(v.number >= 0 && v.number <= 442)) return Fail(where, "must be a number from 0 to 442");
        out = v.number;
        return true;
    }

    bool Rect(const JsonValue& v, const std::string& where, const TableMap& map, MapRect& out) {
        if (!v.IsArray() || v.items.size() != 4) return Fail(where, "must be [x, y, width, height]");
        int a[4];
        for (int i = 0; i < 4; ++i)
            if (!Whole(v.items[static_cast<std::size_t>(i)], where, i < 2 ? 0 : 1, 100000, a[i])) return false;
        out = {a[0], a[1], a[2], a[3]};
        if (out.Right() > map.width || out.Bottom() > map.height)
            return Fail(where, "lies outside the table (" + std::to_string(map.width) + "x" + std::to_string(map.height) + ")");
        return true;
    }

    bool Point(const JsonValue& v, const std::string& where, int lo, int hiX, int hiY, MapPoint& out) {
        if (!v.IsArray() || v.items.size() != 2) return Fail(where, "must be [x, y]");
        return Whole(v.items[0], where, lo, hiX, out.x) && Whole(v.items[1], where, lo, hiY, out.y);
    }

    bool Strings(const JsonValue& v, const std::string& where, std::vector<std::string>& out) {
        if (v.IsNull()) return true;
        if (!v.IsArray()) return Fail(where, "must be a list of strings");
        for (const JsonValue& s : v.items) {
            if (!s.IsString() || s.text.empty()) return Fail(where, "must be a list of non-empty strings");
            out.push_back(s.text);
        }
        return true;
    }

    // A picture name the place refers to: it must be one of the map's pictures.
    bool PictureRef(const JsonValue& v, const std::string& where, const TableMap& map, std::string& out,
                    bool required) {
        if (v.IsNull() && !required) return true;
        if (!String(v, where, out)) return false;
        if (map.pictures.count(out) == 0) return Fail(where, "unknown picture '" + out + "'");
        return true;
    }

private:
    std::string m_error;
};

bool NameOk(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' ||
               c == '_' || c == '.';
    });
}

bool IsRank(const std::string& v) {
    static const std::set<std::string> ranks = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    return ranks.count(v) != 0;
}
bool IsSuit(const std::string& v) { return v == "d" || v == "h" || v == "s" || v == "c"; }

// The rules are words of letters, digits, ':' and '.' ("6D H17 DAS 3:2"). Their meaning is the
// rules parser's; a map only has to carry them intact.
bool RulesShapeOk(const std::string& rules) {
    if (rules.size() > 200) return false;
    return std::all_of(rules.begin(), rules.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '.' || c == ' ';
    });
}

bool ParsePictures(Reader& r, const JsonValue& v, TableMap& map) {
    if (v.IsNull()) return true;
    if (!v.IsObject()) return r.Fail("pictures", "must be an object of named pictures");
    for (const auto& [name, p] : v.members) {
        const std::string where = "pictures." + name;
        if (!NameOk(name)) return r.Fail(where, "a name is 1 to 64 of letters, digits, '-', '_', '.'");
        if (!r.OnlyKeys(p, where, {"file", "rank", "suit", "card", "back", "char", "font", "key", "tolerance"})) return false;
        MapPicture pic;
        pic.name = name;
        if (!r.String(p["file"], where + ".file", pic.file)) return false;
        if (!SafeRelativePath(pic.file))
            return r.Fail(where + ".file", "'" + pic.file + "' must be a relative path inside the map's folder");
        int meanings = 0;
        if (p.Has("rank")) {
            ++meanings;
            pic.kind = PictureKind::Rank;
            if (!r.String(p["rank"], where + ".rank", pic.value)) return false;
            if (!IsRank(pic.value)) return r.Fail(where + ".rank", "unknown rank '" + pic.value + "' (2..10, J, Q, K, A)");
        }
        if (p.Has("suit")) {
            ++meanings;
            pic.kind = PictureKind::Suit;
            if (!r.String(p["suit"], where + ".suit", pic.value)) return false;
            if (!IsSuit(pic.value)) return r.Fail(where + ".suit", "unknown suit '" + pic.value + "' (d, h, s, c)");
        }
        if (p.Has("card")) {
            ++meanings;
            pic.kind = PictureKind::Card;
            if (!r.String(p["card"], where + ".card", pic.value)) return false;
            const std::string& c = pic.value;
            if (c.size() < 2 || !IsRank(c.substr(0, c.size() - 1)) || !IsSuit(c.substr(c.size() - 1)))
                return r.Fail(where + ".card", "unknown card '" + c + "' (a rank and a suit, as Ah or 10s)");
        }
        if (p.Has("back")) {
            ++meanings;
            pic.kind = PictureKind::Back;
            if (!p["back"].IsBool() || !p["back"].boolean) return r.Fail(where + ".back", "must be true");
        }
        if (p.Has("char")) {
            ++meanings;
            pic.kind = PictureKind::Char;
            if (!r.String(p["char"], where + ".char", pic.value)) return false;
            const std::string& c = pic.value;
            if (c.size() != 1 || !(std::isdigit(static_cast<unsigned char>(c[0])) || c == "$" || c == "," || c == "."))
                return r.Fail(where + ".char", "unknown character '" + c + "' (0..9, $, ',', '.')");
            if (!r.String(p["font"], where + ".font", pic.font, false)) return false;
        } else if (p.Has("font")) {
            return r.Fail(where + ".font", "only a character picture has a font");
        }
        if (meanings > 1) return r.Fail(where, "a picture has one meaning (rank, suit, card, back or char)");
        if (p.Has("key")) {
            std::string key;
            if (!r.String(p["key"], where + ".key", key)) return false;
            if (!ParseColour(key, pic.key)) return r.Fail(where + ".key", "must be a colour as #rrggbb");
        }
        double tol = -1;
        if (!r.Tolerance(p["tolerance"], where + ".tolerance", tol)) return false;
        if (tol >= 0) pic.tolerance = tol;
        map.pictures.emplace(name, std::move(pic));
    }
    return true;
}

bool ParseFind(Reader& r, const JsonValue& v, TableMap& map) {
    if (!r.OnlyKeys(v, "find", {"titles", "notTitles", "anchors", "size"})) return false;
    if (!r.Strings(v["titles"], "find.titles", map.titles) || !r.Strings(v["notTitles"], "find.notTitles", map.notTitles))
        return false;
    MapPoint size;
    if (!r.Point(v["size"], "find.size", 1, 16384, 16384, size)) return false;
    map.width = size.x;
    map.height = size.y;
    if (!v["anchors"].IsArray() || v["anchors"].items.empty())
        return r.Fail("find.anchors", "must list one anchor or more ({\"picture\", \"at\"})");
    int i = 0;
    for (const JsonValue& a : v["anchors"].items) {
        const std::string where = "find.anchors[" + std::to_string(i++) + "]";
        if (!r.OnlyKeys(a, where, {"picture", "at", "tolerance"})) return false;
        Anchor anchor;
        if (!r.PictureRef(a["picture"], where + ".picture", map, anchor.picture, true)) return false;
        if (!r.Point(a["at"], where + ".at", 0, map.width - 1, map.height - 1, anchor.at)) return false;
        if (!r.Tolerance(a["tolerance"], where + ".tolerance", anchor.tolerance)) return false;
        map.anchors.push_back(anchor);
    }
    return true;
}

bool ParseCards(Reader& r, const JsonValue& v, TableMap& map) {
    if (!r.OnlyKeys(v, "cards", {"suitOffset", "suitSlack", "regions"})) return false;
    if (v.Has("suitOffset") && !r.Point(v["suitOffset"], "cards.suitOffset", -1000, 1000, 1000, map.suitOffset))
        return false;
    if (v.Has("suitSlack") && !r.Whole(v["suitSlack"], "cards.suitSlack", 0, 20, map.suitSlack)) return false;
    if (!v["regions"].IsObject()) return r.Fail("cards.regions", "must be an object of card regions");
    for (const auto& [name, c] : v["regions"].members) {
        const std::string where = "cards.regions." + name;
        if (!NameOk(name)) return r.Fail(where, "a name is 1 to 64 of letters, digits, '-', '_', '.'");
        if (!r.OnlyKeys(c, where, {"rect", "tolerance", "suitTolerance", "split", "handGap", "hands"})) return false;
        CardRegion region;
        region.name = name;
        if (c.Has("hands")) {
            if (name != "player") return r.Fail(where + ".hands", "only the player's region has per-hand regions");
            if (!c["hands"].IsArray() || c["hands"].items.empty()) return r.Fail(where + ".hands", "must be a list of rects");
            for (std::size_t i = 0; i < c["hands"].items.size(); ++i) {
                MapRect h;
                if (!r.Rect(c["hands"].items[i], where + ".hands[" + std::to_string(i) + "]", map, h)) return false;
                for (const MapRect& o : region.hands)
                    if (o.Overlaps(h)) return r.Fail(where + ".hands[" + std::to_string(i) + "]", "overlaps another hand's region");
                region.hands.push_back(h);
            }
            if (c.Has("rect") || c.Has("split")) return r.Fail(where, "has either a rect (with split) or hands, not both");
            int x0 = 1 << 30, y0 = 1 << 30, x1 = 0, y1 = 0;
            for (const MapRect& h : region.hands) {
                x0 = std::min(x0, h.x);
                y0 = std::min(y0, h.y);
                x1 = std::max(x1, h.Right());
                y1 = std::max(y1, h.Bottom());
            }
            region.rect = {x0, y0, x1 - x0, y1 - y0};
        } else if (!r.Rect(c["rect"], where + ".rect", map, region.rect)) {
            return false;
        }
        if (!r.Tolerance(c["tolerance"], where + ".tolerance", region.tolerance) ||
            !r.Tolerance(c["suitTolerance"], where + ".suitTolerance", region.suitTolerance))
            return false;
        if (c.Has("split")) {
            std::string s;
            if (!r.String(c["split"], where + ".split", s)) return false;
            if (s == "side-by-side") region.split = SplitLayout::SideBySide;
            else if (s == "stacked") region.split = SplitLayout::Stacked;
            else if (s != "none") return r.Fail(where + ".split", "must be none, side-by-side or stacked");
            if (region.split != SplitLayout::None && name != "player")
                return r.Fail(where + ".split", "only the player's hand splits");
        }
        if (c.Has("handGap") && !r.Whole(c["handGap"], where + ".handGap", 0, 10000, region.handGap)) return false;
        if (region.split != SplitLayout::None && region.handGap <= 0)
            return r.Fail(where + ".handGap", "split hands need the gap that separates them (pixels)");
        map.cards.push_back(std::move(region));
    }
    return true;
}

bool ParseNumbers(Reader& r, const JsonValue& v, TableMap& map) {
    if (v.IsNull()) return true;
    if (!v.IsObject()) return r.Fail("numbers", "must be an object of number fields");
    for (const auto& [name, n] : v.members) {
        const std::string where = "numbers." + name;
        const auto& names = NumberNames();
        if (std::find(names.begin(), names.end(), name) == names.end())
            return r.Fail(where, "unknown number field (balance, bet, win, dealer-total, player-total, hand-bet)");
        if (!r.OnlyKeys(n, where, {"rect", "font", "align", "tolerance", "gap"})) return false;
        NumberField field;
        field.name = name;
        if (!r.Rect(n["rect"], where + ".rect", map, field.rect)) return false;
        if (!r.String(n["font"], where + ".font", field.font, false)) return false;
        if (n.Has("align")) {
            std::string a;
            if (!r.String(n["align"], where + ".align", a)) return false;
            if (a == "left") field.align = Align::Left;
            else if (a == "right") field.align = Align::Right;
            else if (a == "centre" || a == "center") field.align = Align::Centre;
            else return r.Fail(where + ".align", "must be left, right or centre");
        }
        if (!r.Tolerance(n["tolerance"], where + ".tolerance", field.tolerance)) return false;
        if (n.Has("gap") && !r.Whole(n["gap"], where + ".gap", 0, 10000, field.gap)) return false;
        map.numbers.push_back(std::move(field));
    }
    return true;
}

bool ParseButtons(Reader& r, const JsonValue& v, TableMap& map) {
    if (!v.IsObject()) return r.Fail("buttons", "must be an object of buttons");
    for (const auto& [name, b] : v.members) {
        const std::string where = "buttons." + name;
        const auto& names = ButtonNames();
        const bool chip = name.rfind("chip-", 0) == 0 && name.size() > 5;
        if (!chip && std::find(names.begin(), names.end(), name) == names.end())
            return r.Fail(where, "unknown button (deal, hit, stand, double, split, surrender, insurance-yes, "
                                 "insurance-no, even-money, rebet, clear, bet-field, chip-<value>)");
        if (!r.OnlyKeys(b, where, {"rect", "click", "enabled", "disabled", "tolerance", "value"})) return false;
        Button button;
        button.name = name;
        if (!r.Rect(b["rect"], where + ".rect", map, button.rect)) return false;
        if (!r.Point(b["click"], where + ".click", 0, map.width - 1, map.height - 1, button.click)) return false;
        if (!r.PictureRef(b["enabled"], where + ".enabled", map, button.enabled, false) ||
            !r.PictureRef(b["disabled"], where + ".disabled", map, button.disabled, false))
            return false;
        if (!r.Tolerance(b["tolerance"], where + ".tolerance", button.tolerance)) return false;
        if (chip) {
            const JsonValue& val = b["value"];
            if (!val.IsNumber() || !(val.number > 0 && val.number <= 1e9))
                return r.Fail(where + ".value", "a chip needs its value (a positive amount)");
            button.value = std::llround(val.number * 100);
        } else if (b.Has("value")) {
            return r.Fail(where + ".value", "only a chip has a value");
        }
        map.buttons.push_back(std::move(button));
    }
    return true;
}

bool ParseFlags(Reader& r, const JsonValue& v, TableMap& map) {
    if (v.IsNull()) return true;
    if (!v.IsObject()) return r.Fail("flags", "must be an object of flags");
    for (const auto& [name, f] : v.members) {
        const std::string where = "flags." + name;
        if (!NameOk(name)) return r.Fail(where, "a name is 1 to 64 of letters, digits, '-', '_', '.'");
        if (!r.OnlyKeys(f, where, {"rect", "picture", "tolerance"})) return false;
        Flag flag;
        flag.name = name;
        if (!r.Rect(f["rect"], where + ".rect", map, flag.rect)) return false;
        if (!r.PictureRef(f["picture"], where + ".picture", map, flag.picture, true)) return false;
        if (!r.Tolerance(f["tolerance"], where + ".tolerance", flag.tolerance)) return false;
        map.flags.push_back(std::move(flag));
    }
    return true;
}

// Card regions may not overlap: a card in two regions would be read twice.
bool CheckOverlaps(Reader& r, const TableMap& map) {
    for (std::size_t i = 0; i < map.cards.size(); ++i)
        for (std::size_t j = i + 1; j < map.cards.size(); ++j)
            if (map.cards[i].rect.Overlaps(map.cards[j].rect))
                return r.Fail("cards.regions." + map.cards[j].name,
                              "overlaps the card region '" + map.cards[i].name + "'");
    return true;
}

// The places play cannot do without.
bool CheckPlayable(Reader& r, const TableMap& map) {
    const bool bets = map.FindButton("deal") || map.FindButton("bet-field") ||
                      std::any_of(map.buttons.begin(), map.buttons.end(),
                                  [](const Button& b) { return b.name.rfind("chip-", 0) == 0; });
    if (!bets) return r.Fail("buttons", "the map needs a deal button or a way to bet (a chip or bet-field)");
    if (!map.FindButton("hit")) return r.Fail("buttons", "the map needs the hit button");
    if (!map.FindButton("stand")) return r.Fail("buttons", "the map needs the stand button");
    if (!map.Cards("dealer")) return r.Fail("cards.regions", "the map needs the dealer's card region");
    if (!map.Cards("player")) return r.Fail("cards.regions", "the map needs the player's card region");
    if (!map.Number("balance")) return r.Fail("numbers", "the map needs the balance");
    return true;
}

bool LoadPictures(Reader& r, TableMap& map) {
    for (auto& [name, pic] : map.pictures) {
        const fs::path path = fs::path(map.folder) / pic.file;
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(path, ec);
        if (!fs::exists(status)) continue;  // not taught yet
        // A link could lead out of the map's folder, which a relative path alone cannot.
        const auto size = fs::is_regular_file(status) ? fs::file_size(path, ec) : 0;
        if (ec || !fs::is_regular_file(status) || size > kMaxPictureBytes)
            return r.Fail("pictures." + name + ".file", path.string() + ": not a regular file of at most 16 MiB");
        BmpImage bmp;
        if (!ReadBmpFile(path, bmp) || bmp.IsEmpty() || !pic.image.Create(bmp.width, bmp.height))
            return r.Fail("pictures." + name + ".file", path.string() + ": not a readable BMP picture");
        std::copy(bmp.pixels.begin(), bmp.pixels.end(), pic.image.MutableBits());
    }
    return true;
}

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    return out + "\"";
}
std::string RectJson(const MapRect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + ", " +
           std::to_string(r.h) + "]";
}
std::string PointJson(const MapPoint& p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; }
std::string Num(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
}
std::string ColourJson(COLORREF c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
    return Quote(buf);
}

}  // namespace

const MapPicture* TableMap::Picture(const std::string& n) const {
    const auto it = pictures.find(n);
    return it == pictures.end() ? nullptr : &it->second;
}
const CardRegion* TableMap::Cards(std::string_view n) const {
    for (const CardRegion& c : cards)
        if (c.name == n) return &c;
    return nullptr;
}
const NumberField* TableMap::Number(std::string_view n) const {
    for (const NumberField& f : numbers)
        if (f.name == n) return &f;
    return nullptr;
}
const Button* TableMap::FindButton(std::string_view n) const {
    for (const Button& b : buttons)
        if (b.name == n) return &b;
    return nullptr;
}

namespace {
// '*' matches any text; letters compare without regard to case.
bool Glob(std::string_view p, std::string_view s) {
    std::size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = si;
        } else if (pi < p.size() && same(p[pi], s[si])) {
            ++pi;
            ++si;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}
}  // namespace

bool TableMap::TitleMatches(std::string_view title) const {
    for (const std::string& n : notTitles)
        if (Glob(n, title)) return false;
    if (titles.empty()) return true;
    return std::any_of(titles.begin(), titles.end(), [&](const std::string& t) { return Glob(t, title); });
}

const std::vector<std::string>& ButtonNames() {
    static const std::vector<std::string> names = {"deal", "hit", "stand", "double", "split", "surrender",
                                                   "insurance-yes", "insurance-no", "even-money", "rebet",
                                                   "clear", "bet-field"};
    return names;
}

const std::vector<std::string>& NumberNames() {
    static const std::vector<std::string> names = {"balance", "bet", "win", "dealer-total", "player-total", "hand-bet"};
    return names;
}

bool SafeRelativePath(std::string_view rel) {
    if (rel.empty() || rel.size() > 255) return false;
    if (rel.front() == '/' || rel.find('\\') != std::string_view::npos || rel.find(':') != std::string_view::npos)
        return false;
    for (char c : rel)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    // No component may climb out of the folder.
    std::size_t start = 0;
    while (start <= rel.size()) {
        const std::size_t end = std::min(rel.find('/', start), rel.size());
        if (rel.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool ParseColour(std::string_view text, COLORREF& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    unsigned v = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10);
    }
    out = MakeColour(static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF));
    return true;
}

bool ParseTableMap(std::string_view json, const std::string& folder, bool loadPictures, TableMap& out,
                   std::string& error) {
    out = TableMap{};
    out.folder = folder;
    JsonValue root;
    if (!scene::ParseJson(json, root, error)) {
        error = "not JSON: " + error;
        return false;
    }
    Reader r;
    auto fail = [&] {
        error = r.Error();
        return false;
    };
    if (!r.OnlyKeys(root, "map", {"format", "name", "rules", "key", "find", "cards", "numbers", "buttons", "flags", "pictures"}))
        return fail();
    if (!root["format"].IsNumber() || root["format"].number != kMapFormat) {
        r.Fail("format", "must be 1 (this program reads table maps of format 1)");
        return fail();
    }
    if (!r.String(root["name"], "name", out.name)) return fail();
    if (out.name.empty() || out.name.size() > 100) {
        r.Fail("name", "must be 1 to 100 characters");
        return fail();
    }
    if (!r.String(root["rules"], "rules", out.rules)) return fail();
    // The rules parser (engine) takes these words once it is part of the build; until then only
    // their shape is checked.
    if (!RulesShapeOk(out.rules)) {
        r.Fail("rules", "must be words of letters, digits, ':' and '.' (as 6D H17 DAS 3:2)");
        return fail();
    }
    COLORREF key = kDefaultKey;
    if (root.Has("key")) {
        std::string k;
        if (!r.String(root["key"], "key", k)) return fail();
        if (!ParseColour(k, key)) {
            r.Fail("key", "must be a colour as #rrggbb");
            return fail();
        }
    }
    if (!ParsePictures(r, root["pictures"], out)) return fail();
    // The map-wide key applies to every picture that names none.
    for (auto& [name, pic] : out.pictures)
        if (!root["pictures"][name].Has("key")) pic.key = key;
    if (!ParseFind(r, root["find"], out)) return fail();
    if (!ParseCards(r, root["cards"], out) || !ParseNumbers(r, root["numbers"], out) ||
        !ParseButtons(r, root["buttons"], out) || !ParseFlags(r, root["flags"], out))
        return fail();
    if (!CheckOverlaps(r, out) || !CheckPlayable(r, out)) return fail();
    if (loadPictures && !LoadPictures(r, out)) return fail();
    return true;
}

bool LoadTableMap(const std::string& path, TableMap& out, std::string& error) {
    std::error_code ec;
    const fs::path p(path);
    if (!fs::is_regular_file(p, ec)) {
        error = path + ": not a readable file";
        return false;
    }
    const auto size = fs::file_size(p, ec);
    if (ec || size > kMaxMapBytes) {
        error = path + ": a table map is at most 1 MiB";
        return false;
    }
    std::ifstream in(p, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = path + ": cannot be read";
        return false;
    }
    std::string why;
    const std::string folder = p.parent_path().empty() ? "." : p.parent_path().string();
    if (!ParseTableMap(text, folder, true, out, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

std::string TableMapToJson(const TableMap& m) {
    std::ostringstream j;
    j << "{\n  \"format\": " << kMapFormat << ",\n  \"name\": " << Quote(m.name) << ",\n  \"rules\": " << Quote(m.rules)
      << ",\n  \"find\": {\"size\": [" << m.width << ", " << m.height << "]";
    auto list = [&](const char* key, const std::vector<std::string>& v) {
        if (v.empty()) return;
        j << ", \"" << key << "\": [";
        for (std::size_t i = 0; i < v.size(); ++i) j << (i ? ", " : "") << Quote(v[i]);
        j << "]";
    };
    list("titles", m.titles);
    list("notTitles", m.notTitles);
    j << ",\n    \"anchors\": [";
    for (std::size_t i = 0; i < m.anchors.size(); ++i)
        j << (i ? ", " : "") << "{\"picture\": " << Quote(m.anchors[i].picture) << ", \"at\": " << PointJson(m.anchors[i].at)
          << ", \"tolerance\": " << Num(m.anchors[i].tolerance) << "}";
    j << "]},\n  \"cards\": {\"suitOffset\": " << PointJson(m.suitOffset) << ", \"suitSlack\": " << m.suitSlack
      << ", \"regions\": {";
    for (std::size_t i = 0; i < m.cards.size(); ++i) {
        const CardRegion& c = m.cards[i];
        j << (i ? "," : "") << "\n    " << Quote(c.name) << ": {";
        if (c.hands.empty()) {
            j << "\"rect\": " << RectJson(c.rect);
        } else {
            j << "\"hands\": [";
            for (std::size_t k = 0; k < c.hands.size(); ++k) j << (k ? ", " : "") << RectJson(c.hands[k]);
            j << "]";
        }
        j << ", \"tolerance\": " << Num(c.tolerance) << ", \"suitTolerance\": " << Num(c.suitTolerance);
        if (c.split != SplitLayout::None)
            j << ", \"split\": \"" << (c.split == SplitLayout::SideBySide ? "side-by-side" : "stacked")
              << "\", \"handGap\": " << c.handGap;
        j << "}";
    }
    j << "}},\n  \"numbers\": {";
    for (std::size_t i = 0; i < m.numbers.size(); ++i) {
        const NumberField& n = m.numbers[i];
        j << (i ? "," : "") << "\n    " << Quote(n.name) << ": {\"rect\": " << RectJson(n.rect) << ", \"font\": " << Quote(n.font)
          << ", \"align\": \"" << (n.align == Align::Left ? "left" : n.align == Align::Right ? "right" : "centre")
          << "\", \"tolerance\": " << Num(n.tolerance) << ", \"gap\": " << n.gap << "}";
    }
    j << "},\n  \"buttons\": {";
    for (std::size_t i = 0; i < m.buttons.size(); ++i) {
        const Button& b = m.buttons[i];
        j << (i ? "," : "") << "\n    " << Quote(b.name) << ": {\"rect\": " << RectJson(b.rect) << ", \"click\": " << PointJson(b.click);
        if (!b.enabled.empty()) j << ", \"enabled\": " << Quote(b.enabled);
        if (!b.disabled.empty()) j << ", \"disabled\": " << Quote(b.disabled);
        j << ", \"tolerance\": " << Num(b.tolerance);
        if (b.value > 0) j << ", \"value\": " << Num(static_cast<double>(b.value) / 100.0);
        j << "}";
    }
    j << "},\n  \"flags\": {";
    for (std::size_t i = 0; i < m.flags.size(); ++i) {
        const Flag& f = m.flags[i];
        j << (i ? "," : "") << "\n    " << Quote(f.name) << ": {\"rect\": " << RectJson(f.rect) << ", \"picture\": " << Quote(f.picture)
          << ", \"tolerance\": " << Num(f.tolerance) << "}";
    }
    j << "},\n  \"pictures\": {";
    std::size_t i = 0;
    for (const auto& [name, p] : m.pictures) {
        j << (i++ ? "," : "") << "\n    " << Quote(name) << ": {\"file\": " << Quote(p.file);
        switch (p.kind) {
            case PictureKind::Rank: j << ", \"rank\": " << Quote(p.value); break;
            case PictureKind::Suit: j << ", \"suit\": " << Quote(p.value); break;
            case PictureKind::Card: j << ", \"card\": " << Quote(p.value); break;
            case PictureKind::Back: j << ", \"back\": true"; break;
            case PictureKind::Char:
                j << ", \"char\": " << Quote(p.value);
                if (!p.font.empty()) j << ", \"font\": " << Quote(p.font);
                break;
            case PictureKind::Plain: break;
        }
        j << ", \"key\": " << ColourJson(p.key);
        if (p.tolerance) j << ", \"tolerance\": " << Num(*p.tolerance);
        j << "}";
    }
    j << "}\n}\n";
    return j.str();
}

}  // namespace tavrin::tablemap
