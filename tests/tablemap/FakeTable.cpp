#include "tests/tablemap/FakeTable.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "vision/BmpFile.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// A glyph: w x h of ink or ground.
struct Glyph {
    int w = 0, h = 0;
    std::vector<bool> ink;
    bool At(int x, int y) const { return ink[static_cast<std::size_t>(y * w + x)]; }
};

Glyph Pattern(std::uint32_t seed, int w, int h) {
    Glyph g{w, h, {}};
    std::uint32_t s = seed * 2654435761u + 12345u;
    for (int i = 0; i < w * h; ++i) {
        s = s * 1664525u + 1013904223u;
        g.ink.push_back(((s >> 16) & 3) < 2);  // about half the pixels inked
    }
    // Every column and row inked somewhere, so that a glyph never falls apart at a blank column
    // or row (as printed glyphs do not); the left column alternates to keep glyphs distinct.
    for (int y = 0; y < h; ++y) g.ink[static_cast<std::size_t>(y * w)] = (y % 2) == 0;
    for (int x = 0; x < w; ++x) g.ink[static_cast<std::size_t>((x % h) * w + x)] = true;
    for (int y = 1; y < h; y += 2) g.ink[static_cast<std::size_t>(y * w + 1 + (y % (w - 1)))] = true;
    return g;
}

Glyph Shape(int w, int h, std::initializer_list<std::pair<int, int>> inked) {
    Glyph g{w, h, std::vector<bool>(static_cast<std::size_t>(w * h), false)};
    for (auto [x, y] : inked) g.ink[static_cast<std::size_t>(y * w + x)] = true;
    return g;
}

const char* const kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "?"};
int RankIndex(const std::string& r) {
    for (int i = 0; i < 14; ++i)
        if (r == kRanks[i]) return i;
    return 13;
}
const char kSuits[] = {'d', 'h', 's', 'c'};
int SuitIndex(char s) {
    for (int i = 0; i < 4; ++i)
        if (s == kSuits[i]) return i;
    return 0;
}

Glyph RankGlyph(int i) { return Pattern(100u + static_cast<std::uint32_t>(i), 7, 9); }
Glyph SuitGlyph(int i) { return Pattern(200u + static_cast<std::uint32_t>(i), 7, 5); }
Glyph CharGlyph(char c) {
    if (c == '.') return Shape(3, 7, {{1, 5}, {1, 6}});
    if (c == ',') return Shape(3, 7, {{1, 5}, {1, 6}, {0, 6}, {2, 4}});
    if (c == '$') return Pattern(300u, 5, 7);
    return Pattern(310u + static_cast<std::uint32_t>(c - '0'), 5, 7);
}
Glyph AnchorGlyph() { return Pattern(400u, 14, 14); }
Glyph ButtonGlyph(int i) { return Pattern(500u + static_cast<std::uint32_t>(i), 24, 12); }
Glyph FlagGlyph() { return Pattern(600u, 40, 10); }

constexpr COLORREF kFelt = MakeColour(30, 110, 60);
constexpr COLORREF kFace = MakeColour(250, 250, 250);
constexpr COLORREF kBorder = MakeColour(120, 120, 120);
constexpr COLORREF kBlackInk = MakeColour(20, 20, 20);
constexpr COLORREF kRedInk = MakeColour(200, 30, 30);
constexpr COLORREF kBackBlue = MakeColour(40, 60, 160);
constexpr COLORREF kBackLight = MakeColour(120, 140, 230);
constexpr COLORREF kPanel = MakeColour(25, 25, 35);
constexpr COLORREF kDigitInk = MakeColour(240, 230, 120);
constexpr int kCardW = 50, kCardH = 70;
constexpr int kCornerX = 4, kCornerY = 4, kSuitDy = 11;

