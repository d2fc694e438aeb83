#include "capture/GameReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#endif

#include "capture/ReadingMap.h"
#include "platform/Desktop.h"
#include "vision/Colour.h"
#include "vision/WindowHelpers.h"

namespace tavrin {

namespace {


using namespace readmap;

// A template of the map, prepared with its key and the set's tolerance.
TemplateMatcher Prepared(const CExtBitmap& tmpl, const TemplateSet& set, int id) {
    return TemplateMatcher(tmpl, At(id).key, set.Tolerance(id));
}

template <std::size_t N>
std::array<TemplateMatcher, N> Font(const std::array<CExtBitmap, N>& font, const TemplateSet& set, int firstId) {
    std::array<TemplateMatcher, N> out;
    for (std::size_t i = 0; i < N; ++i) out[i] = Prepared(font[i], set, firstId + static_cast<int>(i));
    return out;
}

const Place& Only(int id) { return At(id).places.front(); }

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

GameReader::Matchers::Matchers(const BoardTemplates& t, const TemplateSet& set)
    : suitHeart(Prepared(t.m_tmplSuitHeart, set, kSuitHeart)),
      suitDiamond(Prepared(t.m_tmplSuitDiamond, set, kSuitDiamond)),
      suitSpade(Prepared(t.m_tmplSuitSpade, set, kSuitSpade)),
      suitClub(Prepared(t.m_tmplSuitClub, set, kSuitClub)),
      digitsBlack(Font(t.m_tmplDigitsBlack, set, kDigitBlack0)),
      digitsGold(Font(t.m_tmplDigitsGold, set, kDigitGold0)),
      digitsYellow([&] {
          const auto font = Font(t.m_tmplDigitsYellow, set, kDigitYellow0);
          return TemplateChain({font.begin(), font.end()});
      }()),
      minus(Prepared(t.m_tmplMinus, set, kMinus)),
      tableMark(Prepared(t.m_tmplTableMark, set, kTableMark)),
      newShoe(Prepared(t.m_tmplNewShoe, set, kNewShoe)),
      lossWord(Prepared(t.m_tmplLossWord, set, kLossWord)),
      doubleAbsent(Prepared(t.m_tmplDoubleAbsent, set, kDoubleAbsent)),
      sleeveMark(Prepared(t.m_tmplSleeveMark, set, kSleeveMark)),
      hitMark(Prepared(t.m_tmplHitMark, set, kHitMark)),
      standMark(Prepared(t.m_tmplStandMark, set, kStandMark)),
      betMarkA(Prepared(t.m_tmplBetMarkA, set, kBetMarkA)),
      betMarkB(Prepared(t.m_tmplBetMarkB, set, kBetMarkB)),
      chipLabels{Prepared(t.m_tmplChipLabel10, set, kChipLabel10), Prepared(t.m_tmplChipLabel15, set, kChipLabel15),
                 Prepared(t.m_tmplChipLabel20, set, kChipLabel20), Prepared(t.m_tmplChipLabel25, set, kChipLabel25),
                 Prepared(t.m_tmplChipLabel50, set, kChipLabel50)} {
    std::vector<TemplateMatcher> cards;
    auto add = [&](const CExtBitmap& tmpl, int id, int rank) {
        cardRank[cards.size()] = rank;
        cards.push_back(Prepared(tmpl, set, id));
    };
    add(t.m_tmplRankRed[0], kRankRed2, 0);
    add(t.m_tmplRankBlack[0], kRankBlack2, 0);
    add(t.m_tmplCardBack, kCardBack, -1);
    for (std::size_t i = 1; i < 13; ++i) {
        add(t.m_tmplRankRed[i], kRankRed2 + static_cast<int>(i), static_cast<int>(i));
        add(t.m_tmplRankBlack[i], kRankBlack2 + static_cast<int>(i), static_cast<int>(i));
    }
    card = TemplateChain(std::move(cards));
}

GameReader::GameReader(std::shared_ptr<const TemplateSet> templates)
    : m_set(templates ? std::move(templates) : TemplateSet::Embedded()) {}

void GameReader::UseTemplates(std::shared_ptr<const TemplateSet> templates) {
    if (!templates) return;
    m_set = std::move(templates);
    m_t.Load(*m_set);
    m_match = Matchers(m_t, *m_set);
}

bool GameReader::NewShoeShown(const CExtBitmap& image) const {
    return m_match.newShoe.Test(image, Only(kNewShoe).x, Only(kNewShoe).y);
}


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

namespace {

// A fingerprint of the picture's pixels for the repeated-click check: equal pictures give equal
// numbers, and pictures that differ give different ones but by a chance of the order of 2^-64.
// It must cost less than a copy of the capture, so the bytes are taken 8 at a time in eight
// lanes (one 64-byte stripe): each lane keeps the sum of its words and a second sum that adds
// the running sum exclusive-ored with the word, which makes a word's place count and keeps
// changes from cancelling out; every 4 KiB the sixteen sums are mixed into the result by
// multiplication. With SSE2 the lanes are added two at a time, with AVX2 four; the result is
// the same either way.
constexpr std::size_t kHashBlock = 4096, kHashStripe = 64, kHashLanes = 8;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h = (h ^ v) * 0x9e3779b97f4a7c15ull;
    return h ^ (h >> 32);
}

// The sums of one block: sums[0..7] the words' sums, sums[8..15] the mixed running sums. Every
// form below gives the same sums.
#if !defined(__SSE2__)
void BlockSumsPlain(const std::uint8_t* p, std::uint64_t (&sums)[2 * kHashLanes]) {
    std::uint64_t a[kHashLanes] = {}, b[kHashLanes] = {};
    for (std::size_t s = 0; s < kHashBlock; s += kHashStripe)
        for (std::size_t l = 0; l < kHashLanes; ++l) {
            std::uint64_t v;
            std::memcpy(&v, p + s + 8 * l, 8);
            a[l] += v;
            b[l] += a[l] ^ v;
        }
    for (std::size_t l = 0; l < kHashLanes; ++l) {
        sums[l] = a[l];
        sums[kHashLanes + l] = b[l];
    }
}
#endif

#if defined(__SSE2__)
void BlockSumsSse2(const std::uint8_t* p, std::uint64_t (&sums)[2 * kHashLanes]) {
    // Named registers rather than arrays, so that they stay in registers.
    __m128i a0 = _mm_setzero_si128(), a1 = a0, a2 = a0, a3 = a0, b0 = a0, b1 = a0, b2 = a0, b3 = a0;
    const auto add = [](__m128i& a, __m128i& b, const std::uint8_t* q) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        a = _mm_add_epi64(a, v);
        b = _mm_add_epi64(b, _mm_xor_si128(a, v));
    };
    for (std::size_t s = 0; s < kHashBlock; s += kHashStripe) {
        add(a0, b0, p + s);
        add(a1, b1, p + s + 16);
        add(a2, b2, p + s + 32);
        add(a3, b3, p + s + 48);
    }
    const __m128i all[8] = {a0, a1, a2, a3, b0, b1, b2, b3};
    for (int k = 0; k < 8; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(&sums[2 * k]), all[k]);
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TAVRIN_HASH_AVX2 1
// Four lanes a register where the processor has AVX2 (asked at run time: the build targets any
// x86-64).
__attribute__((target("avx2"))) void BlockSumsAvx2(const std::uint8_t* p, std::uint64_t (&sums)[2 * kHashLanes]) {
    __m256i a0 = _mm256_setzero_si256(), a1 = a0, b0 = a0, b1 = a0;
    for (std::size_t s = 0; s < kHashBlock; s += kHashStripe) {
        const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + s));
        const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + s + 32));
        a0 = _mm256_add_epi64(a0, v0);
        a1 = _mm256_add_epi64(a1, v1);
        b0 = _mm256_add_epi64(b0, _mm256_xor_si256(a0, v0));
        b1 = _mm256_add_epi64(b1, _mm256_xor_si256(a1, v1));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(&sums[0]), a0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(&sums[4]), a1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(&sums[8]), b0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(&sums[12]), b1);
}
#endif

