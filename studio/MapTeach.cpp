#include "studio/MapTeach.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "practice/render/Json.h"
#include "studio/Frames.h"
#include "studio/Pictures.h"
#include "vision/BmpFile.h"

namespace tavrin::studio {
namespace {

namespace fs = std::filesystem;
using tablemap::TableMap;

constexpr std::uintmax_t kMaxCutsJsonBytes = 64u << 20;
// Two cuts are one picture when no pixel differs by more than this (the learner masks pixels that vary more).
constexpr double kMapGroupDistance = kSteadyDistance;
// A pixel of a card's face: light and nearly grey (white or cream cards).
bool Light(COLORREF c) {
    const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
    return std::min({r, g, b}) >= 180 && std::max({r, g, b}) - std::min({r, g, b}) <= 50;
}
int Sq(int v) { return v * v; }

// A picture file named in pictures.json: a plain name inside the folder.
bool SafeFileName(const std::string& f) {
    return !f.empty() && f.size() <= 255 && f.find('/') == std::string::npos && f.find('\\') == std::string::npos && f != "." &&
           f != "..";
}

struct Box {
    int x0, y0, x1, y1;  // inclusive
    int W() const { return x1 - x0 + 1; }
    int H() const { return y1 - y0 + 1; }
};

// Index corners in a card region (window coordinates): pairs of rank and suit boxes, left to right.
// Ink marks on a light face are found as connected marks whose surrounding ring is all face; marks
// side by side (as "10") or touching are one. A corner's rank is a mark with the card's edge (ink
// that is no mark: a border, the felt, another card) close to its left and above it; its suit is the
// nearest mark just below.
std::vector<std::pair<Box, Box>> FindCorners(const CExtBitmap& img, const Box& area) {
    const int w = area.W(), h = area.H();
    if (w <= 0 || h <= 0) return {};
    std::vector<int> label(static_cast<std::size_t>(w * h), 0);  // 0 unvisited, -1 face, >0 mark
    auto at = [&](int x, int y) -> int& { return label[static_cast<std::size_t>((y - area.y0) * w + (x - area.x0))]; };
    std::vector<Box> marks;
    std::vector<std::pair<int, int>> stack;
    for (int y = area.y0; y <= area.y1; ++y)
        for (int x = area.x0; x <= area.x1; ++x) {
            if (at(x, y) != 0) continue;
            if (Light(img.GetPixelColor(x, y))) {
                at(x, y) = -1;
                continue;
            }
            const int id = static_cast<int>(marks.size()) + 1;
            Box b{x, y, x, y};
            stack.assign(1, {x, y});
            at(x, y) = id;
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                b = {std::min(b.x0, cx), std::min(b.y0, cy), std::max(b.x1, cx), std::max(b.y1, cy)};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = cx + dx, ny = cy + dy;
                        if (nx < area.x0 || ny < area.y0 || nx > area.x1 || ny > area.y1 || at(nx, ny) != 0) continue;
                        if (Light(img.GetPixelColor(nx, ny))) {
                            at(nx, ny) = -1;
                            continue;
                        }
                        at(nx, ny) = id;
                        stack.push_back({nx, ny});
                    }
            }
            const bool small = b.W() <= 40 && b.H() <= 40 && b.x0 > area.x0 && b.y0 > area.y0 && b.x1 < area.x1 && b.y1 < area.y1;
            marks.push_back(small ? b : Box{0, 0, -1, -1});
        }
    // Marks side by side or touching are one glyph (a "10", a glyph whose strokes do not touch).
    std::vector<Box> merged;
    for (const Box& m : marks)
        if (m.x1 >= m.x0) merged.push_back(m);
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < merged.size() && !again; ++i)
            for (std::size_t j = i + 1; j < merged.size() && !again; ++j) {
                const Box& a = merged[i];
                const Box& b = merged[j];
                const bool rowsMeet = a.y0 <= b.y1 && b.y0 <= a.y1;
                const bool colsMeet = a.x0 <= b.x1 && b.x0 <= a.x1;
                const int gapX = std::max(a.x0, b.x0) - std::min(a.x1, b.x1) - 1;
                const int gapY = std::max(a.y0, b.y0) - std::min(a.y1, b.y1) - 1;
                if ((rowsMeet && gapX <= 2) || (colsMeet && gapY <= 0)) {
                    merged[i] = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
                    merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(j));
                    again = true;
                }
            }
    }
    // A glyph is printed on the face: two pixels of face around it to the left, above and to the
    // right, one below (where a corner's suit may follow closely). The holes of a light digit on
    // a dark label have a ring of light stroke, but no second one.
    std::vector<Box> glyphs;
    for (const Box& b : merged) {
        bool onFace = b.W() <= 40 && b.H() <= 40;
        for (int rx = b.x0 - 2; onFace && rx <= b.x1 + 2; ++rx)
            onFace = Light(img.GetPixelColor(rx, b.y0 - 1)) && Light(img.GetPixelColor(rx, b.y0 - 2)) &&
                     Light(img.GetPixelColor(rx, b.y1 + 1));
        for (int ry = b.y0; onFace && ry <= b.y1; ++ry)
            onFace = Light(img.GetPixelColor(b.x0 - 1, ry)) && Light(img.GetPixelColor(b.x0 - 2, ry)) &&
                     Light(img.GetPixelColor(b.x1 + 1, ry)) && Light(img.GetPixelColor(b.x1 + 2, ry));
        if (onFace) glyphs.push_back(b);
    }
    auto inGlyph = [&](int x, int y) {
        return std::any_of(glyphs.begin(), glyphs.end(), [&](const Box& g) { return x >= g.x0 && x <= g.x1 && y >= g.y0 && y <= g.y1; });
    };
    // The card's edge within `reach` pixels from (x, y) in steps (dx, dy): ink that is no glyph.
    auto edgeNear = [&](int x, int y, int dx, int dy) {
        for (int k = 1; k <= 12; ++k) {
            const int px = x + dx * k, py = y + dy * k;
            const COLORREF c = img.GetPixelColor(px, py);
            if (Light(c)) continue;
            return !inGlyph(px, py);
        }
        return false;
    };
    std::vector<std::pair<Box, Box>> corners;
    for (const Box& g : glyphs) {
        if (!edgeNear(g.x0, (g.y0 + g.y1) / 2, -1, 0) || !edgeNear((g.x0 + g.x1) / 2, g.y0, 0, -1)) continue;
        const Box* suit = nullptr;
        for (const Box& s : glyphs) {
            if (s.y0 <= g.y1 || s.y0 - g.y1 > 10 || s.x1 < g.x0 || s.x0 > g.x1) continue;
            if (!suit || s.y0 < suit->y0) suit = &s;
        }
        if (suit) corners.push_back({g, *suit});
    }
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first.x0 < b.first.x0; });
    return corners;
}

