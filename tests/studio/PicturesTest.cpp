// Distinct pictures: grouping the pictures of frames, naming each group once, the labels the
// names give every frame, pictures.json, and teaching the night look from names alone.

#include <gtest/gtest.h>

#include <set>

#include "capture/ReadingMap.h"
#include "studio/Pictures.h"
#include "tests/studio/StudioFrames.h"

namespace tavrin {
namespace {

using studio::Part;
using studio::Picture;
using studio::PictureSet;

TEST(Pictures, NightNamedFromTruthTeachesTheLook) {
    const std::vector<studio::Frame> training = testing::MakeFrames("night", 150, 1);
    const std::vector<studio::Frame> unseen = testing::MakeFrames("night", 150, 2);
    PictureSet set = studio::GroupPictures(training);
    std::vector<std::string> mixed;
    testing::NameAllFromTruth(set, training, mixed);
    for (const std::string& m : mixed) ADD_FAILURE() << "mixed: " << m;
    if (getenv("DEBUG_PIC")) {
        const int id = atoi(getenv("DEBUG_PIC"));
        std::map<std::string, const studio::Frame*> by;
        for (const auto& f : training) by[f.path] = &f;
        for (const auto& s : set.Find(id)->seen) {
            const auto& l = by[s.frame]->labels;
            std::printf("%s idx %d x %d w %d: bet %d won %d shoe %d lw %d chip %d\n", s.frame.c_str(), s.index, s.x, set.Find(id)->cut.w, l.betAmount.value_or(-1), l.totalWon.value_or(-1), l.newShoe.value_or(false), l.lossWord.value_or(2), l.chipIndex.value_or(0));
        }
        for (const auto& p : set.pictures) for (const auto& s : p.seen) if (s.frame == set.Find(id)->seen[0].frame && s.part == Part::Digit) std::printf("  chain: %s idx %d x %d w %d pic %d\n", s.field.c_str(), s.index, s.x, p.cut.w, p.id);
    }
    std::map<std::string, int> byPart;
    for (const Picture& p : set.pictures) ++byPart[std::string(studio::PartName(p.part)) + " " + p.Field()];
    for (const auto& [k, n] : byPart) std::printf("%s: %d\n", k.c_str(), n);
    std::printf("pictures: %zu\n", set.pictures.size());

    std::vector<studio::TableFields> labels;
    std::vector<std::string> errors;
    std::vector<studio::Frame> unlabelled;
    for (const studio::Frame& f : training) {
        studio::Frame c;
        c.path = f.path;
        c.name = f.name;
        c.image.Create(f.image.m_nWidth, f.image.m_nHeight);
        std::copy(f.image.Bits(), f.image.Bits() + f.image.m_nWidth * f.image.m_nHeight * 4, c.image.MutableBits());
        unlabelled.push_back(std::move(c));
    }
    EXPECT_TRUE(studio::FrameLabels(set, unlabelled, labels, errors));
    for (const std::string& e : errors) ADD_FAILURE() << e;
    int wrong = 0;
    for (std::size_t i = 0; i < training.size() && wrong < 20; ++i) {
        int n = 0;
        for (const studio::WrongField& w : studio::Compare(labels[i], training[i].labels, n)) {
            ADD_FAILURE() << training[i].name << ": " << w.key << " names " << w.read << ", truth " << w.labelled;
            ++wrong;
        }
    }
    studio::PicturesLearn learnt;
    ASSERT_TRUE(studio::LearnFromPictures(set, std::move(unlabelled), {}, learnt, errors));
    for (const studio::TemplateReport& t : learnt.report.collisions) ADD_FAILURE() << "collision: " << t.name << " with " << t.rivalName;
    for (const std::string& m : learnt.report.misreads) ADD_FAILURE() << "misread: " << m;
    const studio::CheckReport check = studio::Check(studio::SetOf(learnt.report), unseen);
    for (const std::string& line : check.lines) ADD_FAILURE() << line;
    EXPECT_GE(check.right * 1000, check.total * 995);
    std::printf("learnt %zu templates; check %d of %d\n", learnt.report.learnt.size(), check.right, check.total);
}

}  // namespace
}  // namespace tavrin
