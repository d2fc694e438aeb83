#pragma once
// practice/layout.json: every element of every screen, its sprite file and its game-area place.

#include <string>

namespace tavrin::art {

std::string LayoutJson();

}  // namespace tavrin::art
