#include "app/core/WindowRules.h"

#include <algorithm>
#include <cctype>

#include "settings/Config.h"

namespace tavrin {

std::optional<Size> DpiWindowSize(int dpiX, int dpiY, Size skin) {
    const int dpi = (dpiX + dpiY) / 2;
    if (dpi <= 96) return std::nullopt;
    const double f = dpi <= 120 ? 1.18 : dpi <= 144 ? 1.21 : 1.39;
    return Size{static_cast<int>(skin.width * 1.03), static_cast<int>(skin.height * f)};
}

bool IsWebAddress(std::string_view address) {
    auto startsWith = [&](std::string_view prefix) {
        if (address.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i]) return false;
        return true;
    };
    std::size_t hostStart;
    if (startsWith("https://"))
        hostStart = 8;
    else if (startsWith("http://"))
        hostStart = 7;
    else
        return false;
    if (address.size() <= hostStart) return false;
    const char first = address[hostStart];
    if (first == '/' || first == '?' || first == '#' || first == ':' || first == '@') return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

std::vector<RoomsTable::Item> RoomsTable::Build(const CConfig& config) {
    std::vector<std::string> keys, values;
    config.GetSection(kSection, keys, values);
    return Build(keys, values);
}

std::vector<RoomsTable::Item> RoomsTable::Build(const std::vector<std::string>& keys,
                                                const std::vector<std::string>& values) {
    m_mapRoomUrls.clear();
    std::vector<Item> items;
    items.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int command = kFirstCommand + static_cast<int>(i);
        items.push_back({command, keys[i]});
        m_mapRoomUrls[command] = i < values.size() ? values[i] : std::string();
    }
    return items;
}

std::optional<std::string> RoomsTable::AddressFor(int command) const {
    if (command < kFirstCommand || command > kLastCommand) return std::nullopt;
    const auto it = m_mapRoomUrls.find(command);
    if (it == m_mapRoomUrls.end()) return std::nullopt;
    return it->second;
}

}  // namespace tavrin
