#pragma once
// Small rules of the main window that need no window: the high-DPI size, the Rooms menu table,
// and which addresses the program hands to the desktop's web browser.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"

namespace tavrin {

class CConfig;

// The outer window size for a display of `dpi` logical pixels per inch (the mean of the two
// axes): none at 96 or less (the window keeps its built-in size); else the skin's width times
// 1.03 and its height times 1.18 (97..120), 1.21 (121..144) or 1.39 (above 144), truncated.
std::optional<Size> DpiWindowSize(int dpiX, int dpiY, Size skin);

// Whether the program may hand this text to the web browser: an absolute http or https address
// with a host and no blanks or control characters. Anything else (a file, a program, an empty
// value) is refused, so a settings entry can only ever open a web page.
bool IsWebAddress(std::string_view address);

// The Rooms menu: item i of the settings section "PogoRooms" gets command 50000 + i, its key as
// text and its value as address. Commands 50000..52000 reach OnRoomCommand; items beyond that
// show but do nothing.
class RoomsTable {
public:
    static constexpr int kFirstCommand = 50000;
    static constexpr int kLastCommand = 52000;
    static constexpr const char* kSection = "PogoRooms";

    struct Item {
        int command;
        std::string text;
    };

    // Reads the section (in file order) and returns the menu items; the table keeps the
    // addresses. An earlier table is replaced.
    std::vector<Item> Build(const CConfig& config);
    std::vector<Item> Build(const std::vector<std::string>& keys,
                            const std::vector<std::string>& values);
    // The address of a routed command; none for an unknown command or one outside the range.
    std::optional<std::string> AddressFor(int command) const;

private:
    std::map<int, std::string> m_mapRoomUrls;
};

}  // namespace tavrin
