#pragma once
// Taking one frame out of a PipeWire memory buffer: the crop rectangle the producer sent (or the
// whole frame) copied into packed rows. Kept apart from the stream so the bounds checks can be
// tested on hand-made buffers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Geometry.h"

namespace tavrin::wayland {

// One mapped buffer as the stream hands it over: `size` bytes of picture begin `offset` bytes
// into `maxsize` bytes of memory at `data`; rows are `stride` bytes apart (0: packed), 4 bytes
// a pixel, `frame` the agreed size.
struct BufferView {
    const std::uint8_t* data = nullptr;
    std::size_t maxsize = 0;
    std::size_t offset = 0;
    std::size_t size = 0;
    std::int32_t stride = 0;
    Size frame;
};

// Copies `crop` (clamped to the frame; the whole frame when none) into `pixels` as top-down rows
// of width * 4 bytes and sets `cut` to its size. False, with `pixels` and `cut` untouched, when
// the crop is empty or the buffer does not hold every byte of it (a short chunk, a bad offset,
// a negative stride).
bool CutFrame(const BufferView& view, const std::optional<Rect>& crop, std::vector<std::uint8_t>& pixels,
              Size& cut);

}  // namespace tavrin::wayland
