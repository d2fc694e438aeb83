// The classic skin: a green felt table with gold print, white cards, a blue lattice back and
// bright glossy buttons. The program's reference bitmaps are cut from it.

#include "tools/art/GameLayout.h"
#include "tools/art/GameSprites.h"
#include "tools/art/SkinLook.h"

namespace tavrin::art {

namespace {

namespace L = layout;

constexpr Rgb kInkBlack{16, 16, 24};
constexpr Rgb kInkRed{210, 16, 32};
constexpr Rgb kCardEdge{150, 150, 162};
constexpr Rgb kGold{232, 190, 88};
constexpr Rgb kGoldDark{150, 110, 40};
constexpr Rgb kBackBlue{28, 52, 140};
constexpr Rgb kBackLine{122, 150, 232};
constexpr Rgb kPrint{210, 190, 120};

template <std::size_t N, typename F>
std::array<Glyph, N> Glyphs(int first, F glyph) {
    std::array<Glyph, N> out;
    for (std::size_t i = 0; i < N; ++i) out[i] = glyph(first + static_cast<int>(i));
    return out;
}

SkinLook Describe() {
    const Vignette waitingLight{
        .cx = 255, .cy = 250, .rx = 300, .ry = 300, .centre = 1.1, .fall = 0.5};
    const Vignette badgeLight{
        .cx = 255, .cy = 220, .rx = 320, .ry = 300, .centre = 1.15, .fall = 0.6};
    const Rgb flat = kBackBlue;
    return SkinLook{
        .font = Font5x7,
        .card = {.face = kCardWhite,
                 .edge = kCardEdge,
                 .redInk = kInkRed,
                 .blackInk = kInkBlack,
                 .ranks = Glyphs<13>(2, RankGlyph),
                 .pips = Glyphs<4>(1, SuitPip),
                 .pipX = 15,
                 .pipY = 23,
                 .court = {.x = 14,
                           .y = 12,
                           .w = 18,
                           .h = 40,
                           .red = {{252, 236, 206}, {252, 236, 206}},
                           .black = {{226, 234, 250}, {226, 234, 250}},
                           .frame = kGoldDark,
                           .innerFrame = kGold,
                           .letterX = 19,
                           .letterY = 17,
                           .pipX = 18,
                           .pipY = 35}},
        .back = {.field = {.centre = flat, .rim = flat, .rx = 1, .ry = 1, .gain = 0, .base = 0},
                 .frames = {{5, kBackLine}},
                 .lattice = Mix(kBackBlue, kBackLine, 0.55),
                 .emblem = {.discs = {{7, kBackLine}, {5, kBackBlue}},
                            .mark = GlyphMark(SuitPip(3), L::kCardW / 2 - 4, L::kCardH / 2 - 4,
                                              kGold)}},
        .table =
            {.felt = kFelt,
             .light = {.cx = 255, .cy = 280, .rx = 330, .ry = 360, .centre = 1.08, .fall = 0.42},
             .grain = 0.05,
             .grainSalt = 7,
             .rail = {{70, 40, 20}, {120, 74, 36}},
             .print = kPrint,
             .arc = Mix(kPrint, kFelt, 0.3),
             .seats = Mix(kPrint, kFelt, 0.55),
             .dealerSeat = Mix(kPrint, kFelt, 0.6)},
        .rack = {.rim = {52, 64, 84},
                 .body = {{120, 140, 170}, {70, 86, 112}},
                 .stacks =
                     {{{196, 40, 40}, {40, 80, 190}, {30, 150, 70}, {20, 20, 24}, {220, 140, 20}}},
                 .stackShade = 0.8,
                 .stripeTop = 4,
                 .stripeStep = 2,
                 .plate = {96, 120, 156}},
        .medallion = {.discs = {{13.4, {70, 44, 16}},
                                {12.2, kGold},
                                {10.2, {96, 20, 30}},
                                {8.4, {128, 28, 40}}},
                      .mark = GlyphMark(SuitPip(3), 9, 8, kGold),
                      .sparks = {{13, 17, {255, 236, 150}}},
                      .dots = 8,
                      .dotRing = 11.2,
                      .dotColour = {255, 240, 170}},
        .waiting = {.screen = {.ground = {24, 36, 64}, .light = waitingLight},
                    .text = {200, 210, 230},
                    .dots = kGold},
        .badge = {.screen = {.ground = {60, 22, 30}, .light = badgeLight},
                  .heading = kGold,
                  .text = {230, 210, 200},
                  .badge = {.discs = {{11.6, {90, 52, 18}},
                                      {10.0, {214, 168, 60}},
                                      {7.6, {122, 72, 24}},
                                      {5.6, {246, 210, 96}}},
                            .mark = GlyphMark(Glyph{{"..#..", ".###.", "#####", ".###.", "#.#.#"}},
                                              8, 8, {122, 72, 24})},
                  .plateRim = {40, 20, 8},
                  .plate = {92, 52, 20},
                  .digitInk = {252, 212, 80},
                  .digits = Glyphs<10>(0, GoldDigit)},
        .buttons = {.hit = {{70, 200, 90}, {20, 120, 44}, {10, 60, 20}, kWhite},
                    .stand = {{250, 150, 190}, {200, 70, 120}, {110, 30, 60}, kWhite},
                    .dbl = {{110, 160, 250}, {40, 80, 190}, {20, 36, 90}, kWhite},
                    .split = {{250, 210, 90}, {200, 140, 20}, {100, 60, 10}, {60, 30, 0}},
                    .deal = {{255, 200, 80}, {210, 120, 20}, {110, 50, 0}, {60, 24, 0}},
                    .go = {{120, 220, 120}, {40, 150, 60}, {16, 70, 24}, {10, 40, 16}},
                    .ok = {{255, 190, 90}, {236, 120, 20}, {110, 50, 0}, kBlack},
                    .no = {{250, 120, 110}, {190, 40, 40}, {90, 10, 10}, kWhite},
                    .betKnob = {.discs = {{11.8, {40, 24, 10}},
                                          {10.6, {220, 180, 90}},
                                          {8.6, {150, 100, 30}}}},
                    .arrow = kWhite},
        .betsSign = {.rim = {40, 20, 8},
                     .body = {{150, 30, 40}, {96, 16, 24}},
                     .ink = {255, 230, 150}},
        .bet = {.plaque = {38, 22, 12},
                .lowInk = {255, 214, 64},
                .highInk = {96, 120, 100},
                .highTile = {250, 220, 90},
                .digits = Glyphs<10>(0, BetDigit)},
        .chips = {.rings = {{{200, 40, 40},
                             {40, 90, 200},
                             {130, 50, 170},
                             {30, 150, 70},
                             {30, 30, 36},
                             {230, 130, 20}}},
                  .rimShade = 0.6,
                  .edge = ChipLook::Edge::Spots,
                  .edgeColour = {245, 245, 235},
                  .hubRadius = 6.6,
                  .hub = {110, 64, 26},
                  .ink = {255, 222, 60},
                  .digits = {{{{"###", "#.#", "#.#", "#.#", "###"}},
                              {{".#.", "##.", ".#.", ".#.", "###"}},
                              {{"###", "..#", "###", "#..", "###"}},
                              {{"###", "..#", ".##", "..#", "###"}},
                              {{"#.#", "#.#", "###", "..#", "..#"}},
                              {{"###", "#..", "###", "..#", "###"}},
                              {{"###", "#..", "###", "#.#", "###"}},
                              {{"###", "..#", ".#.", ".#.", ".#."}},
                              {{"###", "#.#", "###", "#.#", "###"}},
                              {{"###", "#.#", "###", "..#", "###"}}}}},
        .sleeve = {.rim = {20, 20, 40},
                   .body = {{70, 60, 120}, {36, 30, 70}},
                   .stripeLeft = 4,
                   .stripeStep = 5,
                   .stripeWidth = 1,
                   .stripe = {56, 48, 100},
                   .linkRimRadius = 2,
                   .linkRadius = 0,
                   .shineX = 23,
                   .shineY = 12,
                   .shineW = 8,
                   // A gold cufflink while the slot holds a card, dull when it is empty.
                   .filled = {{244, 200, 70}, {150, 96, 20}, {255, 244, 190}, {240, 220, 170}},
                   .empty = {{90, 84, 110}, {60, 56, 80}, {110, 104, 130}, {120, 110, 140}}},
        .message = {.rim = {120, 100, 60},
                    .bar = kBarColour,
                    .ink = kMessageInk,
                    .minusInk = kMinusInk,
                    .digits = Glyphs<10>(0, MessageDigit),
                    .minus = MinusSign()},
        .prompt = {.rim = {70, 50, 26},
                   .body = {{255, 248, 226}, {236, 222, 188}},
                   .title = {40, 30, 20},
                   .text = {90, 70, 50},
                   .insuranceTitle = {40, 30, 20},
                   .insuranceRatio = {120, 90, 50},
                   .insuranceRatioX = 104},
        .shuffleArt = {.left = {40, 70, 200},
                       .right = {210, 40, 50},
                       .fadeTop = 1.0,
                       .frame = {30, 20, 40},
                       .fanY = 14,
                       .fanDrop = 4,
                       .cardEdge = {250, 250, 250},
                       .backInset = 2,
                       .back = kBackBlue,
                       .backLine = kBackLine},
        .panel = {.rim = {8, 8, 10},
                  .body = {{44, 40, 52}, {18, 16, 22}},
                  .title = kGold,
                  .text = {200, 190, 170},
                  .amountFrame = {110, 90, 40},
                  .accent = kPanelOrange,
                  .cap = {255, 214, 40},
                  .capHover = {255, 240, 150},
                  .band = kPanelBand,
                  .caption = kWhite,
                  .playMark = GlyphMark(Glyph{{"#....", "##...", "###..", "####.", "#####", "####.",
                                               "###..", "##...", "#...."}},
                                        11, -4, {120, 60, 0})},
        .page = {.ground = {22, 30, 58}, .diamonds = Rgb(34, 46, 84)},
        .gameFrame = {{{60, 40, 16}, kGold, {90, 60, 20}}},
    };
}

}  // namespace

const SkinLook& ClassicLook() {
    static const SkinLook s_look = Describe();
    return s_look;
}

}  // namespace tavrin::art
