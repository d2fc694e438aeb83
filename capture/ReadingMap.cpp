#include "capture/ReadingMap.h"

#include <cstdlib>

namespace tavrin::readmap {

namespace {

constexpr double kTolMarker = 28.0;
constexpr double kTolTable = 45.0;
constexpr double kTolDigit = 75.0;
constexpr double kTolRank = 135.0;
constexpr double kTolSuit = 160.0;
constexpr double kTolPrompt = 28.0;
constexpr double kTolBadge = 75.0;
constexpr double kTolAnchor = 25.0;
constexpr double kTolEdge = 35.0;

std::vector<Place> At1(int x, int y) { return {{x, y, x}}; }

// Every rank glyph place: the scanned rows and the sleeve card; `dy` moves them (the suit pip).
std::vector<Place> CardPlaces(int dy) {
    std::vector<Place> v;
    for (const CardRow& r : kCardRows) v.push_back({r.scanFrom, r.glyphY + dy, r.scanTo - 1});
    v.push_back({kSleeveGlyphX, kSleeveGlyphY + dy, kSleeveGlyphX});
    return v;
}

std::vector<Place> FieldPlaces(std::initializer_list<NumberField> fields) {
    std::vector<Place> v;
    for (const NumberField& f : fields) v.push_back({f.scanX, f.y, f.scanX + f.span - 1});
    return v;
}

std::vector<Entry> Build() {
    std::vector<Entry> m;
    static const char* const kRankNames[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    // Rank glyph sizes, 2 to ace, as cut from the game's card corners.
    static const int kBlack[13][2] = {{9, 15}, {8, 15}, {9, 14}, {9, 15}, {9, 15}, {10, 12}, {9, 15},
                                      {9, 15}, {11, 10}, {9, 17}, {9, 15}, {11, 15}, {10, 15}};
    static const int kRed[13][2] = {{9, 15}, {9, 14}, {9, 14}, {8, 15}, {9, 13}, {10, 11}, {8, 15},
                                    {9, 15}, {11, 15}, {10, 17}, {10, 16}, {10, 14}, {9, 16}};
    static std::vector<std::string> names;  // owns the generated names; built once
    names.reserve(128);
    auto name = [&](std::string s) { names.push_back(std::move(s)); return names.back().c_str(); };

    m.push_back({kAnchorImage, "anchor", "the game's medallion: the game area is located from it", Kind::Anchor, 0,
                 13, 13, g_clrTemplateKey, kTolAnchor, At1(kAnchorX - 6, kAnchorY - 6)});
    m.push_back({kEdgeImageA, "panel edge", "the end-of-game panel's edge in place of the anchor", Kind::Anchor, 0,
                 7, 23, g_clrTemplateKey, kTolEdge, At1(kAnchorX - 3, kAnchorY - 11)});
    m.push_back({kEdgeImageB, "panel edge lit", "the end-of-game panel's edge, highlighted", Kind::Anchor, 0,
                 8, 23, g_clrTemplateKey, kTolEdge, At1(kAnchorX - 3, kAnchorY - 11)});
    for (int i = 0; i < 13; ++i) {
        m.push_back({kRankBlack2 + i, name(std::string("black ") + kRankNames[i]), "a black card of this rank",
                     Kind::RankBlack, i + 2, kBlack[i][0], kBlack[i][1], g_clrTemplateKey, kTolRank, CardPlaces(0)});
        m.push_back({kRankRed2 + i, name(std::string("red ") + kRankNames[i]), "a red card of this rank",
                     Kind::RankRed, i + 2, kRed[i][0], kRed[i][1], g_clrTemplateKey, kTolRank, CardPlaces(0)});
    }
    m.push_back({kCardBack, "card back", "a face-down card", Kind::CardBack, 0, 8, 13, g_clrTemplateKey, kTolTable,
                 CardPlaces(0)});
    m.push_back({kSuitDiamond, "diamond", "the card above is a diamond", Kind::Suit, 1, 9, 4, g_clrTemplateKey, kTolSuit, CardPlaces(kPipDY)});
    m.push_back({kSuitHeart, "heart", "the card above is a heart", Kind::Suit, 2, 10, 4, g_clrTemplateKey, kTolSuit, CardPlaces(kPipDY)});
    m.push_back({kSuitSpade, "spade", "the card above is a spade", Kind::Suit, 3, 10, 4, g_clrTemplateKey, kTolSuit, CardPlaces(kPipDY)});
    m.push_back({kSuitClub, "club", "the card above is a club", Kind::Suit, 4, 9, 4, g_clrTemplateKey, kTolSuit, CardPlaces(kPipDY)});

    static const int kBlackDigit[10][2] = {{7, 10}, {5, 10}, {7, 10}, {7, 10}, {7, 9},
                                           {7, 10}, {7, 10}, {7, 10}, {7, 10}, {6, 10}};
    static const int kGoldDigit[10][2] = {{5, 10}, {5, 10}, {5, 10}, {5, 10}, {5, 10},
                                          {4, 10}, {5, 10}, {5, 10}, {5, 10}, {5, 10}};
    static const int kYellowDigit[10][2] = {{11, 12}, {6, 13}, {7, 13}, {6, 13}, {9, 13},
                                            {7, 12}, {5, 9}, {5, 9}, {5, 9}, {5, 9}};
    for (int d = 0; d < 10; ++d) {
        const std::string ds = std::to_string(d);
        m.push_back({kDigitBlack0 + d, name("message digit " + ds), "a digit of the round's result", Kind::DigitBlack, d,
                     kBlackDigit[d][0], kBlackDigit[d][1], g_clrDigitKey, kTolDigit, FieldPlaces({kResultField, kBadgeField})});
        m.push_back({kDigitGold0 + d, name("gold digit " + ds), "a digit of the badge screen's amount", Kind::DigitGold, d,
                     kGoldDigit[d][0], kGoldDigit[d][1], g_clrDigitKey, kTolDigit, FieldPlaces({kResultField, kBadgeField})});
        m.push_back({kDigitYellow0 + d, name("bet digit " + ds), "a digit of the bet", Kind::DigitYellow, d,
                     kYellowDigit[d][0], kYellowDigit[d][1], g_clrDigitKey, kTolDigit, FieldPlaces({kBetField})});
    }
    m.push_back({kMinus, "minus", "the amount after it is negative", Kind::Minus, 0, 6, 7, g_clrDigitKey, kTolDigit,
                 FieldPlaces({kResultField, kBadgeField})});

    m.push_back({kTableMark, "table", "the game table is on screen", Kind::Mark, 0, 5, 4, g_clrTemplateKey, kTolMarker, At1(125, 97)});
    m.push_back({kNewShoe, "new shoe", "a new shoe is in play", Kind::Mark, 0, 43, 3, g_clrTemplateKey, kTolTable, At1(199, 485)});
    m.push_back({kLossWord, "loss word", "the round's result is a loss", Kind::Mark, 0, 22, 4, g_clrTemplateKey, kTolRank,
                 {{170, 484, 319}}});
    m.push_back({kDoubleAbsent, "double absent", "the double button is not offered", Kind::Mark, 0, 16, 6, g_clrTemplateKey,
                 kTolTable, At1(147, 436)});
    m.push_back({kSleeveMark, "sleeve", "the Up Your Sleeve card is dealt", Kind::Mark, 0, 14, 6, g_clrTemplateKey, kTolTable,
                 At1(428, 468)});
    m.push_back({kHitMark, "hit", "the hit button shows", Kind::Mark, 0, 13, 5, g_clrTemplateKey, kTolTable, At1(200, 437)});
    m.push_back({kStandMark, "stand", "the stand button shows", Kind::Mark, 0, 7, 6, g_clrTemplateKey, kTolTable, At1(260, 437)});
    m.push_back({kBetMarkA, "deal", "betting: the deal button shows", Kind::Mark, 0, 12, 4, g_clrTemplateKey, kTolTable, At1(213, 451)});
    m.push_back({kBetMarkB, "bets sign", "betting: the place-your-bets sign shows", Kind::Mark, 0, 9, 2, g_clrTemplateKey,
                 kTolTable, At1(309, 345)});
    m.push_back({kChipLabel10, "chip 10", "the 10 chip is selected", Kind::ChipLabel, 10, 21, 12, g_clrTemplateKey, kTolTable, At1(237, 417)});
    m.push_back({kChipLabel15, "chip 15", "the 15 chip is selected", Kind::ChipLabel, 15, 20, 11, g_clrTemplateKey, kTolTable, At1(236, 417)});
    m.push_back({kChipLabel20, "chip 20", "the 20 chip is selected", Kind::ChipLabel, 20, 24, 13, g_clrTemplateKey, kTolTable, At1(236, 417)});
    m.push_back({kChipLabel25, "chip 25", "the 25 chip is selected", Kind::ChipLabel, 25, 19, 13, g_clrTemplateKey, kTolTable, At1(239, 418)});
    m.push_back({kChipLabel50, "chip 50", "the 50 chip is selected", Kind::ChipLabel, 50, 17, 11, g_clrTemplateKey, kTolTable, At1(239, 418)});

    m.push_back({kSeatPrompt, "seat prompt", "the game asks the player to sit down", Kind::Prompt, 0, 14, 2, g_clrTemplateKey,
                 kTolPrompt, At1(235, 338)});
    m.push_back({kOkPrompt, "ok prompt", "a notice waits for OK (upper or lower box)", Kind::Prompt, 0, 7, 6, g_clrTemplateKey,
                 kTolPrompt, {{232, 241, 232}, {232, 326, 232}}});
    m.push_back({kShufflePrompt, "shuffle prompt", "the dealer shuffles: a new shoe", Kind::Prompt, 0, 21, 5, g_clrTemplateKey,
                 kTolPrompt, At1(202, 112)});
    m.push_back({kInsurancePrompt, "insurance prompt", "the game offers insurance", Kind::Prompt, 0, 35, 4, g_clrTemplateKey,
                 kTolPrompt, At1(197, 241)});
    m.push_back({kBadge, "badge", "the end-of-game badge screen", Kind::Prompt, 0, 10, 10, g_clrTemplateKey, kTolBadge,
                 At1(101, 86)});
    return m;
}

}  // namespace

const std::vector<Entry>& Entries() {
    static const std::vector<Entry> map = Build();
    return map;
}

const Entry* Find(int id) {
    for (const Entry& e : Entries())
        if (e.id == id) return &e;
    return nullptr;
}

const Entry& At(int id) {
    const Entry* e = Find(id);
    if (e == nullptr) std::abort();  // a named id missing from the map is a build defect
    return *e;
}

}  // namespace tavrin::readmap
