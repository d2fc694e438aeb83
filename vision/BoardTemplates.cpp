#include "vision/BoardTemplates.h"

namespace tavrin {

BoardTemplates::BoardTemplates() {
    for (int i = 0; i < 13; ++i) {
        m_tmplRankBlack[static_cast<std::size_t>(i)].LoadFromResource(202 + i);
        m_tmplRankRed[static_cast<std::size_t>(i)].LoadFromResource(215 + i);
    }
    m_tmplSuitDiamond.LoadFromResource(5500);
    m_tmplSuitHeart.LoadFromResource(5501);
    m_tmplSuitSpade.LoadFromResource(5502);
    m_tmplSuitClub.LoadFromResource(5503);
    m_tmplCardBack.LoadFromResource(5509);
    for (int d = 0; d < 10; ++d) {
        m_tmplDigitsBlack[static_cast<std::size_t>(d)].LoadFromResource(2000 + d);
        m_tmplDigitsGold[static_cast<std::size_t>(d)].LoadFromResource(5208 + d);
        m_tmplDigitsYellow[static_cast<std::size_t>(d)].LoadFromResource(700 + d);
    }
    m_tmplMinus.LoadFromResource(5109);
    m_tmplNewShoe.LoadFromResource(5552);
    m_tmplLossWord.LoadFromResource(5561);
    m_tmplDoubleAbsent.LoadFromResource(5560);
    m_tmplSleeveMark.LoadFromResource(5554);
    m_tmplHitMark.LoadFromResource(5537);
    m_tmplStandMark.LoadFromResource(5538);
    m_tmplBetMarkA.LoadFromResource(5539);
    m_tmplBetMarkB.LoadFromResource(5548);
    m_tmplChipLabel10.LoadFromResource(5534);
    m_tmplChipLabel15.LoadFromResource(5559);
    m_tmplChipLabel20.LoadFromResource(5540);
    m_tmplChipLabel25.LoadFromResource(5541);
    m_tmplChipLabel50.LoadFromResource(5542);
    m_tmplTableMark.LoadFromResource(5222);
}

}  // namespace tavrin