// The places, table coordinates.
struct Box {
    int x, y, w, h;
};
constexpr Box kDealer{300, 60, 360, 120}, kPlayer{200, 300, 520, 140}, kSeat{20, 300, 150, 140};
constexpr Box kBalance{20, 580, 200, 20}, kBet{400, 580, 120, 20}, kTotals{200, 450, 520, 20}, kDealerTotal{300, 190, 100, 20};
constexpr Box kShuffle{350, 230, 200, 30};
struct ButtonPlace {
    const char* name;
    Box box;
    int glyph;
};
constexpr ButtonPlace kButtons[] = {{"deal", {600, 500, 60, 30}, 0}, {"hit", {670, 500, 60, 30}, 1},
                                    {"stand", {740, 500, 60, 30}, 2}, {"double", {810, 500, 60, 30}, 3},
                                    {"chip-5", {600, 560, 40, 30}, 4}};

void Paint(CExtBitmap& img, int x, int y, const Glyph& g, COLORREF ink, COLORREF ground) {
    for (int gy = 0; gy < g.h; ++gy)
        for (int gx = 0; gx < g.w; ++gx)
            if (x + gx >= 0 && x + gx < img.m_nWidth && y + gy >= 0 && y + gy < img.m_nHeight)
                img.SetPixelColor(x + gx, y + gy, g.At(gx, gy) ? ink : ground);
}

void Fill(CExtBitmap& img, int x, int y, int w, int h, COLORREF c) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (xx >= 0 && xx < img.m_nWidth && yy >= 0 && yy < img.m_nHeight) img.SetPixelColor(xx, yy, c);
}

void DrawCard(CExtBitmap& img, int x, int y, const std::string& card) {
    Fill(img, x, y, kCardW, kCardH, kBorder);
    if (card == "X") {
        Fill(img, x + 1, y + 1, kCardW - 2, kCardH - 2, kBackBlue);
        const Glyph g = Pattern(700u, kCardW - 2, kCardH - 2);
        Paint(img, x + 1, y + 1, g, kBackLight, kBackBlue);
        // A light margin inside the border, as printed backs have: the pattern is a block of its
        // own, which the studio's cutter finds.
        for (int m = 1; m <= 2; ++m) {
            Fill(img, x + m, y + m, kCardW - 2 * m, 1, kFace);
            Fill(img, x + m, y + kCardH - 1 - m, kCardW - 2 * m, 1, kFace);
            Fill(img, x + m, y + m, 1, kCardH - 2 * m, kFace);
            Fill(img, x + kCardW - 1 - m, y + m, 1, kCardH - 2 * m, kFace);
        }
        return;
    }
    Fill(img, x + 1, y + 1, kCardW - 2, kCardH - 2, kFace);
    const char suit = card.back();
    const bool red = suit == 'd' || suit == 'h';
    Paint(img, x + kCornerX, y + kCornerY, RankGlyph(RankIndex(card.substr(0, card.size() - 1))), kBlackInk, kFace);
    Paint(img, x + kCornerX, y + kCornerY + kSuitDy, SuitGlyph(SuitIndex(suit)), red ? kRedInk : kBlackInk, kFace);
}

void DrawRow(CExtBitmap& img, int x, int y, const std::vector<std::string>& cards, int fan) {
    for (std::size_t i = 0; i < cards.size(); ++i) DrawCard(img, x + static_cast<int>(i) * fan, y + static_cast<int>(i) * 3, cards[i]);
}

void DrawText(CExtBitmap& img, int x, int y, const std::string& text) {
    for (char c : text) {
        const Glyph g = CharGlyph(c);
        Paint(img, x, y, g, kDigitInk, kPanel);
        x += g.w + 1;
    }
}

BmpImage ToBmp(const Glyph& g, COLORREF ink, COLORREF ground) {
    BmpImage b = BmpImage::Filled(g.w, g.h, ground);
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
            if (g.At(x, y)) b.Set(x, y, ink);
    return b;
}

std::string Rect(const Box& b) {
    return "[" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.w) + ", " + std::to_string(b.h) + "]";
}

}  // namespace

