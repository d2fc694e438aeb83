// tavrin-read --map MAP --window SHOT
//
// The read of any mapped table: the capture and the map go in, the read comes out as one JSON
// object (tablemap/TableRead.h lists its keys). Nothing else is looked at: no desktop, no board.

#include <cstdio>
#include <memory>

#include "studio/Frames.h"
#include "tablemap/TableMap.h"
#include "tablemap/TableRead.h"
#include "tools/read/ReadTool.h"

namespace tavrin::readtool {

int ReadMapMain(const cli::Tool& tool, const std::string& mapPath, const std::string& shotPath) {
    auto map = std::make_shared<tablemap::TableMap>();
    std::string error;
    if (!tablemap::LoadTableMap(mapPath, *map, error)) return cli::Fail(tool, error);
    CExtBitmap shot;
    if (!studio::LoadPicture(shotPath, shot, error)) return cli::Fail(tool, error);
    const tablemap::TableRead read = tablemap::ReadTable(shot, map);
    std::printf("%s\n", tablemap::TableReadToJson(read).c_str());
    return 0;
}

}  // namespace tavrin::readtool
