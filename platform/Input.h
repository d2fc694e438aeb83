#pragma once
// Pointer input through the desktop interface, said once for every caller: the conversion
// between screen pixels and the normalised coordinates of absolute pointer moves, the rule that
// picks the user's primary button, and the one guarded click.

#include <cstdint>
#include <functional>

#include "platform/Desktop.h"
#include "platform/Geometry.h"

namespace tavrin {

// A screen pixel on an axis of `extent` pixels to normalised coordinates: 0 is the first pixel,
// 65535 the last; trunc(65535.0 / (extent - 1) * pixel) in double precision, the arithmetic the
// input queue expects. 0 on an axis of one pixel or less.
int PixelToNormalised(int pixel, int extent);
// The inverse: normalised coordinates (clamped to 0..65535) back to a pixel of the axis, rounded
// to the nearest. For every pixel of an axis shorter than 32768 pixels this gives back exactly
// the pixel PixelToNormalised was given: truncation loses less than one unit, less than half a
// pixel there.
int NormalisedToPixel(int normalised, int extent);

// One absolute pointer move to a pixel of the primary screen.
void MovePointerTo(IDesktop& desktop, Point screen);

// Which of the user's buttons: the primary one is the left button unless the user swapped them.
enum class ButtonRole { Primary, Secondary };
MouseButton PhysicalButton(IDesktop& desktop, ButtonRole role);
// Whether the user holds the button of that role down right now.
bool IsButtonRoleDown(IDesktop& desktop, ButtonRole role);

// What a click does, beyond where.
struct ClickSpec {
    Point at;                             // screen pixels
    // The top-level window the click is meant for: when another window shows at the point, no
    // click is made (ClickResult::Covered). kNoWindow: no such check.
    WindowId window = kNoWindow;
    ButtonRole button = ButtonRole::Primary;
    int presses = 1;                      // 2 for a double click
    std::uint32_t beforePressMs = 4;      // after the move
    std::uint32_t holdMs = 0;             // between each press and its release
    std::uint32_t betweenPressesMs = 10;  // of a double click
    std::uint32_t beforeRestoreMs = 4;    // after the last release, before the pointer goes back
    // Moves to the point again just before each press and each release, so that a pointer the
    // user nudged in between does not carry the press elsewhere.
    bool repeatMove = false;
    bool restorePointer = true;           // put the pointer back where the user left it
    // Asked before every press (and before the move); true makes no further press. May be empty.
    std::function<bool()> stopRequested;
};

enum class ClickResult {
    Clicked,  // every press was made and released
    Stopped,  // a stop request came first; no press was made (or no further one)
    Covered,  // another window shows at the point; no press was made
};

// The one way the program clicks. Every press is released, also when a desktop call throws
// (the release goes out, then the exception goes on); the pointer goes back afterwards when asked,
// also after a stop or a covered point found once the pointer had moved.
ClickResult GuardedClick(IDesktop& desktop, const ClickSpec& spec);

}  // namespace tavrin