CExtBitmap DrawFakeTable(const FakeScene& s) {
    CExtBitmap img;
    img.Create(s.windowW, s.windowH, MakeColour(200, 200, 200));
    const int ox = s.tableX, oy = s.tableY;
    // Textured felt: a small fixed ripple, so no picture can lean on a flat ground.
    for (int y = 0; y < kFakeTableH; ++y)
        for (int x = 0; x < kFakeTableW; ++x) {
            const int v = static_cast<int>(((x * 7 + y * 13) ^ (x * y)) % 9) - 4;
            if (ox + x < s.windowW && oy + y < s.windowH)
                img.SetPixelColor(ox + x, oy + y, MakeColour(RedOf(kFelt) + v, GreenOf(kFelt) + v, BlueOf(kFelt) + v));
        }
    Paint(img, ox + 20, oy + 20, AnchorGlyph(), MakeColour(230, 190, 40), MakeColour(60, 20, 10));
    if (s.anchorTwice) Paint(img, ox + 700, oy + 20, AnchorGlyph(), MakeColour(230, 190, 40), MakeColour(60, 20, 10));

    DrawRow(img, ox + kDealer.x + 10, oy + kDealer.y + 10, s.dealer, s.fan);
    DrawRow(img, ox + kPlayer.x + 10, oy + kPlayer.y + 10, s.player, s.fan);
    DrawRow(img, ox + kPlayer.x + 260, oy + kPlayer.y + 10, s.player2, s.fan);
    DrawRow(img, ox + kSeat.x + 10, oy + kSeat.y + 10, s.seat, s.fan);

    for (const Box& b : {kBalance, kBet, kTotals, kDealerTotal}) Fill(img, ox + b.x, oy + b.y, b.w, b.h, kPanel);
    DrawText(img, ox + kBalance.x + 3, oy + kBalance.y + 6, s.balance);
    DrawText(img, ox + kBet.x + 3, oy + kBet.y + 6, s.bet);
    DrawText(img, ox + kDealerTotal.x + 3, oy + kDealerTotal.y + 6, s.dealerTotal);
    for (std::size_t i = 0; i < s.playerTotals.size(); ++i)
        DrawText(img, ox + kTotals.x + 10 + static_cast<int>(i) * 250, oy + kTotals.y + 6, s.playerTotals[i]);

    for (const ButtonPlace& b : kButtons) {
        const auto it = s.buttons.find(b.name);
        if (it == s.buttons.end()) continue;
        const bool on = it->second == "enabled";
        Paint(img, ox + b.box.x + 8, oy + b.box.y + 9, ButtonGlyph(b.glyph), on ? MakeColour(240, 240, 240) : MakeColour(170, 170, 170),
              on ? MakeColour(40, 170, 60) : MakeColour(110, 110, 110));
    }
    for (const std::string& f : s.flags)
        if (f == "shuffle") Paint(img, ox + kShuffle.x + 30, oy + kShuffle.y + 10, FlagGlyph(), MakeColour(255, 255, 255), MakeColour(90, 20, 20));
    return img;
}

