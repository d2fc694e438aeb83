#pragma once
// The reference pictures embedded into the program at build time (res/bitmaps/<id>.bmp), looked
// up by their integer id. The bytes are the BMP files as they were in the source tree.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "res/Embedded.h"

namespace tavrin {

// The BMP file bytes of a picture; empty for an unknown id.
std::span<const std::uint8_t> FindResource(int id);
// The ids that are embedded, in increasing order.
std::vector<int> ResourceIds();

}  // namespace tavrin