// The side of a card back's cut: its top-left corner, two pixels of the card's light border and
// the pattern inside. A corner stays in sight when later cards cover the rest (cards are dealt
// left to right and overlap towards the right or down), and the border pins it to one place of
// a pattern that repeats.
constexpr int kBackCut = 22;

// Face-down cards in a card region (window coordinates): the top-left of each back's pattern.
// A back is a large connected block of ink (no light pixel) enclosed by the light border of its
// card: at least 24 pixels each way, filling most of its box, and clear of the region's left, top
// and right edges (the felt around the cards touches them). A court card's picture may look the same; the user names
// such a cut "nothing".
std::vector<Box> FindBacks(const CExtBitmap& img, const Box& area) {
    const int w = area.W(), h = area.H();
    if (w <= 0 || h <= 0) return {};
    std::vector<char> seen(static_cast<std::size_t>(w * h), 0);
    auto at = [&](int x, int y) -> char& { return seen[static_cast<std::size_t>((y - area.y0) * w + (x - area.x0))]; };
    std::vector<Box> backs;
    std::vector<std::pair<int, int>> stack;
    for (int y = area.y0; y <= area.y1; ++y)
        for (int x = area.x0; x <= area.x1; ++x) {
            if (at(x, y) || Light(img.GetPixelColor(x, y))) continue;
            Box b{x, y, x, y};
            long long count = 0;
            stack.assign(1, {x, y});
            at(x, y) = 1;
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                ++count;
                b = {std::min(b.x0, cx), std::min(b.y0, cy), std::max(b.x1, cx), std::max(b.y1, cy)};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = cx + dx, ny = cy + dy;
                        if (nx < area.x0 || ny < area.y0 || nx > area.x1 || ny > area.y1 || at(nx, ny)) continue;
                        if (Light(img.GetPixelColor(nx, ny))) continue;
                        at(nx, ny) = 1;
                        stack.push_back({nx, ny});
                    }
            }
            // A region may hold only the band of the cards' corners: a back may run past its
            // bottom, never past its other edges.
            const bool inside = b.x0 - 2 >= area.x0 && b.y0 - 2 >= area.y0 && b.x1 < area.x1;
            if (inside && b.W() >= 24 && b.H() >= 24 && count * 10 >= 8LL * b.W() * b.H()) backs.push_back(b);
        }
    std::sort(backs.begin(), backs.end(), [](const Box& a, const Box& b) { return a.x0 != b.x0 ? a.x0 < b.x0 : a.y0 < b.y0; });
    return backs;
}