using BlockSumsFn = void (*)(const std::uint8_t*, std::uint64_t (&)[2 * kHashLanes]);

BlockSumsFn BlockSums() {
#if defined(TAVRIN_HASH_AVX2)
    if (__builtin_cpu_supports("avx2")) return BlockSumsAvx2;
#endif
#if defined(__SSE2__)
    return BlockSumsSse2;
#else
    return BlockSumsPlain;
#endif
}

std::uint64_t PictureHash(const CExtBitmap& image) {
    const std::uint8_t* p = image.Bits();
    if (p == nullptr) return 0;
    const std::size_t n = static_cast<std::size_t>(image.m_nWidth) * image.m_nHeight * 4;
    std::uint64_t h = Mix(0x6a09e667f3bcc909ull, n);
    static const BlockSumsFn blockSums = BlockSums();
    std::size_t i = 0;
    for (; i + kHashBlock <= n; i += kHashBlock) {
        std::uint64_t sums[2 * kHashLanes];
        blockSums(p + i, sums);
        for (const std::uint64_t v : sums) h = Mix(h, v);
    }
    for (; i < n; ++i) h = Mix(h, p[i]);
    return h;
}

}  // namespace

void GameReader::ReadCapture(CTavrinBoard& board, const CExtBitmap& image, int nColorDepth) {
    board.m_nReadSeq += 1;
    // The repeated-click check compares the fingerprints of reads that click. A read of a step
    // that plays no moves never clicks, and hashing costs as much as a copy of the capture: it
    // gets a number of its own instead, which no other read has, so it never counts as the same
    // picture.
    board.m_nReadHash = board.m_bPlayMoves ? PictureHash(image) : Mix(0x243f6a8885a308d3ull, board.m_nReadSeq);
    board.m_nBetUnits = 0;
    board.m_nColorDepth = nColorDepth;
    if (nColorDepth == 8) {
        m_readLog.Report("no table read: the display shows 256 colours");
        LoseGame(board, kStatus256Colours);
        return;
    }
    if (board.PlayAction(image)) {
        board.m_bOnTable = false;
        board.ClearMoves();
        return;
    }
    if (!m_match.tableMark.Test(image, Only(kTableMark).x, Only(kTableMark).y)) {
        m_readLog.Report("no table read: the table mark (template " + std::to_string(kTableMark) +
                         ") does not match at (" + std::to_string(Only(kTableMark).x) + ", " +
                         std::to_string(Only(kTableMark).y) + ") of the game area");
        board.m_strStatus = kStatusWaiting;
        board.m_nOffTableCount += 1;
        board.m_bOnTable = false;
        if (board.m_nOffTableCount > 10) board.m_hGameWnd = kNoWindow;
        return;
    }
    if (m_readLog.Active()) {
        LogInfo(LogCategory::Capture, "the table is read again");
        m_readLog.Clear();
    }
    board.m_strStatus = (board.m_bAutoPlay && !board.m_bRoundOver) ? kStatusPlaying : kStatusMonitoring;
    board.m_bOnTable = true;
    board.m_bShowTable = true;

    // New shoe, or the finished round's result (tallied once between two betting phases).
    if (NewShoeShown(image)) {
        board.ResetShoe();
    } else if (!board.m_bResultCounted && !board.m_bBetting) {
        int a = ReadAmount(image, kResultField.scanX, kResultField.y);
        if (a != 0) board.m_bResultCounted = true;
        const Place& loss = Only(kLossWord);
        for (int x = loss.x; x <= loss.xTo; ++x)
            if (m_match.lossWord.Test(image, x, loss.y)) a = -a;
        board.m_nTotalWon += a;
        if (a > board.m_nBestWin) board.m_nBestWin = a;
    }

    board.m_bActionShown = false;
    board.m_bHitShown = false;
    board.m_bStandShown = false;
    board.m_bBetting = false;
    board.m_bDoubleOffered = 1;
    board.m_nBetAmount = ReadNumber(image, kBetField.scanX, kBetField.y);
    if (m_match.doubleAbsent.Test(image, Only(kDoubleAbsent).x, Only(kDoubleAbsent).y)) board.m_bDoubleOffered = 0;

    board.m_handPlayer.RemoveAll();
    board.m_handDealer.RemoveAll();
    board.m_cardsOnTable.RemoveAll();
    for (int which = 0; which < 4; ++which) {  // 0 dealer, 1 user, 2 left seat, 3 right seat
        const CardRow& row = kCardRows[which];
        int k = 0;
        for (int x = row.scanFrom; x < row.scanTo; ++x) {
            Card card;
            if (ReadCard(x, row.glyphY, image, card)) {
                switch (which) {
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
                x += kCardSkip;
            }
        }
    }

    board.m_cardSleeve.SetRank(0);
    if (m_match.sleeveMark.Test(image, Only(kSleeveMark).x, Only(kSleeveMark).y))
        ReadCard(kSleeveGlyphX, kSleeveGlyphY, image, board.m_cardSleeve);

    board.m_bHitShown = m_match.hitMark.Test(image, Only(kHitMark).x, Only(kHitMark).y);
    board.m_bStandShown = m_match.standMark.Test(image, Only(kStandMark).x, Only(kStandMark).y);
    board.m_bBetting = m_match.betMarkA.Test(image, Only(kBetMarkA).x, Only(kBetMarkA).y) ||
                       m_match.betMarkB.Test(image, Only(kBetMarkB).x, Only(kBetMarkB).y);
    board.m_bActionShown = board.m_bBetting || board.m_bHitShown || board.m_bStandShown;
    if (board.m_bBetting) board.m_bResultCounted = false;

    board.m_nChipIndex = 1;
    // Labels 10, 15, 20, 25, 50 in that order (m_match.chipLabels), where each is shown.
    for (std::size_t i = 0; i < m_match.chipLabels.size(); ++i)
        if (m_match.chipLabels[i].Test(image, Only(kChipLabels[i]).x, Only(kChipLabels[i]).y)) {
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
    ReadSuit(x, y + kPipDY, image, card);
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
    for (int x = x0; x < x0 + kResultField.span; ++x) {
        for (std::size_t d = 0; d < 10; ++d) {
            if (m_match.digitsBlack[d].Test(image, x, y) || m_match.digitsGold[d].Test(image, x, y)) {
                text += static_cast<char>('0' + d);
                x += kDigitSkip;
                any = true;
                break;
            }
            if (!any && m_match.minus.Test(image, x, y)) {
                text.insert(text.begin(), '-');
                x += kMinusSkip;
                any = true;
                break;
            }
        }
    }
    return TextValue(text);
}

int GameReader::ReadNumber(const CExtBitmap& image, int x0, int y) const {
    std::string text;
    for (int x = x0; x < x0 + kBetField.span; ++x) {
        const int d = m_match.digitsYellow.FirstMatch(image, x, y);
        if (d >= 0) {
            text += static_cast<char>('0' + d);
            x += kDigitSkip;
        }
    }
    return TextValue(text);
}

}  // namespace tavrin
