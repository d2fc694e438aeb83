#pragma once
// The program's own pictures: the main window's skin, its button faces, the advice panel's
// pictures, the card glyph strips and suit signs, and the icons. Icons carry their transparent
// colour in their top-left pixel (magenta), like every picture drawn with a transparent key.

#include <map>

#include "tools/art/Canvas.h"

namespace tavrin::art {

Canvas Skin();                                         // 577, 227 x 328
Canvas ButtonFace(const char* caption, int state);     // 105 x 31; state 0 normal, 1 hover,
                                                       // 2 pressed, 3 disabled
Canvas HintMarker();                                   // 574, 23 x 23
Canvas GlyphStrip(bool red);                           // 576 red, 575 black; 143 x 14
Canvas SuitSign(int suit);                             // 565..568, 11 x 9
Canvas ProgramIcon();                                  // 128, 48 x 48
Canvas FolderIcon();                                   // 137, 16 x 16
Canvas PlayIcon();                                     // 138, 16 x 16

std::map<int, Canvas> ProgramPictures();

}  // namespace tavrin::art
