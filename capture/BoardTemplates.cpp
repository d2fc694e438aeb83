#include "capture/BoardTemplates.h"

#include "capture/ReadingMap.h"

namespace tavrin {

BoardTemplates::BoardTemplates(const TemplateSet& set) { Load(set); }

void BoardTemplates::Load(const TemplateSet& set) {
    using namespace readmap;
    for (int i = 0; i < 13; ++i) {
        set.Load(kRankBlack2 + i, m_tmplRankBlack[static_cast<std::size_t>(i)]);
        set.Load(kRankRed2 + i, m_tmplRankRed[static_cast<std::size_t>(i)]);
    }
    set.Load(kSuitDiamond, m_tmplSuitDiamond);
    set.Load(kSuitHeart, m_tmplSuitHeart);
    set.Load(kSuitSpade, m_tmplSuitSpade);
    set.Load(kSuitClub, m_tmplSuitClub);
    set.Load(kCardBack, m_tmplCardBack);
    for (int d = 0; d < 10; ++d) {
        set.Load(kDigitBlack0 + d, m_tmplDigitsBlack[static_cast<std::size_t>(d)]);
        set.Load(kDigitGold0 + d, m_tmplDigitsGold[static_cast<std::size_t>(d)]);
        set.Load(kDigitYellow0 + d, m_tmplDigitsYellow[static_cast<std::size_t>(d)]);
    }
    set.Load(kMinus, m_tmplMinus);
    set.Load(kNewShoe, m_tmplNewShoe);
    set.Load(kLossWord, m_tmplLossWord);
    set.Load(kDoubleAbsent, m_tmplDoubleAbsent);
    set.Load(kSleeveMark, m_tmplSleeveMark);
    set.Load(kHitMark, m_tmplHitMark);
    set.Load(kStandMark, m_tmplStandMark);
    set.Load(kBetMarkA, m_tmplBetMarkA);
    set.Load(kBetMarkB, m_tmplBetMarkB);
    set.Load(kChipLabel10, m_tmplChipLabel10);
    set.Load(kChipLabel15, m_tmplChipLabel15);
    set.Load(kChipLabel20, m_tmplChipLabel20);
    set.Load(kChipLabel25, m_tmplChipLabel25);
    set.Load(kChipLabel50, m_tmplChipLabel50);
    set.Load(kTableMark, m_tmplTableMark);
}

}  // namespace tavrin
