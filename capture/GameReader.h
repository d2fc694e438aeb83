#pragma once
// The game-screen reader: turns one capture of the 510 x 500 game area into the table fields of
// the board (cards, buttons, chip, bet, round result, new-shoe message) by template tests at the
// game's fixed places (capture/ReadingMap.h), and updates the card count.
//
// Install it with CTavrinBoard::SetReader; it must outlive the board. The screen copy itself
// belongs to the capture layer, which hands it in with SetCapture (vision cannot link it); with
// none set every capture fails and the read ends as "not on the table". Tools and tests that
// already hold a capture call ReadCapture.

#include <array>
#include <functional>
#include <memory>

#include "engine/Board.h"
#include "log/Log.h"
#include "capture/BoardTemplates.h"
#include "vision/ExtBitmap.h"
#include "vision/TemplateMatcher.h"

namespace tavrin {

class GameReader : public IBoardReader {
public:
    // Copies a screen rectangle into the image and reports the display's colour depth.
    using CaptureFn = std::function<bool(IDesktop& desktop, const Rect& rcScreen, CExtBitmap& image,
                                         int& nColorDepth)>;

    // Reads with the embedded templates, or with `templates` (a pack on top of them).
    explicit GameReader(std::shared_ptr<const TemplateSet> templates = TemplateSet::Embedded());
    void SetCapture(CaptureFn capture) { m_capture = std::move(capture); }
    // Reads with `templates` from now on (a pack loaded at start). Not while a read runs.
    void UseTemplates(std::shared_ptr<const TemplateSet> templates);

    // The whole read: the mouse-button guard, the capture, then ReadCapture. Always true; what
    // was seen is in the board's fields (m_bOnTable says whether the table was read).
    bool ReadGame(CTavrinBoard& board, const Rect& rcGame) override;

    // The read of a capture already taken (from the colour-depth check on): prompts first, then
    // the table test, the message line, buttons, bet, cards, sleeve, chip and the count.
    void ReadCapture(CTavrinBoard& board, const CExtBitmap& image, int nColorDepth);

    // One card whose rank glyph's top-left is at (x, y): rank 0 and false when nothing matches.
    bool ReadCard(int x, int y, const CExtBitmap& image, Card& card) const;
    // The suit pip at (x, y); the card's suit is left alone when none matches.
    void ReadSuit(int x, int y, const CExtBitmap& image, Card& card) const;
    // A signed amount in the black or gold digits, read from x0 over a number field's span at row y.
    int ReadAmount(const CExtBitmap& image, int x0, int y) const;
    // An unsigned number in the yellow digits, read from x0 over a number field's span at row y.
    int ReadNumber(const CExtBitmap& image, int x0, int y) const;

    const BoardTemplates& Templates() const { return m_t; }
    const TemplateSet& Set() const { return *m_set; }
    // Whether the new-shoe message shows (the test the read makes on the table).
    bool NewShoeShown(const CExtBitmap& image) const;

private:
    // Every template the read tests, prepared once with the key and tolerance it is tested with
    // (see TemplateMatcher); built from m_t when the reader is made and never changed after.
    struct Matchers {
        Matchers(const BoardTemplates& t, const TemplateSet& set);

        // The card tests in the order ReadCard tries them: red 2, black 2, the card back, then
        // red and black of 3, 4, ..., K, A. cardRank gives each one's glyph index (0 for the 2,
        // 12 for the ace), -1 for the back.
        TemplateChain card;
        std::array<int, 27> cardRank{};
        TemplateMatcher suitHeart, suitDiamond, suitSpade, suitClub;
        std::array<TemplateMatcher, 10> digitsBlack, digitsGold;
        TemplateChain digitsYellow;  // 0 to 9
        TemplateMatcher minus;
        TemplateMatcher tableMark, newShoe, lossWord, doubleAbsent, sleeveMark;
        TemplateMatcher hitMark, standMark, betMarkA, betMarkB;
        std::array<TemplateMatcher, 5> chipLabels;  // 10, 15, 20, 25, 50
    };

    std::shared_ptr<const TemplateSet> m_set;
    BoardTemplates m_t{*m_set};
    Matchers m_match{m_t, *m_set};
    CaptureFn m_capture;
    // Why no table was read, once per change; reads run under the board lock.
    LogOnChange m_readLog{LogLevel::Info, LogCategory::Capture};
};

}  // namespace tavrin
