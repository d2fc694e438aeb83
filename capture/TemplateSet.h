#pragma once
// The templates the program reads the game with: the embedded set (res/bitmaps, cut from the
// practice table) with, on top, any templates of a loaded pack. Every template on the reading
// map has a bitmap of the map's size and a tolerance (the map's, or the pack's override).
//
// A set is filled once and then only read: the reader, the play step and the locator build
// their matchers from it when they are made, so several threads may share one set.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vision/ExtBitmap.h"

namespace tavrin {

class TemplateSet {
public:
    // The embedded templates with the map's tolerances.
    TemplateSet();

    // The shared embedded set.
    static std::shared_ptr<const TemplateSet> Embedded();

    // Replaces one template: BMP file bytes (24-bit, the map's size; the caller checked them)
    // and its tolerance.
    void Replace(int id, std::vector<std::uint8_t> bmp, double tolerance);
    void SetTolerance(int id, double tolerance);

    // Loads the template's picture into `out` (empty when the id has none).
    void Load(int id, CExtBitmap& out) const;
    // The tolerance it is tested with.
    double Tolerance(int id) const;
    // Whether a pack replaced it.
    bool Replaced(int id) const;

    // The name of the pack on top, "" for the embedded set alone.
    std::string packName;
    std::string packDir;

    // Called with every id looked up (Load or Tolerance); lets a test list what the code tests.
    static void SetLookupObserver(std::function<void(int)> observer);

private:
    struct Item {
        std::vector<std::uint8_t> bmp;  // empty: the embedded picture
        double tolerance = 0;
        bool replaced = false;
    };
    std::map<int, Item> m_items;
};

}  // namespace tavrin
