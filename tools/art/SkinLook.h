#pragma once
// A skin of the practice table as data: every colour, font, glyph set and ornament in which one
// look differs from another. One sprite kit (GameSprites.h) draws every sprite of every skin from
// its SkinLook, so a new skin is a new description, not new drawing code. Sizes and places are
// not part of a look: the layout and the reading map fix them, the same for every skin, and the
// glyph sets below must keep the sizes classic's have (a digit sprite is as large as its glyph).
//
// Coordinates in a look are in the sprite's own pixels, top-left (0, 0), unless a field says
// otherwise.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/art/Canvas.h"
#include "tools/art/PixelFont.h"
#include "tools/art/Skin.h"

namespace tavrin::art {

// A vertical blend, top row to bottom row.
struct Gradient {
    Rgb top, bottom;
};

// Light on a ground: each pixel is the ground scaled by `centre - fall * d^2`, where d is the
// distance from (cx, cy) measured in radii (rx across, ry down).
struct Vignette {
    double cx, cy, rx, ry, centre, fall;
};

// Sparse stars blended over an area: the same stars for the same salt on every run.
struct StarField {
    double density;  // share of the pixels that hold a star
    std::uint32_t salt;
    Rgb colour;
};

// A small picture on a sprite: a glyph, or a crescent moon (a disc with a bite taken out by a
// smaller disc of `ground`, up and to the right).
struct Mark {
    enum class Kind { None, Glyph, Crescent };
    Kind kind = Kind::None;
    Glyph glyph = {};     // drawn in `ink`
    double x = 0, y = 0;  // the glyph's top-left, or the moon's centre
    double radius = 0;    // the moon's radius
    Rgb ink = {};
    Rgb ground = {};  // Crescent: the colour of the bite
};
inline Mark GlyphMark(Glyph glyph, int x, int y, Rgb ink) {
    return {Mark::Kind::Glyph, std::move(glyph), double(x), double(y), 0, ink, {}};
}
inline Mark CrescentMark(double cx, double cy, double radius, Rgb moon, Rgb ground) {
    return {Mark::Kind::Crescent, {}, cx, cy, radius, moon, ground};
}

// A round ornament centred on its sprite: concentric discs (drawn in order, so largest first),
// then the mark, then single bright pixels, then `dots` evenly spaced dots on a ring.
struct Emblem {
    struct Disc {
        double radius;
        Rgb colour;
    };
    struct Spark {
        int x, y;
        Rgb colour;
    };
    std::vector<Disc> discs = {};
    Mark mark = {};
    std::vector<Spark> sparks = {};
    int dots = 0;
    double dotRing = 0;  // the ring's radius
    Rgb dotColour = {};
};

// A glossy rounded button: its face runs from `top` to `bottom` inside a one-pixel `rim`; the
// caption is in `ink`.
struct ButtonColours {
    Rgb top, bottom, rim, ink;
};

struct CardLook {
    Rgb face, edge;               // the blank: face inside a one-pixel rounded edge
    Rgb redInk, blackInk;         // diamonds and hearts; spades and clubs
    std::array<Glyph, 13> ranks;  // corner indices, 2 to ace
    std::array<Glyph, 4> pips;    // diamond, heart, spade, club
    int pipX, pipY;               // a number card's centre pip, drawn at twice its size
    // Court cards show a window with the large letter over the pip.
    struct Court {
        int x, y, w, h;
        Gradient red, black;    // the window's fill under a red suit and under a black one
        Rgb frame, innerFrame;  // its edge, and a line one pixel inside it
        int letterX, letterY, pipX, pipY;
        std::optional<StarField> stars = std::nullopt;  // inside the window, two pixels in
    } court;
};

struct CardBackLook {
    // The field inside the blank's three-pixel margin, rounded: it runs from `centre` at the
    // card's middle to `rim` by min(1, base + gain * d^2), d measured in radii (rx, ry). A flat
    // field has centre == rim.
    struct Field {
        Rgb centre, rim;
        double rx, ry, gain, base;
    } field;
    struct Frame {
        int inset;  // from the card's edge
        Rgb colour;
    };
    std::vector<Frame> frames;                      // drawn in order over the field
    std::optional<Rgb> lattice = std::nullopt;      // a diagonal lattice, seven pixels in
    std::optional<StarField> stars = std::nullopt;  // six pixels in
    Emblem emblem;
};

struct TableLook {
    Rgb felt;
    Vignette light;
    double grain;  // texture: brightness moves by up to half this either way
    std::uint32_t grainSalt;
    Gradient rail;                               // the dealer's rail, the top four rows
    std::optional<Rgb> railEdge = std::nullopt;  // a line under the rail
    Rgb print;                                   // the felt's print; lower lines fade into the felt
    Rgb arc, seats, dealerSeat;                  // the insurance arc and the outlines of the places
};

// The chip rack that carries the table mark.
struct RackLook {
    Rgb rim;
    Gradient body;
    std::array<Rgb, 5> stacks;
    double stackShade;          // a stack's body is its colour scaled by this
    int stripeTop, stripeStep;  // its stripes, in its colour: the first row and the spacing
    Rgb plate;                  // the mark's plate at the rack's left end
    std::optional<Rgb> plateFill = std::nullopt;  // inside a one-pixel plate edge
};

// A full-area screen with a lit ground.
struct ScreenLook {
    Rgb ground;
    Vignette light;
    std::optional<StarField> stars = std::nullopt;
};

struct WaitingLook {
    ScreenLook screen;
    Rgb text, dots;
};

struct BadgeLook {
    ScreenLook screen;
    Rgb heading, text;  // "GAME OVER" and the badge's caption; the other captions
    Emblem badge;
    Rgb plateRim, plate;           // the plate under the tokens won, where the digits are drawn
    Rgb digitInk;                  // the tokens won, on the plate
    std::array<Glyph, 10> digits;  // a narrower one still gets a sprite five wide
};

struct ButtonsLook {
    ButtonColours hit, stand, dbl, split, deal;
    ButtonColours go;  // "SIT", "START GAME", "YES"
    ButtonColours ok, no;
    Emblem betKnob;  // under the bet up and down arrows
    Rgb arrow;
};

struct BetLook {
    Rgb plaque;  // the plaque behind the amount; also the outline ('o') of digits 0-5
    Rgb lowInk;  // digits 0-5
    Rgb highInk, highTile;
    std::array<Glyph, 10> digits;  // '#' ink, 'o' outline; 6-9 on a tile ('.' and the rest)
};

// A plain sign with a bold caption ("PLACE BETS").
struct SignLook {
    Rgb rim;
    Gradient body;
    Rgb ink;
};

struct ChipLook {
    std::array<Rgb, 6> rings;  // for 5, 10, 15, 20, 25 and 50
    double rimShade;           // the outer pixel ring: the ring colour scaled by this
    // Edge marks: six round spots on the ring, or four square notches at top, bottom and sides.
    enum class Edge { Spots, Notches } edge;
    Rgb edgeColour;
    double hubRadius;
    Rgb hub, ink;
    std::array<Glyph, 10> digits;  // 3 x 5
};

struct SleeveLook {
    Rgb rim;
    Gradient body;
    int stripeLeft, stripeStep, stripeWidth;
    Rgb stripe;
    int linkRimRadius, linkRadius;  // the cufflink's rounded rim and face
    int shineX, shineY, shineW;     // a one-row glint on the face
    // The cufflink and caption while the slot holds a card, and while it is empty.
    struct State {
        Rgb link, linkRim, shine, text;
    } filled, empty;
};

struct MessageLook {
    Rgb rim, bar, ink, minusInk;
    std::array<Glyph, 10> digits;  // 10 tall
    Glyph minus;
    // What the line says in place of a classic phrase; a replacement keeps its width.
    std::map<std::string, std::string> wording = {};
};

struct PromptLook {
    Rgb rim;
    Gradient body;
    Rgb title, text;
    Rgb insuranceTitle, insuranceRatio;
    int insuranceRatioX;  // "2 TO 1" in the insurance box
};

// The picture in the shuffle prompt: a fan of card backs on a blend.
struct ShuffleArtLook {
    Rgb left, right;  // the blend across
    double fadeTop;   // the share of the blend reached at the top row (1: no fade)
    std::optional<StarField> stars = std::nullopt;
    Rgb frame;
    int fanY, fanDrop;  // the first card's top, and how much lower every second card sits
    Rgb cardEdge;
    int backInset;
    Rgb back, backLine;
    Mark backMark = {};  // relative to each card's top-left
};

// The end-of-game panel.
struct PanelLook {
    Rgb rim;
    Gradient body;
    std::optional<StarField> stars = std::nullopt;  // along its top
    Rgb title, text, amountFrame;
    Rgb accent;         // the play-again button's edge, surround and underline
    Rgb cap, capHover;  // its left cap, normal and under the pointer
    Rgb band, caption;  // its caption band and text
    Mark playMark;  // on the cap, relative to the anchor; a crescent's bite takes the cap's colour
};

struct PageLook {
    Rgb ground;
    std::optional<Rgb> diamonds = std::nullopt;  // a diamond lattice, 32 pixels apart
    std::optional<StarField> stars = std::nullopt;
};

struct SkinLook {
    FontFn font;  // every caption and print
    CardLook card;
    CardBackLook back;
    TableLook table;
    RackLook rack;
    Emblem medallion;  // its centre 13 x 13 is the anchor image
    WaitingLook waiting;
    BadgeLook badge;
    ButtonsLook buttons;
    SignLook betsSign;
    BetLook bet;
    ChipLook chips;
    SleeveLook sleeve;
    MessageLook message;
    PromptLook prompt;
    ShuffleArtLook shuffleArt;
    PanelLook panel;
    PageLook page;
    std::array<Rgb, 3> gameFrame;  // outer edge, moulding, inner edge
};

// The descriptions, built once.
const SkinLook& ClassicLook();
const SkinLook& NightLook();
const SkinLook& LookOf(TableSkin skin);

}  // namespace tavrin::art
