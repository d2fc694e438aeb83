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

bool Match(const CExtBitmap& tmpl, const CExtBitmap& image, int x, int y, double tol) {
    return tmpl.MatchAt(image, x, y, g_clrTemplateKey, tol);
}
bool MatchDigit(const CExtBitmap& tmpl, const CExtBitmap& image, int x, int y) {
    return tmpl.MatchAt(image, x, y, g_clrDigitKey, kTolDigit);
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
    if (!Match(m_t.m_tmplTableMark, image, 125, 97, kTolMarker)) {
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
    if (Match(m_t.m_tmplNewShoe, image, 199, 485, kTolTable)) {
        board.ResetShoe();
    } else if (!board.m_bResultCounted && !board.m_bBetting) {
        int a = ReadAmount(image, 200, 481);
        if (a != 0) board.m_bResultCounted = true;
        for (int x = 170; x <= 319; ++x)
            if (Match(m_t.m_tmplLossWord, image, x, 484, kTolRank)) a = -a;
        board.m_nTotalWon += a;
        if (a > board.m_nBestWin) board.m_nBestWin = a;
    }

    board.m_bActionShown = false;
    board.m_bHitShown = false;
    board.m_bStandShown = false;
    board.m_bBetting = false;
    board.m_bDoubleOffered = 1;
    board.m_nBetAmount = ReadNumber(image, 218, 418);
    if (Match(m_t.m_tmplDoubleAbsent, image, 147, 436, kTolTable)) board.m_bDoubleOffered = 0;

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
    if (Match(m_t.m_tmplSleeveMark, image, 428, 468, kTolTable)) ReadCard(422, 426, image, board.m_cardSleeve);

    board.m_bHitShown = Match(m_t.m_tmplHitMark, image, 200, 437, kTolTable);
    board.m_bStandShown = Match(m_t.m_tmplStandMark, image, 260, 437, kTolTable);
    board.m_bBetting = Match(m_t.m_tmplBetMarkA, image, 213, 451, kTolTable) ||
                       Match(m_t.m_tmplBetMarkB, image, 309, 345, kTolTable);
    board.m_bActionShown = board.m_bBetting || board.m_bHitShown || board.m_bStandShown;
    if (board.m_bBetting) board.m_bResultCounted = false;

    board.m_nChipIndex = 1;
    struct Label {
        const CExtBitmap* tmpl;
        int x, y, index;
    };
    const Label labels[] = {{&m_t.m_tmplChipLabel10, 237, 417, 2},
                            {&m_t.m_tmplChipLabel15, 236, 417, 3},
                            {&m_t.m_tmplChipLabel20, 236, 417, 4},
                            {&m_t.m_tmplChipLabel25, 239, 418, 5},
                            {&m_t.m_tmplChipLabel50, 239, 418, 6}};
    for (const Label& l : labels)
        if (Match(*l.tmpl, image, l.x, l.y, kTolTable)) {
            board.m_nChipIndex = l.index;
            break;
        }

    if (board.m_bBetting) board.EndRound();
    else board.CountRound();
}

bool GameReader::ReadCard(int x, int y, const CExtBitmap& image, Card& card) const {
    card.SetRank(0);
    int matched = -1;
    bool back = false;
    if (Match(m_t.m_tmplRankRed[0], image, x, y, kTolRank) || Match(m_t.m_tmplRankBlack[0], image, x, y, kTolRank)) {
        matched = 0;
    } else if (Match(m_t.m_tmplCardBack, image, x, y, kTolTable)) {
        back = true;
    } else {
        for (int i = 1; i < 13 && matched < 0; ++i)
            if (Match(m_t.m_tmplRankRed[static_cast<std::size_t>(i)], image, x, y, kTolRank) ||
                Match(m_t.m_tmplRankBlack[static_cast<std::size_t>(i)], image, x, y, kTolRank))
                matched = i;
    }
    if (back) {
        card.SetRank(kRankFaceDown);
        return true;
    }
    if (matched < 0) return false;
    ReadSuit(x, y + 21, image, card);
    card.SetRank(matched + 2);
    if (card.m_nSuit == kSuitNone) card.m_nSuit = kSuitClubs;
    return true;
}

void GameReader::ReadSuit(int x, int y, const CExtBitmap& image, Card& card) const {
    if (Match(m_t.m_tmplSuitHeart, image, x, y, kTolSuit)) card.m_nSuit = kSuitHearts;
    else if (Match(m_t.m_tmplSuitDiamond, image, x, y, kTolSuit)) card.m_nSuit = kSuitDiamonds;
    else if (Match(m_t.m_tmplSuitSpade, image, x, y, kTolSuit)) card.m_nSuit = kSuitSpades;
    else if (Match(m_t.m_tmplSuitClub, image, x, y, kTolSuit)) card.m_nSuit = kSuitClubs;
}

int GameReader::ReadAmount(const CExtBitmap& image, int x0, int y) const {
    std::string text;
    bool any = false;
    for (int x = x0; x < x0 + kNumberSpan; ++x) {
        for (int d = 0; d < 10; ++d) {
            const std::size_t i = static_cast<std::size_t>(d);
            if (MatchDigit(m_t.m_tmplDigitsBlack[i], image, x, y) || MatchDigit(m_t.m_tmplDigitsGold[i], image, x, y)) {
                text += static_cast<char>('0' + d);
                x += 4;
                any = true;
                break;
            }
            if (!any && MatchDigit(m_t.m_tmplMinus, image, x, y)) {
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
    for (int x = x0; x < x0 + kNumberSpan; ++x)
        for (int d = 0; d < 10; ++d)
            if (MatchDigit(m_t.m_tmplDigitsYellow[static_cast<std::size_t>(d)], image, x, y)) {
                text += static_cast<char>('0' + d);
                x += 4;
                break;
            }
    return TextValue(text);
}

}  // namespace tavrin
