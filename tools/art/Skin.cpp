#include "tools/art/Skin.h"

#include "tools/art/SkinLook.h"

namespace tavrin::art {

namespace {

// Every skin, classic (the default) first: its folder name and its description.
struct SkinEntry {
    TableSkin skin;
    const char* name;
    const SkinLook& (*look)();
};
constexpr SkinEntry kSkins[] = {
    {TableSkin::Classic, "classic", ClassicLook},
    {TableSkin::Night, "night", NightLook},
};

const SkinEntry& EntryOf(TableSkin skin) {
    for (const SkinEntry& e : kSkins)
        if (e.skin == skin) return e;
    return kSkins[0];
}

}  // namespace

const char* SkinName(TableSkin skin) { return EntryOf(skin).name; }

std::optional<TableSkin> SkinByName(std::string_view name) {
    for (const SkinEntry& e : kSkins)
        if (name == e.name) return e.skin;
    return std::nullopt;
}

const std::vector<TableSkin>& AllSkins() {
    static const std::vector<TableSkin> s_all = [] {
        std::vector<TableSkin> all;
        for (const SkinEntry& e : kSkins) all.push_back(e.skin);
        return all;
    }();
    return s_all;
}

const SkinLook& LookOf(TableSkin skin) { return EntryOf(skin).look(); }

}  // namespace tavrin::art
