#pragma once
// Small helpers for the vision tests: pictures built in code, BMP files written in code.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "vision/BmpFile.h"
#include "vision/Colour.h"
#include "vision/ExtBitmap.h"

namespace tavrin::test {

// A CExtBitmap filled with one colour.
inline CExtBitmap Solid(int w, int h, COLORREF c) {
    CExtBitmap b;
    b.Create(w, h, c);
    return b;
}

// A CExtBitmap from rows of characters, each mapped to a colour by `palette` ('.' etc.).
struct Legend {
    char ch;
    COLORREF colour;
};
inline CExtBitmap FromRows(const std::vector<std::string>& rows, std::initializer_list<Legend> legend) {
    CExtBitmap b;
    b.Create(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
            for (const Legend& l : legend)
                if (l.ch == rows[y][x]) b.SetPixelColor(x, y, l.colour);
    return b;
}

// A raw BMP file built field by field, so that tests can break any one of them.
struct RawBmp {
    std::uint32_t fileSize = 0;  // 0: computed
    std::uint32_t dataOffset = 54;
    std::uint32_t infoSize = 40;
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint16_t planes = 1;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
    // Pixel bytes as stored; empty: computed from `fill` for the header's size.
    std::vector<std::uint8_t> data;
    std::uint8_t fill = 0x40;

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> v;
        auto p16 = [&](std::uint32_t x) {
            v.push_back(static_cast<std::uint8_t>(x));
            v.push_back(static_cast<std::uint8_t>(x >> 8));
        };
        auto p32 = [&](std::uint32_t x) {
            p16(x & 0xFFFF);
            p16(x >> 16);
        };
        std::vector<std::uint8_t> pixels = data;
        if (pixels.empty()) {
            const std::size_t stride = ((static_cast<std::size_t>(width < 0 ? 0 : width) * bits + 31) / 32) * 4;
            pixels.assign(stride * static_cast<std::size_t>(height < 0 ? -static_cast<std::int64_t>(height) : height), fill);
        }
        v.push_back('B');
        v.push_back('M');
        p32(fileSize ? fileSize : static_cast<std::uint32_t>(dataOffset + pixels.size()));
        p32(0);
        p32(dataOffset);
        p32(infoSize);
        p32(static_cast<std::uint32_t>(width));
        p32(static_cast<std::uint32_t>(height));
        p16(planes);
        p16(bits);
        p32(compression);
        p32(imageSize);
        p32(3780);
        p32(3780);
        p32(coloursUsed);
        p32(0);
        while (v.size() < dataOffset) v.push_back(0);
        v.insert(v.end(), pixels.begin(), pixels.end());
        return v;
    }
};

}  // namespace tavrin::test
