#include "tools/art/Skin.h"

namespace tavrin::art {

const char* SkinName(TableSkin skin) { return skin == TableSkin::Night ? "night" : "classic"; }

std::optional<TableSkin> SkinByName(std::string_view name) {
    for (TableSkin s : AllSkins())
        if (name == SkinName(s)) return s;
    return std::nullopt;
}

const std::vector<TableSkin>& AllSkins() {
    static const std::vector<TableSkin> s_all = {TableSkin::Classic, TableSkin::Night};
    return s_all;
}

}  // namespace tavrin::art
