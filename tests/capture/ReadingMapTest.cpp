// The reading map against the code that reads with it: every template the reader, the play step
// and the locator test is on the map exactly once, nothing on the map goes untested, and every
// embedded template has the size the map gives it.

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "autoplay/AutoPlayer.h"
#include "capture/GameReader.h"
#include "capture/GameScreen.h"
#include "capture/ReadingMap.h"
#include "capture/TemplateSet.h"
#include "platform/sim/SimDesktop.h"

namespace tavrin {
namespace {

TEST(ReadingMap, EveryTestedTemplateIsOnTheMapOnceAndEveryEntryIsTested) {
    std::set<int> looked;
    TemplateSet::SetLookupObserver([&](int id) { looked.insert(id); });
    {
        GameReader reader;
        AutoPlayer player;
        SimDesktop desktop;
        GameScreen screen(desktop);
    }
    TemplateSet::SetLookupObserver({});

    std::map<int, int> onMap;
    std::set<std::string> names;
    for (const readmap::Entry& e : readmap::Entries()) {
        ++onMap[e.id];
        EXPECT_TRUE(names.insert(e.name).second) << "name used twice: " << e.name;
        EXPECT_FALSE(e.places.empty()) << e.name;
    }
    for (int id : looked) EXPECT_EQ(onMap[id], 1) << "template " << id;
    for (const auto& [id, count] : onMap) {
        EXPECT_EQ(count, 1) << "template " << id << " is on the map more than once";
        EXPECT_TRUE(looked.count(id)) << "template " << id << " is on the map but nothing tests it";
    }
}

TEST(ReadingMap, EmbeddedTemplatesHaveTheMapsSize) {
    const TemplateSet& set = *TemplateSet::Embedded();
    for (const readmap::Entry& e : readmap::Entries()) {
        CExtBitmap b;
        set.Load(e.id, b);
        ASSERT_FALSE(b.IsEmpty()) << e.name;
        EXPECT_EQ(b.m_nWidth, e.w) << e.name;
        EXPECT_EQ(b.m_nHeight, e.h) << e.name;
    }
}

TEST(ReadingMap, EveryPlaceKeepsTheTemplateInsideTheGameArea) {
    for (const readmap::Entry& e : readmap::Entries())
        for (const readmap::Place& p : e.places) {
            EXPECT_GE(p.x, 0) << e.name;
            EXPECT_GE(p.y, 0) << e.name;
            EXPECT_GE(p.xTo, p.x) << e.name;
            EXPECT_LE(p.xTo + e.w, readmap::kGameW) << e.name;
            EXPECT_LE(p.y + e.h, readmap::kGameH) << e.name;
        }
}

}  // namespace
}  // namespace tavrin