// Characters of a number field (window coordinates), left to right, each cut at the height of the
// field's text: columns holding ink (pixels far from the field's commonest colour) split by blank ones.
std::vector<Box> FindChars(const CExtBitmap& img, const Box& area) {
    std::map<COLORREF, int> counts;
    for (int y = area.y0; y <= area.y1; ++y)
        for (int x = area.x0; x <= area.x1; ++x) ++counts[img.GetPixelColor(x, y)];
    if (counts.empty()) return {};
    const COLORREF bg = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    auto ink = [&](int x, int y) {
        const COLORREF c = img.GetPixelColor(x, y);
        return Sq(RedOf(c) - RedOf(bg)) + Sq(GreenOf(c) - GreenOf(bg)) + Sq(BlueOf(c) - BlueOf(bg)) > 60 * 60;
    };
    int top = area.y1 + 1, bottom = area.y0 - 1;
    std::vector<bool> column(static_cast<std::size_t>(area.W()), false);
    for (int y = area.y0; y <= area.y1; ++y)
        for (int x = area.x0; x <= area.x1; ++x)
            if (ink(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                column[static_cast<std::size_t>(x - area.x0)] = true;
            }
    std::vector<Box> out;
    for (int x = area.x0; x <= area.x1; ++x) {
        if (!column[static_cast<std::size_t>(x - area.x0)]) continue;
        int e = x;
        while (e + 1 <= area.x1 && column[static_cast<std::size_t>(e + 1 - area.x0)]) ++e;
        out.push_back({x, top, e, bottom});
        x = e;
    }
    return out;
}

double CutDistance(const Cut& a, const Cut& b) {
    int worst = 0;
    for (std::size_t i = 0; i + 2 < a.bgr.size(); i += 3)
        worst = std::max(worst, Sq(a.bgr[i] - b.bgr[i]) + Sq(a.bgr[i + 1] - b.bgr[i + 1]) + Sq(a.bgr[i + 2] - b.bgr[i + 2]));
    return std::sqrt(static_cast<double>(worst));
}

void AddCut(MapCutSet& set, const std::string& part, const std::string& groupKey, const std::string& font, Cut cut,
            MapSeen seen) {
    for (MapCutGroup& g : set.groups) {
        // Cards share groups across regions, characters across fields of a font; the rest per place.
        const std::string key = g.part == "char" ? g.font : (g.part == "button" || g.part == "flag") ? g.seen[0].field : "";
        if (g.part != part || key != groupKey || g.cut.w != cut.w || g.cut.h != cut.h) continue;
        if (CutDistance(g.cut, cut) > kMapGroupDistance) continue;
        g.seen.push_back(std::move(seen));
        return;
    }
    MapCutGroup g;
    g.id = static_cast<int>(set.groups.size()) + 1;
    char file[32];
    std::snprintf(file, sizeof file, "p%04d.bmp", g.id);
    g.file = file;
    g.part = part;
    g.font = font;
    g.cut = std::move(cut);
    g.seen.push_back(std::move(seen));
    set.groups.push_back(std::move(g));
}

Box WindowBox(const tablemap::MapRect& r, int ox, int oy, const CExtBitmap& img) {
    return {std::max(0, ox + r.x), std::max(0, oy + r.y), std::min(img.m_nWidth - 1, ox + r.Right() - 1),
            std::min(img.m_nHeight - 1, oy + r.Bottom() - 1)};
}

std::string Quote(const std::string& s) { return "\"" + JsonEscape(s) + "\""; }

BmpImage CutToBmp(const Cut& c) {
    BmpImage b = BmpImage::Filled(c.w, c.h, 0);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const std::uint8_t* p = &c.bgr[static_cast<std::size_t>(y * c.w + x) * 3];
            b.Set(x, y, MakeColour(p[2], p[1], p[0]));
        }
    return b;
}

