#pragma once
// The two modes of tavrin-read.

#include <memory>
#include <string>

#include "capture/TemplateSet.h"
#include "tools/cli/ToolCli.h"
#include "vision/BmpFile.h"
#include "vision/ExtBitmap.h"

namespace tavrin::readtool {

// What one read of a 510 x 500 game-area capture leaves in a fresh board, as one JSON object.
std::string ReadGameArea(const CExtBitmap& image, std::shared_ptr<const TemplateSet> templates = TemplateSet::Embedded());

// tavrin-read [--pack DIR] --window SNAPSHOT.bmp: locates the game in a whole window snapshot (a decoded,
// non-empty picture) and reads it. Returns the process's exit status.
int ReadWindowMain(const BmpImage& snapshot, std::shared_ptr<const TemplateSet> templates = TemplateSet::Embedded());

// tavrin-read --map MAP --window SHOT: reads a window capture (BMP or PNG) with a table map and
// prints the read as JSON. Exit status 0 after a read (doubtful or not); 2 with one line on
// standard error for a map or picture that cannot be used.
int ReadMapMain(const cli::Tool& tool, const std::string& mapPath, const std::string& shotPath);

}  // namespace tavrin::readtool
