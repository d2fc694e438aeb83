#include "vision/GameReader.h"

#include <string>

#include "platform/Desktop.h"
#include "vision/Colour.h"
#include "vision/WindowHelpers.h"

namespace tavrin {

namespace {


constexpr double kTolMarker = 28.0;
constexpr double kTolTable = 45.0;
constexpr double kTolDigit = 75.0;
constexpr double kTolRank = 135.0;
constexpr double kTolSuit = 160.0;

// The scan width of the number readers.
constexpr int kNumberSpan = 80;

TemplateMatcher Plain(const CExtBitmap& tmpl, double tol) { return TemplateMatcher(tmpl, g_clrTemplateKey, tol); }
TemplateMatcher Digit(const CExtBitmap& tmpl) { return TemplateMatcher(tmpl, g_clrDigitKey, kTolDigit); }

template <std::size_t N>
std::array<TemplateMatcher, N> Digits(const std::array<CExtBitmap, N>& font) {
    std::array<TemplateMatcher, N> out;
    for (std::size_t i = 0; i < N; ++i) out[i] = Digit(font[i]);
    return out;
}

bool LastWindowAlive(CTavrinBoard& board) {
    IDesktop* desktop = board.Desktop();
    const WindowId last = board.m_hLastGameWnd;
    return desktop != nullptr && last != kNoWindow && desktop->IsWindow(last);
}

// The end of a read that did not get to the table: status, not on the table, window dropped.
void LoseGame(CTavrinBoard& board, const char* statusWhenAlive) {
    board.m_strStatus = LastWindowAlive(board) ? statusWhenAlive : kStatusGameNotFound;
    board.m_bOnTable = false;
    board.m_hGameWnd = kNoWindow;
}

// Text of digits with an optional leading minus as a number; "" and "-" give 0.
int TextValue(const std::string& text) {
    long long v = 0;
    bool negative = false;
    for (char c : text) {
        if (c == '-') negative = true;
        else if (v < 100000000000LL) v = v * 10 + (c - '0');
    }
    if (v > 2000000000LL) v = 2000000000LL;
    return static_cast<int>(negative ? -v : v);
}

}  // namespace

GameReader::Matchers::Matchers(const BoardTemplates& t)
    : suitHeart(Plain(t.m_tmplSuitHeart, kTolSuit)),
      suitDiamond(Plain(t.m_tmplSuitDiamond, kTolSuit)),
      suitSpade(Plain(t.m_tmplSuitSpade, kTolSuit)),
      suitClub(Plain(t.m_tmplSuitClub, kTolSuit)),
      digitsBlack(Digits(t.m_tmplDigitsBlack)),
      digitsGold(Digits(t.m_tmplDigitsGold)),
      digitsYellow([&] {
          const auto font = Digits(t.m_tmplDigitsYellow);
          return TemplateChain({font.begin(), font.end()});
      }()),
      minus(Digit(t.m_tmplMinus)),
      tableMark(Plain(t.m_tmplTableMark, kTolMarker)),
      newShoe(Plain(t.m_tmplNewShoe, kTolTable)),
      lossWord(Plain(t.m_tmplLossWord, kTolRank)),
      doubleAbsent(Plain(t.m_tmplDoubleAbsent, kTolTable)),
      sleeveMark(Plain(t.m_tmplSleeveMark, kTolTable)),
      hitMark(Plain(t.m_tmplHitMark, kTolTable)),
      standMark(Plain(t.m_tmplStandMark, kTolTable)),
      betMarkA(Plain(t.m_tmplBetMarkA, kTolTable)),
      betMarkB(Plain(t.m_tmplBetMarkB, kTolTable)),
      chipLabels{Plain(t.m_tmplChipLabel10, kTolTable), Plain(t.m_tmplChipLabel15, kTolTable),
                 Plain(t.m_tmplChipLabel20, kTolTable), Plain(t.m_tmplChipLabel25, kTolTable),
                 Plain(t.m_tmplChipLabel50, kTolTable)} {
    std::vector<TemplateMatcher> cards;
    auto add = [&](const CExtBitmap& tmpl, double tol, int rank) {
        cardRank[cards.size()] = rank;
        cards.push_back(Plain(tmpl, tol));
    };
    add(t.m_tmplRankRed[0], kTolRank, 0);
    add(t.m_tmplRankBlack[0], kTolRank, 0);
    add(t.m_tmplCardBack, kTolTable, -1);
    for (std::size_t i = 1; i < 13; ++i) {
        add(t.m_tmplRankRed[i], kTolRank, static_cast<int>(i));
        add(t.m_tmplRankBlack[i], kTolRank, static_cast<int>(i));
    }
    card = TemplateChain(std::move(cards));
}

GameReader::GameReader() = default;

bool GameReader::ReadGame(CTavrinBoard& board, const Rect& rcGame) {
    IDesktop* desktop = board.Desktop();
    // Nothing is captured while the user holds the button: a drag or click is under way.
    if (desktop != nullptr && IsMouseButtonDown(*desktop, MouseRole::Primary)) {
        board.m_strStatus = kStatusWaiting;
        board.m_bOnTable = false;
        return true;
    }
    board.m_nBetUnits = 0;
    CExtBitmap image;
    int depth = 0;
    if (desktop == nullptr || !m_capture || !m_capture(*desktop, rcGame, image, depth)) {
        LoseGame(board, kStatusWaiting);
        return true;
    }
    board.m_nColorDepth = depth;
    ReadCapture(board, image, depth);
    image.Release();
    return true;
}

void GameReader::ReadCapture(CTavrinBoard& board, const CExtBitmap& image, int nColorDepth) {
    board.m_nBetUnits = 0;
    board.m_nColorDepth = nColorDepth;
    if (nColorDepth == 8) {
        LoseGame(board, kStatus256Colours);
        return;
    }
    if (board.PlayAction(image)) {
        board.m_bOnTable = false;
        board.ClearMoves();
        return;
    }
    if (!m_match.tableMark.Test(image, 125, 97)) {
        board.m_strStatus = kStatusWaiting;
        board.m_nOffTableCount += 1;
        board.m_bOnTable = false;
        if (board.m_nOffTableCount > 10) board.m_hGameWnd = kNoWindow;
        return;
    }
    board.m_strStatus = (board.m_bAutoPlay && !board.m_bRoundOver) ? kStatusPlaying : kStatusMonitoring;
    board.m_bOnTable = true;
    board.m_bShowTable = true;

    // New shoe, or the finished round's result (tallied once between two betting phases).
    if (m_match.newShoe.Test(image, 199, 485)) {
        board.ResetShoe();
    } else if (!board.m_bResultCounted && !board.m_bBetting) {
        int a = ReadAmount(image, 200, 481);
        if (a != 0) board.m_bResultCounted = true;
        for (int x = 170; x <= 319; ++x)
            if (m_match.lossWord.Test(image, x, 484)) a = -a;
        board.m_nTotalWon += a;
        if (a > board.m_nBestWin) board.m_nBestWin = a;
    }

    board.m_bActionShown = false;
    board.m_bHitShown = false;
    board.m_bStandShown = false;
    board.m_bBetting = false;
    board.m_bDoubleOffered = 1;
    board.m_nBetAmount = ReadNumber(image, 218, 418);
    if (m_match.doubleAbsent.Test(image, 147, 436)) board.m_bDoubleOffered = 0;

    board.m_handPlayer.RemoveAll();
    board.m_handDealer.RemoveAll();
    board.m_cardsOnTable.RemoveAll();
    struct RowScan {
        int x0, end, y;
        int which;  // 0 dealer, 1 user, 2 left seat, 3 right seat
    };
    static constexpr RowScan kRows[] = {{188, 300, 11, 0}, {193, 300, 228, 1}, {14, 114, 187, 2}, {372, 472, 187, 3}};
    for (const RowScan& row : kRows) {
        int k = 0;
        for (int x = row.x0; x < row.end; ++x) {
            Card card;
            if (ReadCard(x, row.y, image, card)) {
                switch (row.which) {
                    case 0: board.m_handDealer.Add(card); break;
                    case 1: {
                        board.m_handPlayer.Add(card);
                        card.m_nX = 88 + 12 * k;
                        card.m_nY = 78;
                        board.m_cardsOnTable.Add(card);
                        break;
                    }
                    case 2:
                        card.m_nX = 20 + 12 * k;
                        card.m_nY = 68;
                        board.m_cardsOnTable.Add(card);
                        break;
                    default:
                        card.m_nX = 150 + 12 * k;
                        card.m_nY = 68;
                        board.m_cardsOnTable.Add(card);
                        break;
                }
                ++k;
                x += 16;
            }
        }
    }

    board.m_cardSleeve.SetRank(0);
    if (m_match.sleeveMark.Test(image, 428, 468)) ReadCard(422, 426, image, board.m_cardSleeve);

    board.m_bHitShown = m_match.hitMark.Test(image, 200, 437);
    board.m_bStandShown = m_match.standMark.Test(image, 260, 437);
    board.m_bBetting = m_match.betMarkA.Test(image, 213, 451) || m_match.betMarkB.Test(image, 309, 345);
    board.m_bActionShown = board.m_bBetting || board.m_bHitShown || board.m_bStandShown;
    if (board.m_bBetting) board.m_bResultCounted = false;

    board.m_nChipIndex = 1;
    // Labels 10, 15, 20, 25, 50 in that order (m_match.chipLabels), where each is shown.
    struct Place {
        int x, y;
    };
    static constexpr Place kLabelPlaces[] = {{237, 417}, {236, 417}, {236, 417}, {239, 418}, {239, 418}};
    for (std::size_t i = 0; i < m_match.chipLabels.size(); ++i)
        if (m_match.chipLabels[i].Test(image, kLabelPlaces[i].x, kLabelPlaces[i].y)) {
            board.m_nChipIndex = static_cast<int>(i) + 2;
            break;
        }

    if (board.m_bBetting) board.EndRound();
    else board.CountRound();
}

bool GameReader::ReadCard(int x, int y, const CExtBitmap& image, Card& card) const {
    card.SetRank(0);
    const int test = m_match.card.FirstMatch(image, x, y);
    if (test < 0) return false;
    const int rank = m_match.cardRank[static_cast<std::size_t>(test)];
    if (rank < 0) {
        card.SetRank(kRankFaceDown);
        return true;
    }
    ReadSuit(x, y + 21, image, card);
    card.SetRank(rank + 2);
    if (card.m_nSuit == kSuitNone) card.m_nSuit = kSuitClubs;
    return true;
}

void GameReader::ReadSuit(int x, int y, const CExtBitmap& image, Card& card) const {
    if (m_match.suitHeart.Test(image, x, y)) card.m_nSuit = kSuitHearts;
    else if (m_match.suitDiamond.Test(image, x, y)) card.m_nSuit = kSuitDiamonds;
    else if (m_match.suitSpade.Test(image, x, y)) card.m_nSuit = kSuitSpades;
    else if (m_match.suitClub.Test(image, x, y)) card.m_nSuit = kSuitClubs;
}

int GameReader::ReadAmount(const CExtBitmap& image, int x0, int y) const {
    std::string text;
    bool any = false;
    for (int x = x0; x < x0 + kNumberSpan; ++x) {
        for (std::size_t d = 0; d < 10; ++d) {
            if (m_match.digitsBlack[d].Test(image, x, y) || m_match.digitsGold[d].Test(image, x, y)) {
                text += static_cast<char>('0' + d);
                x += 4;
                any = true;
                break;
            }
            if (!any && m_match.minus.Test(image, x, y)) {
                text.insert(text.begin(), '-');
                x += 5;
                any = true;
                break;
            }
        }
    }
    return TextValue(text);
}

int GameReader::ReadNumber(const CExtBitmap& image, int x0, int y) const {
    std::string text;
    for (int x = x0; x < x0 + kNumberSpan; ++x) {
        const int d = m_match.digitsYellow.FirstMatch(image, x, y);
        if (d >= 0) {
            text += static_cast<char>('0' + d);
            x += 4;
        }
    }
    return TextValue(text);
}

}  // namespace tavrin
