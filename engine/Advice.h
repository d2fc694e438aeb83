#pragma once
// The advice in words: the move letter together with the reason a player can learn from, e.g.
//   "Hit — hard 12 against 3"
//   "Double — soft 17 against 5"
//   "Stand — hard 16 against 10, true count +4 > index -1 (deviation)"
//   "Stand — soft 18 against 4 (no double after two cards)"
//   "Use the sleeve card — makes 20"
//   "Decline insurance — true count +1 < 3"
//   "Bet 20 — true count +3: 2 units of 10"
// With the Advice setting on a computed mode the move's words name the source and every play's
// exact value, best first:
//   "Hit — hard 16 against 10 (exact for this shoe): Hit -53.5 % · Stand -54.1 %"
// The letter is always the one the play step acts on (for kHand exactly GetAdvice), because the
// text is derived from the same chart and table lookup; the panel, the status tooltip, the
// collapsed line and `tavrin-advise --explain` all show this text.
//
// Threads: reads the board's table, options and count, so the caller holds board.m_lock.

#include <string>

#include "engine/Board.h"

namespace tavrin {

// Which question is answered.
enum class AdviceQuestion {
    // The move for m_handPlayer against the dealer's up-card: letter == GetAdvice(). Reads no
    // button or sleeve field. What tavrin-advise answers.
    kHand,
    // What the play step plans for the table as last read: nothing unless m_bActionShown; the bet
    // in the betting phase; else nothing for fewer than two cards, the Up Your Sleeve card when
    // m_bUseWild is on and it makes 19 to 21, otherwise the move of kHand, with a D the table
    // does not offer (m_bDoubleOffered clear) replaced by GetNoDoubleLetter.
    kTable,
    // The insurance question: buy when Buy Insurance is on or the true count is 3 or more.
    kInsurance,
};

// Advice letters beyond the move letters H, S, D and P.
inline constexpr char kAdviceNone = '\0';        // nothing to advise; text is empty
inline constexpr char kAdviceUseSleeve = 'U';    // use the Up Your Sleeve card
inline constexpr char kAdviceBet = 'B';          // place the bet the text names, then deal
inline constexpr char kAdviceBuyInsurance = 'Y';
inline constexpr char kAdviceDeclineInsurance = 'N';

struct Advice {
    char letter = kAdviceNone;
    // "<Move> — <reason>", UTF-8 (an em dash between the two, "≤" in count reasons); empty with
    // kAdviceNone.
    std::string text;
};

// The advice for `question` on the board as it is now. Never fails: a situation without advice
// gives kAdviceNone. Caller holds board.m_lock.
Advice ExplainAdvice(const CTavrinBoard& board, AdviceQuestion question);

// The move's name as the text starts it: "Hit", "Stand", "Double", "Split", "Use the sleeve card",
// "Buy insurance", "Decline insurance", "Bet"; "" for any other letter.
const char* AdviceMoveName(char letter);

}  // namespace tavrin
