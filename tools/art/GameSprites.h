#pragma once
// The sprite kit: the sprites the game's screens are drawn from
// (practice/skins/<skin>/<name>.bmp), every one drawn from a skin's description (SkinLook.h).
// Without a look they draw classic, the skin the program's reference bitmaps are cut from.
// Pixels equal to kClear are transparent. Every function is deterministic: same input, same
// pixels.

#include <map>
#include <string>

#include "tools/art/Canvas.h"
#include "tools/art/Skin.h"
#include "tools/art/SkinLook.h"

namespace tavrin::art {

// Card faces by rank code 2..14 and suit code 1..4, and the back.
Canvas CardFace(int rank, int suit, const SkinLook& look = ClassicLook());
Canvas CardBack(const SkinLook& look = ClassicLook());
// File names, without folder: "card_10h.bmp", "card_back.bmp".
std::string CardSpriteName(int rank, int suit);

// 510 x 500: the felt with its print; the waiting screen (not the table); the end-of-game
// screen, badge and plate included.
Canvas TableBackground(const SkinLook& look = ClassicLook());
Canvas BlankScreen(const SkinLook& look = ClassicLook());
Canvas BadgeScreen(const SkinLook& look = ClassicLook());
// The medallion carries anchor image 152 at its centre; the chip rack carries the table mark.
Canvas Medallion(const SkinLook& look = ClassicLook());
Canvas ChipRack(const SkinLook& look = ClassicLook());

// "hit", "stand", "double", "split", "betdown", "deal", "betup"
Canvas GameButton(const std::string& which, const SkinLook& look = ClassicLook());
Canvas BetsSign(const SkinLook& look = ClassicLook());
Canvas BetPlaque(const SkinLook& look = ClassicLook());
Canvas BetDigitSprite(int d, const SkinLook& look = ClassicLook());
Canvas Chip(int value, const SkinLook& look = ClassicLook());  // 5, 10, 15, 20, 25, 50
Canvas SleeveCuff(bool filled, const SkinLook& look = ClassicLook());

Canvas MessageBar(const SkinLook& look = ClassicLook());
// A text of the message line, on the bar colour, exactly as given (AllGameSprites applies the
// look's wording).
Canvas MessageWord(const std::string& word, const SkinLook& look = ClassicLook());
Canvas MessageDigitSprite(int d, const SkinLook& look = ClassicLook());
Canvas MinusSprite(const SkinLook& look = ClassicLook());
Canvas GoldDigitSprite(int d, const SkinLook& look = ClassicLook());

// "seat", "ok", "ok-lower", "shuffle", "insurance"
Canvas PromptBox(const std::string& which, const SkinLook& look = ClassicLook());
// "SIT", "OK", "YES", "NO", "START GAME", "PLACE BET" (the deal button's face), ...
Canvas PromptButton(const std::string& caption, int w, int h, const SkinLook& look = ClassicLook());
Canvas ShufflePicture(const SkinLook& look = ClassicLook());

// The end-of-game panel, placed relative to the anchor (GameLayout.h).
Canvas ResultPanel(bool hover, const SkinLook& look = ClassicLook());
// The web page around the game, and a hollow 522 x 512 frame around the game area.
Canvas PageTile(const SkinLook& look = ClassicLook());
Canvas GameFrame(const SkinLook& look = ClassicLook());

// Pictures that are not the game's own and look the same under every skin.
Canvas ResultDigitSprite(int d);  // font 2001 digit from its run lengths, white on black
Canvas BrowserBar(int width);     // the browser's title, tab and address bars (74 tall)

// Classic's colours that other parts (templates, renderer checks) refer to; ClassicLook is
// described with them.
inline constexpr Rgb kFelt{22, 104, 58};
inline constexpr Rgb kBarColour{246, 240, 222};
inline constexpr Rgb kMessageInk{24, 20, 28};
inline constexpr Rgb kMinusInk{112, 92, 146};
inline constexpr Rgb kPanelBand{33, 33, 33};
inline constexpr Rgb kPanelOrange{255, 150, 0};
inline constexpr Rgb kCardWhite{255, 255, 255};

// Every sprite of a look by file name: the same names for every look, and (with glyph sets of
// classic's sizes) the same sizes.
std::map<std::string, Canvas> AllGameSprites(const SkinLook& look);
std::map<std::string, Canvas> AllGameSprites(TableSkin skin = TableSkin::Classic);

}  // namespace tavrin::art
