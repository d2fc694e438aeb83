#pragma once
// Studio frames: 510 x 500 game-area captures (NAME.bmp or NAME.png) with their labels beside
// them in NAME.json.

#include <cstdint>
#include <string>
#include <vector>

#include "practice/render/Json.h"
#include "studio/Fields.h"
#include "vision/ExtBitmap.h"

namespace tavrin::studio {

struct Frame {
    std::string path;    // the picture as given
    std::string name;    // its file name
    CExtBitmap image;    // 510 x 500, the reader's pixel layout
    TableFields labels;  // empty when the frame has no NAME.json and labels were not required
    bool labelled = false;

    Frame() = default;
    Frame(Frame&&) = default;
    Frame& operator=(Frame&&) = default;
};

// The studio's own files escape their strings as the JSON library does.
using scene::JsonEscape;

// Reads a whole file of at most `limit` bytes. False with a one-line `error` naming the file:
// missing, not a regular file, too large or unreadable.
bool ReadSmallFile(const std::string& path, std::uintmax_t limit, std::vector<std::uint8_t>& out, std::string& error);

// Loads a picture file (BMP, or PNG of 8-bit RGB or RGBA) into `out`. False with a one-line
// `error` naming the file.
bool LoadPicture(const std::string& path, CExtBitmap& out, std::string& error);

// Loads one frame: its picture, which must be 510 x 500, and its labels (NAME.json beside it),
// which must exist when `needLabels`. False with a one-line `error` naming the file.
bool LoadFrame(const std::string& path, bool needLabels, Frame& out, std::string& error);

// Loads every frame, stopping at the first bad one.
bool LoadFrames(const std::vector<std::string>& paths, bool needLabels, std::vector<Frame>& out, std::string& error);

}  // namespace tavrin::studio
