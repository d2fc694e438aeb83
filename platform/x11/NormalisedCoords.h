#pragma once
// The X server wants pixels back from the normalised coordinates of absolute pointer moves; the
// conversion lives with its inverse in platform/Input.h.

#include "platform/Input.h"

namespace tavrin::x11 {

using tavrin::NormalisedToPixel;

}  // namespace tavrin::x11
