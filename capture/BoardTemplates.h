#pragma once
// The reference pictures the game-screen reader tests, loaded once from a template set (the
// embedded bitmaps, or a pack on top of them). A picture that cannot be loaded stays empty and
// never matches; nothing is reported.

#include <array>

#include "capture/TemplateSet.h"
#include "vision/ExtBitmap.h"

namespace tavrin {

struct BoardTemplates {
    explicit BoardTemplates(const TemplateSet& set = *TemplateSet::Embedded());
    // Loads every picture again from `set`.
    void Load(const TemplateSet& set);
    BoardTemplates(const BoardTemplates&) = delete;
    BoardTemplates& operator=(const BoardTemplates&) = delete;

    std::array<CExtBitmap, 13> m_tmplRankBlack;     // 202-214: 2, 3, ..., 10, J, Q, K, A
    std::array<CExtBitmap, 13> m_tmplRankRed;       // 215-227
    CExtBitmap m_tmplSuitDiamond;                   // 5500
    CExtBitmap m_tmplSuitHeart;                     // 5501
    CExtBitmap m_tmplSuitSpade;                     // 5502
    CExtBitmap m_tmplSuitClub;                      // 5503
    CExtBitmap m_tmplCardBack;                      // 5509
    std::array<CExtBitmap, 10> m_tmplDigitsBlack;   // 2000-2009 (red key)
    std::array<CExtBitmap, 10> m_tmplDigitsGold;    // 5208-5217 (red key)
    std::array<CExtBitmap, 10> m_tmplDigitsYellow;  // 700-709 (red key)
    CExtBitmap m_tmplMinus;                         // 5109 (red key)
    CExtBitmap m_tmplNewShoe;                       // 5552
    CExtBitmap m_tmplLossWord;                      // 5561
    CExtBitmap m_tmplDoubleAbsent;                  // 5560
    CExtBitmap m_tmplSleeveMark;                    // 5554
    CExtBitmap m_tmplHitMark;                       // 5537
    CExtBitmap m_tmplStandMark;                     // 5538
    CExtBitmap m_tmplBetMarkA;                      // 5539
    CExtBitmap m_tmplBetMarkB;                      // 5548
    CExtBitmap m_tmplChipLabel10;                   // 5534
    CExtBitmap m_tmplChipLabel15;                   // 5559
    CExtBitmap m_tmplChipLabel20;                   // 5540
    CExtBitmap m_tmplChipLabel25;                   // 5541
    CExtBitmap m_tmplChipLabel50;                   // 5542
    CExtBitmap m_tmplTableMark;                     // 5222
};

}  // namespace tavrin
