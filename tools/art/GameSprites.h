#pragma once
// The sprites the game's screens are drawn from (practice/skins/<skin>/<name>.bmp). The functions
// below draw the classic skin, the one the program's reference bitmaps are cut from; other skins
// come whole from AllGameSprites. Pixels equal to kClear are transparent. Every function is
// deterministic: same input, same pixels.

#include <map>
#include <string>

#include "tools/art/Canvas.h"
#include "tools/art/Skin.h"

namespace tavrin::art {

// Card faces by rank code 2..14 and suit code 1..4, and the back.
Canvas CardFace(int rank, int suit);
Canvas CardBack();
// File names, without folder: "card_10h.bmp", "card_back.bmp".
std::string CardSpriteName(int rank, int suit);

Canvas TableBackground();  // 510 x 500, the felt with its print
Canvas BlankScreen();      // 510 x 500, the game's waiting screen (not the table)
Canvas BadgeScreen();      // 510 x 500, the end-of-game screen, badge and plate included
Canvas Medallion();        // carries anchor image 152 at its centre
Canvas ChipRack();         // carries the table mark

Canvas GameButton(const std::string& which);  // "hit", "stand", "double", "split", "betdown",
                                               // "deal", "betup"
Canvas BetsSign();
Canvas BetPlaque();
Canvas BetDigitSprite(int d);
Canvas Chip(int value);  // 5, 10, 15, 20, 25, 50
Canvas SleeveCuff(bool filled);

Canvas MessageBar();
Canvas MessageWord(const std::string& word);  // a word of the message line, on the bar colour
Canvas MessageDigitSprite(int d);
Canvas MinusSprite();
Canvas GoldDigitSprite(int d);

Canvas PromptBox(const std::string& which);  // "seat", "ok", "ok-lower", "shuffle", "insurance"
Canvas PromptButton(const std::string& caption, int w, int h);  // "SIT", "OK", "YES", "NO", ...
Canvas ShufflePicture();

Canvas ResultPanel(bool hover);  // end-of-game panel, relative to the anchor (layout.h)
Canvas ResultDigitSprite(int d);  // font 2001 digit from its run lengths, white on black
Canvas PageTile();                // the web page around the game
Canvas BrowserBar(int width);     // the browser's title, tab and address bars (74 tall)
Canvas GameFrame();               // a frame around the game area, 522 x 512, hollow

// Colours that other parts (templates, renderer checks) refer to.
inline constexpr Rgb kFelt{22, 104, 58};
inline constexpr Rgb kBarColour{246, 240, 222};
inline constexpr Rgb kMessageInk{24, 20, 28};
inline constexpr Rgb kMinusInk{112, 92, 146};
inline constexpr Rgb kPanelBand{33, 33, 33};
inline constexpr Rgb kPanelOrange{255, 150, 0};
inline constexpr Rgb kCardWhite{255, 255, 255};

// Every sprite of a skin by file name: the same names, places and sizes for every skin.
std::map<std::string, Canvas> AllGameSprites(TableSkin skin = TableSkin::Classic);

}  // namespace tavrin::art