// Whether a learnt picture still has a shape: its compared pixels are not all one colour (a
// picture that compares only a card's face would match any face).
bool HasShape(const Built& t) {
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (std::size_t i = 0; i < t.masked.size(); ++i) {
        if (t.masked[i]) continue;
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min<int>(lo[c], t.picture.bgr[i * 3 + static_cast<std::size_t>(c)]);
            hi[c] = std::max<int>(hi[c], t.picture.bgr[i * 3 + static_cast<std::size_t>(c)]);
        }
    }
    return hi[0] - lo[0] > kShapeDistance || hi[1] - lo[1] > kShapeDistance || hi[2] - lo[2] > kShapeDistance;
}

// A picture's tolerance: room beyond its own samples, for the small shifts in how a browser
// draws a glyph or a card at another place (anti-aliasing), up to three margins, but always short
// of halfway to the nearest picture of another name.
double MapTolerance(double own, double rival) {
    double t = own + 3 * kMargin;
    if (rival >= 0) t = std::min(t, (own + rival) / 2);
    t = std::floor(t * 10.0) / 10.0;
    return std::max(t, std::ceil(own * 10.0 + 1e-9) / 10.0);
}

// A picture name the map can hold, made from what it shows.
std::string CharWord(const std::string& v) {
    if (v == "$") return "dollar";
    if (v == ",") return "comma";
    if (v == ".") return "point";
    return v;
}

}  // namespace

bool LoadMapFrames(const std::vector<std::string>& paths, std::vector<MapFrame>& out, std::string& error) {
    out.clear();
    for (const std::string& p : paths) {
        MapFrame f;
        f.path = p;
        if (!LoadPicture(p, f.image, error)) return false;
        out.push_back(std::move(f));
    }
    return true;
}

bool IsMapName(const std::string& part, const std::string& name) {
    static const std::map<std::string, std::vector<std::string>> names = {
        {"rank", {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "nothing"}},
        {"suit", {"d", "h", "s", "c", "nothing"}},
        {"char", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "$", ",", ".", "nothing"}},
        {"button", {"enabled", "disabled", "absent"}},
        {"flag", {"shown", "not-shown"}},
        {"back", {"X", "nothing"}},
    };
    const auto it = names.find(part);
    return it != names.end() && std::find(it->second.begin(), it->second.end(), name) != it->second.end();
}

