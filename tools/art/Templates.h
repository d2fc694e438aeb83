#pragma once
// The reference pictures of res/bitmaps, by resource id. Templates are cut from the game's
// sprites composed exactly as the scenes compose them, so a scene and its templates agree by
// construction. In a white-key template every pure white pixel of the cut becomes near-white
// (254, 254, 254), so it still demands a light pixel; pure white is left only where a pixel must
// not be compared. Red-key templates keep pure red for their don't-care pixels.

#include <map>

#include "tools/art/Canvas.h"

namespace tavrin::art {

// Every picture the program carries, game templates and the program's own artwork alike.
std::map<int, Canvas> AllResourceBitmaps();

// Only the templates tested on the game area (by the reader and the prompt handling).
std::map<int, Canvas> GameTemplates();

// The program's own pictures: skin, button faces, panel pictures, glyph strips, icons.
std::map<int, Canvas> ProgramPictures();

}  // namespace tavrin::art
