// The night skin: a midnight-blue table under violet light, dark cards with bright squared
// indices, teal, magenta and silver buttons, captions in the square-cornered font, stars and
// crescent moons for ornaments. Every sprite has classic's name, size and place; its pixels
// differ wherever the reader looks, so no template cut from classic matches here (the art tests
// hold that).

#include <algorithm>
#include <array>

#include "tools/art/GameLayout.h"
#include "tools/art/PixelFont.h"
#include "tools/art/SkinLook.h"

namespace tavrin::art {

namespace {

constexpr Rgb kFelt{30, 28, 86};
constexpr Rgb kPrint{178, 170, 240};
constexpr Rgb kCardFace{26, 28, 56};
constexpr Rgb kCardEdge{132, 144, 214};
constexpr Rgb kSilver{200, 208, 236};
constexpr Rgb kSilverDark{96, 102, 150};
constexpr Rgb kCyan{96, 224, 255};
constexpr Rgb kViolet{148, 96, 232};
constexpr Rgb kDeep{14, 12, 36};
constexpr Rgb kBar{20, 18, 46};
constexpr Rgb kBarInk{150, 232, 255};
constexpr Rgb kPlaque{16, 18, 46};
constexpr Rgb kSoft{160, 160, 214};

// Squared rank indices, 7 x 11 (the ten 10 x 11), two-pixel stems.
std::array<Glyph, 13> Ranks() {
    return {{
        {{"#######", "#######", ".....##", ".....##", "#######", "#######", "##.....", "##.....",
          "##.....", "#######", "#######"}},  // 2
        {{"#######", "#######", ".....##", ".....##", "..#####", "..#####", ".....##", ".....##",
          ".....##", "#######", "#######"}},  // 3
        {{"##...##", "##...##", "##...##", "##...##", "#######", "#######", ".....##", ".....##",
          ".....##", ".....##", ".....##"}},  // 4
        {{"#######", "#######", "##.....", "##.....", "#######", "#######", ".....##", ".....##",
          ".....##", "#######", "#######"}},  // 5
        {{"#######", "#######", "##.....", "##.....", "#######", "#######", "##...##", "##...##",
          "##...##", "#######", "#######"}},  // 6
        {{"#######", "#######", ".....##", ".....##", "....##.", "....##.", "...##..", "...##..",
          "..##...", "..##...", "..##..."}},  // 7
        {{"#######", "#######", "##...##", "##...##", "#######", "#######", "##...##", "##...##",
          "##...##", "#######", "#######"}},  // 8
        {{"#######", "#######", "##...##", "##...##", "#######", "#######", ".....##", ".....##",
          ".....##", ".....##", ".....##"}},  // 9
        {{"##.#######", "##.#######", "##.##...##", "##.##...##", "##.##...##", "##.##...##",
          "##.##...##", "##.##...##", "##.##...##", "##.#######", "##.#######"}},  // 10
        {{"..#####", "..#####", ".....##", ".....##", ".....##", ".....##", ".....##", "##...##",
          "##...##", "#######", ".#####."}},  // J
        {{"#######", "#######", "##...##", "##...##", "##...##", "##...##", "##...##", "##.#.##",
          "##..###", "#######", "#####.#"}},  // Q
        {{"##...##", "##..##.", "##.##..", "####...", "###....", "###....", "####...", "##.##..",
          "##..##.", "##...##", "##...##"}},  // K
        {{"..###..", ".##.##.", "##...##", "##...##", "##...##", "#######", "#######", "##...##",
          "##...##", "##...##", "##...##"}},  // A
    }};
}

// Suit pips, 7 wide: a slim diamond, a broad heart, a tall spade, a three-leaf club.
std::array<Glyph, 4> Pips() {
    return {{
        {{"...#...", "..###..", "..###..", ".#####.", "#######", ".#####.", "..###..", "..###..",
          "...#..."}},                                                                    // diamond
        {{".##.##.", "#######", "#######", "#######", ".#####.", "..###..", "...#..."}},  // heart
        {{"...#...", "..###..", ".#####.", "#######", "#######", ".##.##.", "...#...",
          "..###.."}},                                                                    // spade
        {{"..###..", "..###..", "##.#.##", "#######", "##.#.##", "...#...", "..###.."}},  // club
    }};
}

// A segment digit set into a w x h box with a margin of `pad` on every side.
Glyph PaddedDigit(int d, int w, int h, int pad, int stroke) {
    return Placed(SegmentDigit(d, w - 2 * pad, h - 2 * pad, stroke), w, h, pad, pad);
}

// In classic's bet digit boxes: 0-5 bright two-pixel strokes in an outline, at most 8 wide;
// 6-9 thin strokes on a tile.
std::array<Glyph, 10> BetDigits() {
    std::array<Glyph, 10> out;
    for (int d = 0; d < 10; ++d) {
        const int w = BetDigit(d).Width(), h = BetDigit(d).Height();
        out[static_cast<std::size_t>(d)] =
            d <= 5 ? Placed(Outlined(PaddedDigit(d, std::min(w, 8), h, 1, 2)), w, h, 0, 0)
                   : PaddedDigit(d, w, h, 1, 1);
    }
    return out;
}

std::array<Glyph, 10> MessageDigits() {
    std::array<Glyph, 10> out;
    for (int d = 0; d < 10; ++d)
        out[static_cast<std::size_t>(d)] = PaddedDigit(d, MessageDigit(d).Width(), 10, 1, 1);
    return out;
}

// Segments 4 x 8 inside classic's 5 x 10.
std::array<Glyph, 10> PlateDigits() {
    std::array<Glyph, 10> out;
    for (int d = 0; d < 10; ++d)
        out[static_cast<std::size_t>(d)] = Placed(SegmentDigit(d, 4, 8, 1), 5, 10, 0, 1);
    return out;
}

SkinLook Describe() {
    const Vignette waitingLight{
        .cx = 255, .cy = 250, .rx = 300, .ry = 300, .centre = 1.1, .fall = 0.5};
    const Vignette badgeLight{
        .cx = 255, .cy = 220, .rx = 320, .ry = 300, .centre = 1.15, .fall = 0.6};
    const ButtonColours teal{{90, 240, 220}, {10, 130, 130}, {4, 50, 60}, kDeep};
    const ButtonColours magenta{{250, 130, 230}, {160, 30, 150}, {60, 10, 60}, kWhite};
    const double middle = layout::kMedallionSize / 2.0;
    return SkinLook{
        .font = SquareFont5x7,
        .card = {.face = kCardFace,
                 .edge = kCardEdge,
                 .redInk = {255, 86, 150},
                 .blackInk = {226, 236, 255},
                 .ranks = Ranks(),
                 .pips = Pips(),
                 .pipX = 19,
                 .pipY = 25,
                 // A violet window with the letter large and the pip under it.
                 .court = {.x = 17,
                           .y = 9,
                           .w = 17,
                           .h = 42,
                           .red = {{70, 44, 130}, {30, 22, 70}},
                           .black = {{70, 44, 130}, {30, 22, 70}},
                           .frame = kSilverDark,
                           .innerFrame = Mix(kViolet, kCardFace, 0.3),
                           .letterX = 22,
                           .letterY = 14,
                           .pipX = 22,
                           .pipY = 36,
                           .stars = StarField{0.04, 91, kSilver}}},
        .back = {.field = {.centre = {74, 40, 140},
                           .rim = {16, 12, 44},
                           .rx = 30,
                           .ry = 40,
                           .gain = 1.4,
                           .base = 0.2},
                 .frames = {{3, kCyan}, {5, Mix(kCyan, kDeep, 0.55)}},
                 .stars = StarField{0.06, 17, kSilver},
                 .emblem = {.mark = CrescentMark(22, 32, 8, kSilver, {46, 28, 100})}},
        .table =
            {.felt = kFelt,
             .light = {.cx = 255, .cy = 250, .rx = 320, .ry = 340, .centre = 1.12, .fall = 0.5},
             .grain = 0.06,
             .grainSalt = 11,
             // Dark violet with a silver edge.
             .rail = {{16, 10, 40}, {60, 40, 120}},
             .railEdge = Rgb(120, 110, 190),
             .print = kPrint,
             .arc = Mix(kCyan, kFelt, 0.45),
             .seats = Mix(kViolet, kFelt, 0.35),
             .dealerSeat = Mix(kCyan, kFelt, 0.6)},
        .rack = {.rim = {10, 10, 28},
                 .body = {{64, 58, 120}, {30, 26, 70}},
                 .stacks = {{{96, 224, 255},
                             {232, 90, 200},
                             {200, 208, 236},
                             {60, 200, 170},
                             {150, 96, 232}}},
                 .stackShade = 0.55,
                 .stripeTop = 3,
                 .stripeStep = 3,
                 .plate = {150, 110, 230},
                 .plateFill = Rgb(44, 34, 96)},
        .medallion = {.discs = {{13.4, {20, 22, 50}},
                                {12.2, kSilver},
                                {10.6, {36, 30, 92}},
                                {8.8, {22, 18, 60}}},
                      .mark = CrescentMark(middle - 0.5, middle + 0.5, 6.2, kCyan, {22, 18, 60}),
                      .sparks = {{17, 9, kWhite}, {18, 12, kSilver}},
                      .dots = 12,
                      .dotRing = 11.4,
                      .dotColour = kViolet},
        .waiting = {.screen = {.ground = {30, 20, 70},
                               .light = waitingLight,
                               .stars = StarField{0.004, 5, kSilver}},
                    .text = {200, 200, 250},
                    .dots = kCyan},
        .badge = {.screen = {.ground = {40, 24, 84},
                             .light = badgeLight,
                             .stars = StarField{0.004, 23, kSilver}},
                  .heading = kSilver,
                  .text = {190, 190, 240},
                  // A silver ring around a night sky with the crescent.
                  .badge = {.discs = {{11.6, {20, 20, 50}}, {10.0, kSilver}, {8.0, {40, 26, 100}}},
                            .mark = CrescentMark(11.5, 12.5, 5.6, kCyan, {40, 26, 100}),
                            .sparks = {{16, 8, kWhite}}},
                  .plateRim = kCyan,
                  .plate = kPlaque,
                  .digitInk = kSilver,
                  .digits = PlateDigits()},
        .buttons =
            {.hit = teal,
             .stand = magenta,
             .dbl = {{170, 140, 255}, {80, 50, 190}, {30, 16, 80}, kWhite},
             .split = {{230, 234, 250}, {140, 146, 190}, {50, 54, 90}, kDeep},
             .deal = {{120, 230, 255}, {90, 80, 220}, {20, 20, 70}, kWhite},
             .go = teal,
             .ok = {{130, 220, 255}, {70, 90, 230}, {16, 20, 80}, kWhite},
             .no = magenta,
             .betKnob = {.discs = {{11.8, {12, 12, 34}}, {10.6, kSilver}, {8.6, {70, 44, 150}}}},
             .arrow = kCyan},
        .betsSign = {.rim = kCyan, .body = {{60, 36, 130}, {24, 16, 64}}, .ink = kCyan},
        .bet = {.plaque = kPlaque,
                .lowInk = kCyan,
                .highInk = {60, 30, 120},
                .highTile = {200, 190, 250},
                .digits = BetDigits()},
        .chips = {.rings = {{{170, 170, 210},
                             {60, 190, 240},
                             {220, 80, 200},
                             {40, 180, 150},
                             {70, 50, 130},
                             {240, 180, 90}}},
                  .rimShade = 0.5,
                  .edge = ChipLook::Edge::Notches,
                  .edgeColour = kDeep,
                  .hubRadius = 6.8,
                  .hub = {18, 18, 50},
                  .ink = {210, 244, 255},
                  .digits = {{{{".#.", "#.#", "#.#", "#.#", ".#."}},
                              {{".#.", "##.", ".#.", ".#.", ".#."}},
                              {{"##.", "..#", ".#.", "#..", "###"}},
                              {{"##.", "..#", ".#.", "..#", "##."}},
                              {{"..#", ".##", "#.#", "###", "..#"}},
                              {{"###", "#..", "##.", "..#", "##."}},
                              {{".##", "#..", "##.", "#.#", ".#."}},
                              {{"###", "..#", ".#.", ".#.", "#.."}},
                              {{".#.", "#.#", ".#.", "#.#", ".#."}},
                              {{".#.", "#.#", ".##", "..#", "##."}}}}},
        .sleeve = {.rim = {8, 8, 24},
                   .body = {{40, 44, 100}, {18, 18, 50}},
                   .stripeLeft = 6,
                   .stripeStep = 8,
                   .stripeWidth = 2,
                   .stripe = {54, 52, 118},
                   .linkRimRadius = 3,
                   .linkRadius = 2,
                   .shineX = 24,
                   .shineY = 11,
                   .shineW = 3,
                   // A moonstone while the slot holds a card, slate when it is empty.
                   .filled = {{170, 240, 255}, {60, 120, 200}, kWhite, kCyan},
                   .empty = {{70, 74, 110}, {44, 46, 80}, {96, 100, 140}, {90, 90, 140}}},
        .message = {.rim = kViolet,
                    .bar = kBar,
                    .ink = kBarInk,
                    .minusInk = kBarInk,
                    .digits = MessageDigits(),
                    .minus = {{"......", "......", "......", ".####.", ".####.", "......",
                               "......"}},
                    .wording = {{"NEW SHOE IN PLAY", "FRESH SHOE DEALT"}}},
        .prompt = {.rim = kViolet,
                   .body = {{40, 36, 92}, {16, 14, 44}},
                   .title = {226, 226, 255},
                   .text = kSoft,
                   .insuranceTitle = kCyan,
                   .insuranceRatio = kSoft,
                   .insuranceRatioX = 114},
        .shuffleArt = {.left = {20, 16, 60},
                       .right = {40, 150, 200},
                       .fadeTop = 0.6,
                       .stars = StarField{0.03, 41, kWhite},
                       .frame = kSilver,
                       .fanY = 12,
                       .fanDrop = 6,
                       .cardEdge = kCardEdge,
                       .backInset = 1,
                       .back = {58, 32, 120},
                       .backLine = kCyan,
                       .backMark = CrescentMark(11, 16, 4, kSilver, {58, 32, 120})},
        // The play-again button: cyan edge, lavender cap, navy caption band.
        .panel = {.rim = {8, 6, 24},
                  .body = {{44, 34, 96}, {14, 12, 36}},
                  .stars = StarField{0.01, 61, kSilver},
                  .title = kSilver,
                  .text = {180, 180, 230},
                  .amountFrame = kViolet,
                  .accent = kCyan,
                  .cap = {190, 170, 250},
                  .capHover = {236, 226, 255},
                  .band = {24, 26, 62},
                  .caption = kCyan,
                  .playMark = CrescentMark(15, 0.5, 6, {60, 30, 130}, {})},
        .page = {.ground = {20, 15, 50}, .stars = StarField{0.012, 77, kSilver}},
        .gameFrame = {{{10, 8, 28}, kSilver, {60, 40, 120}}},
    };
}

}  // namespace

const SkinLook& NightLook() {
    static const SkinLook s_look = Describe();
    return s_look;
}

}  // namespace tavrin::art