MapCutSet CutMapPictures(std::shared_ptr<const TableMap> map, const std::vector<MapFrame>& frames,
                         std::vector<std::string>& skipped) {
    const tablemap::TableReader reader(map);
    MapCutSet set;
    for (const MapFrame& f : frames) {
        int ox = 0, oy = 0;
        std::string why;
        if (!reader.Locate(f.image, ox, oy, why)) {
            skipped.push_back(f.path + ": " + why);
            continue;
        }
        set.frames.push_back(f.path);
        for (const tablemap::CardRegion& region : map->cards) {
            const auto corners = FindCorners(f.image, WindowBox(region.rect, ox, oy, f.image));
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const auto& [rank, suit] = corners[i];
                for (const auto& [part, b] : {std::pair<std::string, Box>{"rank", rank}, {"suit", suit}}) {
                    const int x = b.x0 - 1, y = b.y0 - 1;
                    AddCut(set, part, "", "", CutOut(f.image, x, y, b.W() + 2, b.H() + 2),
                           {f.path, region.name, static_cast<int>(i), x, y});
                }
            }
            const auto backs = FindBacks(f.image, WindowBox(region.rect, ox, oy, f.image));
            for (std::size_t i = 0; i < backs.size(); ++i) {
                const int x = backs[i].x0 - 2, y = backs[i].y0 - 2;
                AddCut(set, "back", "", "", CutOut(f.image, x, y, kBackCut, kBackCut), {f.path, region.name, static_cast<int>(i), x, y});
            }
        }
        for (const tablemap::NumberField& n : map->numbers) {
            const auto chars = FindChars(f.image, WindowBox(n.rect, ox, oy, f.image));
            if (chars.empty()) continue;
            const Box area = WindowBox(n.rect, ox, oy, f.image);
            for (std::size_t i = 0; i < chars.size(); ++i) {
                // A pixel of ground around the character, where the field has it: the reader
                // searches characters wholly inside the field.
                const Box& b = chars[i];
                const int x = std::max(b.x0 - 1, area.x0), y = std::max(b.y0 - 1, area.y0);
                const int x1 = std::min(b.x1 + 1, area.x1), y1 = std::min(b.y1 + 1, area.y1);
                AddCut(set, "char", n.font, n.font, CutOut(f.image, x, y, x1 - x + 1, y1 - y + 1),
                       {f.path, n.name, static_cast<int>(chars.size() - 1 - i), x, y});
            }
        }
        for (const tablemap::Button& b : map->buttons)
            AddCut(set, "button", b.name, "", CutOut(f.image, ox + b.rect.x, oy + b.rect.y, b.rect.w, b.rect.h),
                   {f.path, b.name, 0, ox + b.rect.x, oy + b.rect.y});
        for (const tablemap::Flag& fl : map->flags)
            AddCut(set, "flag", fl.name, "", CutOut(f.image, ox + fl.rect.x, oy + fl.rect.y, fl.rect.w, fl.rect.h),
                   {f.path, fl.name, 0, ox + fl.rect.x, oy + fl.rect.y});
    }
    return set;
}

std::string MapCutsToJson(const MapCutSet& set) {
    std::ostringstream j;
    j << "{\"format\": 1, \"frames\": [";
    for (std::size_t i = 0; i < set.frames.size(); ++i) j << (i ? ", " : "") << Quote(set.frames[i]);
    j << "],\n \"pictures\": [";
    for (std::size_t i = 0; i < set.groups.size(); ++i) {
        const MapCutGroup& g = set.groups[i];
        j << (i ? ",\n  " : "\n  ") << "{\"id\": " << g.id << ", \"file\": " << Quote(g.file) << ", \"count\": " << g.seen.size()
          << ", \"suggested\": null, \"name\": " << (g.name.empty() ? "null" : Quote(g.name)) << ", \"part\": " << Quote(g.part);
        if (g.part == "char") j << ", \"font\": " << Quote(g.font);
        j << ", \"w\": " << g.cut.w << ", \"h\": " << g.cut.h << ",\n   \"seen\": [";
        for (std::size_t k = 0; k < g.seen.size(); ++k) {
            const MapSeen& s = g.seen[k];
            j << (k ? ", " : "") << "{\"frame\": " << Quote(s.frame) << ", \"field\": " << Quote(s.field) << ", \"index\": " << s.index
              << ", \"part\": " << Quote(g.part) << ", \"x\": " << s.x << ", \"y\": " << s.y << "}";
        }
        j << "]}";
    }
    j << "]}\n";
    return j.str();
}

