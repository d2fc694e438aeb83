#pragma once
// The sprites of the night skin, by the same file names as classic's (see GameSprites.h).

#include <map>
#include <string>

#include "tools/art/Canvas.h"

namespace tavrin::art::night {

std::map<std::string, Canvas> AllSprites();

}  // namespace tavrin::art::night