std::string FakeMapJson() {
    std::string j = R"({"format": 1, "name": "Fake table", "rules": "6D S17 DAS 3:2 PEEK",
  "find": {"titles": ["*Fake*"], "notTitles": ["*Editor*"], "size": [900, 640],
           "anchors": [{"picture": "anchor", "at": [20, 20], "tolerance": 20}]},
  "cards": {"suitOffset": [0, 11], "suitSlack": 2, "regions": {
    "dealer": {"rect": )" + Rect(kDealer) + R"(, "tolerance": 60},
    "player": {"rect": )" + Rect(kPlayer) + R"(, "split": "side-by-side", "handGap": 100},
    "seat-1": {"rect": )" + Rect(kSeat) + R"(}}},
  "numbers": {"balance": {"rect": )" + Rect(kBalance) + R"(, "align": "left"},
              "bet": {"rect": )" + Rect(kBet) + R"(},
              "dealer-total": {"rect": )" + Rect(kDealerTotal) + R"(},
              "player-total": {"rect": )" + Rect(kTotals) + R"(, "gap": 20}},
  "buttons": {)";
    bool first = true;
    for (const ButtonPlace& b : kButtons) {
        const std::string n = b.name;
        j += std::string(first ? "" : ",\n    ") + "\"" + n + "\": {\"rect\": " + Rect(b.box) + ", \"click\": [" +
             std::to_string(b.box.x + b.box.w / 2) + ", " + std::to_string(b.box.y + b.box.h / 2) + "], \"enabled\": \"" + n +
             "-on\", \"disabled\": \"" + n + "-off\"" + (n == "chip-5" ? ", \"value\": 5" : "") + "}";
        first = false;
    }
    j += R"(},
  "flags": {"shuffle": {"rect": )" + Rect(kShuffle) + R"(, "picture": "shuffle"}},
  "pictures": {"anchor": {"file": "pictures/anchor.bmp"}, "shuffle": {"file": "pictures/shuffle.bmp"},
    "back": {"file": "pictures/back.bmp", "back": true})";
    for (int i = 0; i < 13; ++i)
        j += std::string(",\n    \"rank-") + kRanks[i] + "\": {\"file\": \"pictures/rank-" + kRanks[i] + ".bmp\", \"rank\": \"" + kRanks[i] + "\"}";
    for (char s : kSuits)
        j += std::string(",\n    \"suit-") + s + "\": {\"file\": \"pictures/suit-" + s + ".bmp\", \"suit\": \"" + s + "\"}";
    for (const char* c : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
        j += std::string(",\n    \"char-") + c + "\": {\"file\": \"pictures/char-" + c + ".bmp\", \"char\": \"" + c + "\"}";
    j += R"(,
    "char-dollar": {"file": "pictures/char-dollar.bmp", "char": "$"},
    "char-comma": {"file": "pictures/char-comma.bmp", "char": ","},
    "char-point": {"file": "pictures/char-point.bmp", "char": "."})";
    for (const ButtonPlace& b : kButtons)
        for (const char* state : {"on", "off"})
            j += std::string(",\n    \"") + b.name + "-" + state + "\": {\"file\": \"pictures/" + b.name + "-" + state + ".bmp\"}";
    j += "}}\n";
    return j;
}

std::string WriteFakeMap(const std::string& dir, const std::string& json) {
    const fs::path pics = fs::path(dir) / "pictures";
    fs::create_directories(pics);
    auto write = [&](const std::string& name, const BmpImage& b) { WriteBmpFile(pics / (name + ".bmp"), b); };
    write("anchor", ToBmp(AnchorGlyph(), MakeColour(230, 190, 40), MakeColour(60, 20, 10)));
    write("shuffle", ToBmp(FlagGlyph(), MakeColour(255, 255, 255), MakeColour(90, 20, 20)));
    // The back's corner, where a rank would be.
    {
        const Glyph g = Pattern(700u, kCardW - 2, kCardH - 2);
        BmpImage b = BmpImage::Filled(10, 12, kBackBlue);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 10; ++x)
                if (g.At(x + kCornerX - 1, y + kCornerY - 1)) b.Set(x, y, kBackLight);
        write("back", b);
    }
    for (int i = 0; i < 13; ++i) write(std::string("rank-") + kRanks[i], ToBmp(RankGlyph(i), kBlackInk, kFace));
    for (int i = 0; i < 4; ++i)
        write(std::string("suit-") + kSuits[i], ToBmp(SuitGlyph(i), i < 2 ? kRedInk : kBlackInk, kFace));
    for (char c = '0'; c <= '9'; ++c) write(std::string("char-") + c, ToBmp(CharGlyph(c), kDigitInk, kPanel));
    write("char-dollar", ToBmp(CharGlyph('$'), kDigitInk, kPanel));
    write("char-comma", ToBmp(CharGlyph(','), kDigitInk, kPanel));
    write("char-point", ToBmp(CharGlyph('.'), kDigitInk, kPanel));
    for (const ButtonPlace& b : kButtons) {
        write(std::string(b.name) + "-on", ToBmp(ButtonGlyph(b.glyph), MakeColour(240, 240, 240), MakeColour(40, 170, 60)));
        write(std::string(b.name) + "-off", ToBmp(ButtonGlyph(b.glyph), MakeColour(170, 170, 170), MakeColour(110, 110, 110)));
    }
    const std::string path = (fs::path(dir) / "map.json").string();
    std::ofstream(path, std::ios::binary) << json;
    return path;
}

}  // namespace tavrin::testing