bool WriteMapCuts(const std::string& dir, const MapCutSet& set, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (const MapCutGroup& g : set.groups)
        if (!WriteBmpFile(fs::path(dir) / g.file, CutToBmp(g.cut))) {
            error = "cannot write " + (fs::path(dir) / g.file).string();
            return false;
        }
    const fs::path json = fs::path(dir) / "pictures.json";
    std::ofstream out(json, std::ios::binary);
    out << MapCutsToJson(set);
    if (!out.good()) {
        error = "cannot write " + json.string();
        return false;
    }
    return true;
}

bool ReadMapCuts(const std::string& dir, MapCutSet& set, std::string& error) {
    set = MapCutSet{};
    const std::string path = (fs::path(dir) / "pictures.json").string();
    std::vector<std::uint8_t> bytes;
    if (!ReadSmallFile(path, kMaxCutsJsonBytes, bytes, error)) return false;
    scene::JsonValue root;
    std::string why;
    if (!scene::ParseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), root, why)) {
        error = path + ": " + why;
        return false;
    }
    auto fail = [&](const std::string& what) {
        error = path + ": " + what;
        return false;
    };
    if (!root["format"].IsNumber() || root["format"].number != 1) return fail("format must be 1");
    if (!root["frames"].IsArray() || !root["pictures"].IsArray()) return fail("needs frames and pictures");
    for (const scene::JsonValue& f : root["frames"].items) {
        if (!f.IsString()) return fail("frames must be paths");
        set.frames.push_back(f.text);
    }
    for (const scene::JsonValue& p : root["pictures"].items) {
        MapCutGroup g;
        g.id = p["id"].Int();
        g.file = p["file"].Str();
        g.part = p["part"].Str();
        g.font = p["font"].Str();
        const std::string where = "picture " + std::to_string(g.id);
        if (!SafeFileName(g.file)) return fail(where + ": file must be a file name in the folder");
        if (!p["name"].IsNull()) {
            if (!p["name"].IsString()) return fail(where + ": name must be a string or null");
            g.name = p["name"].text;
            if (!IsMapName(g.part, g.name)) return fail(where + " (" + g.part + "): unknown name '" + g.name + "'");
        } else if (!IsMapName(g.part, g.part == "button" ? "absent" : g.part == "flag" ? "shown" : "nothing")) {
            return fail(where + ": unknown part '" + g.part + "'");
        }
        BmpImage bmp;
        if (!ReadBmpFile(fs::path(dir) / g.file, bmp) || bmp.IsEmpty())
            return fail(where + ": " + g.file + " is not a readable BMP picture");
        g.cut.w = bmp.width;
        g.cut.h = bmp.height;
        for (int y = 0; y < bmp.height; ++y)
            for (int x = 0; x < bmp.width; ++x) {
                const COLORREF c = bmp.At(x, y);
                g.cut.bgr.insert(g.cut.bgr.end(), {static_cast<std::uint8_t>(BlueOf(c)), static_cast<std::uint8_t>(GreenOf(c)),
                                                   static_cast<std::uint8_t>(RedOf(c))});
            }
        if (!p["seen"].IsArray() || p["seen"].items.empty()) return fail(where + ": seen must list where it was cut");
        for (const scene::JsonValue& s : p["seen"].items) {
            if (!s["frame"].IsString() || !s["field"].IsString() || !s["x"].IsNumber() || !s["y"].IsNumber())
                return fail(where + ": each seen needs frame, field, x and y");
            g.seen.push_back({s["frame"].text, s["field"].text, s["index"].Int(), s["x"].Int(), s["y"].Int()});
        }
        set.groups.push_back(std::move(g));
    }
    return true;
}

