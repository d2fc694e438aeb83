#pragma once
// The looks of the practice table. Every skin draws the same sprites at the same places and
// sizes (practice/layout.json is shared); only their pixels differ. The reference bitmaps the
// program embeds are cut from classic alone, so another skin is a table the stock reader has
// never seen. Each skin is a description (SkinLook.h) that one sprite kit draws; another skin is
// a value here, a row in Skin.cpp's list and its SkinLook.

#include <optional>
#include <string_view>
#include <vector>

namespace tavrin::art {

enum class TableSkin { Classic, Night };

// The folder name under practice/skins: "classic", "night".
const char* SkinName(TableSkin skin);
// The skin of that exact name; nothing for any other text.
std::optional<TableSkin> SkinByName(std::string_view name);
// Every skin, classic (the default) first.
const std::vector<TableSkin>& AllSkins();

}  // namespace tavrin::art