bool LearnMap(const std::string& mapPath, const MapCutSet& set, const std::vector<MapFrame>& frames, MapLearn& out,
              std::string& error) {
    out = MapLearn{};
    std::vector<std::uint8_t> text;
    if (!ReadSmallFile(mapPath, tablemap::kMaxMapBytes, text, error)) return false;
    TableMap map;
    std::string why;
    const std::string folder = fs::path(mapPath).parent_path().string();
    if (!tablemap::ParseTableMap(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), folder, false, map, why)) {
        error = mapPath + ": " + why;
        return false;
    }
    std::map<std::string, const MapFrame*> byPath;
    for (const MapFrame& f : frames) byPath[f.path] = &f;

    // The samples of each name (with its size): cut again from every frame it was seen in.
    struct Learnt {
        std::string part, name, font, field;
        int w = 0, h = 0;
        std::vector<Cut> samples;
    };
    std::vector<Learnt> learnt;
    std::vector<tablemap::MapPoint> suitOffsets;
    std::map<std::string, MapSeen> ranksSeen;  // frame|field|index -> the rank cut
    for (const MapCutGroup& g : set.groups) {
        for (const MapSeen& s : g.seen) {
            const bool place = (g.part == "rank" || g.part == "suit" || g.part == "back") ? map.Cards(s.field) != nullptr
                               : g.part == "char"                     ? map.Number(s.field) != nullptr
                               : g.part == "button"                   ? map.FindButton(s.field) != nullptr
                                                                      : std::any_of(map.flags.begin(), map.flags.end(),
                                                                                    [&](const tablemap::Flag& f) { return f.name == s.field; });
            if (!place) {
                error = "picture " + std::to_string(g.id) + ": '" + s.field + "' is not a " + g.part + " place of the map";
                return false;
            }
            if (byPath.count(s.frame) == 0) {
                error = "picture " + std::to_string(g.id) + ": frame " + s.frame + " is not among the frames given";
                return false;
            }
        }
        if (g.name.empty()) {
            out.notes.push_back("picture " + std::to_string(g.id) + " (" + g.file + ", " + g.part + ", " + std::to_string(g.seen.size()) +
                                " times): unnamed");
            continue;
        }
        if (g.name == "nothing" || g.name == "absent" || g.name == "not-shown") continue;
        const std::string field = (g.part == "button" || g.part == "flag") ? g.seen[0].field : "";
        // One picture per group: groups of one name differ by more than a picture may vary (a red
        // and a black 9, a digit drawn at another subpixel place), and their samples together
        // would leave only the card's face to compare.
        learnt.push_back({g.part, g.name, g.font, field, g.cut.w, g.cut.h, {}});
        const auto it = learnt.end() - 1;
        for (const MapSeen& s : g.seen) {
            Cut c = CutOut(byPath[s.frame]->image, s.x, s.y, g.cut.w, g.cut.h);
            if (CutDistance(c, g.cut) > kMapGroupDistance * 2) {
                error = s.frame + " changed since picture " + std::to_string(g.id) + " was cut there";
                return false;
            }
            it->samples.push_back(std::move(c));
            const std::string key = s.frame + "|" + s.field + "|" + std::to_string(s.index);
            if (g.part == "rank") ranksSeen[key] = s;
        }
    }
    for (const MapCutGroup& g : set.groups)
        if (g.part == "suit")
            for (const MapSeen& s : g.seen) {
                const auto r = ranksSeen.find(s.frame + "|" + s.field + "|" + std::to_string(s.index));
                if (r != ranksSeen.end()) suitOffsets.push_back({s.x - r->second.x, s.y - r->second.y});
            }
    if (!suitOffsets.empty()) {
        std::vector<int> xs, ys;
        for (const auto& p : suitOffsets) xs.push_back(p.x), ys.push_back(p.y);
        std::nth_element(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(xs.size() / 2), xs.end());
        std::nth_element(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(ys.size() / 2), ys.end());
        map.suitOffset = {xs[xs.size() / 2], ys[ys.size() / 2]};
        // Glyphs of different ranks start at different places: the suit is looked for as far
        // around the offset as the corners showed it, and a little further.
        int spread = 0;
        for (const auto& p : suitOffsets) spread = std::max({spread, std::abs(p.x - map.suitOffset.x), std::abs(p.y - map.suitOffset.y)});
        map.suitSlack = std::min(20, spread + 2);
    }

    // Each name's picture, its mask and its tolerance (kept short of the nearest other name).
    std::map<std::string, int> used;
    for (const Learnt& l : learnt) {
        const COLORREF key = tablemap::kDefaultKey;
        const Built built = BuildTemplate(l.samples, key);
        double own = 0;
        for (const Cut& c : l.samples) own = std::max(own, Distance(built, c));
        double rival = -1;
        if (!HasShape(built)) {
            out.notes.push_back(l.part + " " + l.name + " (" + std::to_string(l.w) + "x" + std::to_string(l.h) +
                                "): its samples vary too much to leave a shape; not learnt");
            continue;
        }
        for (const Learnt& o : learnt) {
            if (o.name == l.name || o.part != l.part || o.w != l.w || o.h != l.h) continue;
            for (const Cut& c : o.samples) {
                const double d = Distance(built, c);
                if (rival < 0 || d < rival) rival = d;
            }
        }
        if (rival >= 0 && rival <= own) {
            out.notes.push_back(l.part + " " + l.name + ": another name's picture is as close as its own samples; not learnt");
            continue;
        }
        std::string base = l.part == "back"   ? std::string("back")
                           : l.part == "rank" ? "rank-" + l.name
                           : l.part == "suit" ? "suit-" + l.name
                           : l.part == "char" ? "char-" + (l.font.empty() ? "" : l.font + "-") + CharWord(l.name)
                                              : l.field + "-" + l.name;
        const int n = ++used[base];
        if (n > 1) base += "-" + std::to_string(n);
        tablemap::MapPicture pic;
        pic.name = base;
        pic.file = "pictures/" + base + ".bmp";
        pic.key = key;
        pic.tolerance = MapTolerance(own, rival);
        if (l.part == "rank") pic.kind = tablemap::PictureKind::Rank, pic.value = l.name;
        if (l.part == "suit") pic.kind = tablemap::PictureKind::Suit, pic.value = l.name;
        if (l.part == "back") pic.kind = tablemap::PictureKind::Back;
        if (l.part == "char") pic.kind = tablemap::PictureKind::Char, pic.value = l.name, pic.font = l.font;
        for (tablemap::Button& b : map.buttons)
            if (l.part == "button" && b.name == l.field) (l.name == "enabled" ? b.enabled : b.disabled) = base;
        for (tablemap::Flag& f : map.flags)
            if (l.part == "flag" && f.name == l.field) f.picture = base;
        BmpImage bmp = BmpImage::Filled(built.picture.w, built.picture.h, key);
        for (int y = 0; y < built.picture.h; ++y)
            for (int x = 0; x < built.picture.w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * built.picture.w + x);
                if (built.masked[i]) continue;
                const std::uint8_t* p = &built.picture.bgr[i * 3];
                bmp.Set(x, y, MakeColour(p[2], p[1], p[0]));
            }
        out.bmps.push_back({pic.file, EncodeBmp(bmp)});
        map.pictures[base] = std::move(pic);
        ++out.learnt;
    }
    out.json = tablemap::TableMapToJson(map);
    return true;
}

MapCheck CheckMap(std::shared_ptr<const TableMap> map, const std::vector<MapFrame>& frames) {
    MapCheck check;
    const tablemap::TableReader reader(std::move(map));
    for (const MapFrame& f : frames) {
        ++check.total;
        const tablemap::TableRead read = reader.Read(f.image);
        if (read.doubtful) check.lines.push_back(f.path + ": " + *read.doubtful);
        else ++check.read;
    }
    return check;
}

}  // namespace tavrin::studio
