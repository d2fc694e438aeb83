#pragma once
// The parsing behind tavrin-advise: one advice question per line, or per command line, set on a
// board so that the engine's own GetAdvice answers it.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Advice.h"
#include "engine/BetPlan.h"
#include "engine/Board.h"
#include "engine/Card.h"

namespace tavrin::advise {

// One question: the two options, the count fields, the dealer's first card and the user's hand;
// from the command line also the table's sleeve card and double button, or the bet or insurance
// question instead of the move.
struct AdviseQuery {
    bool bCardCount = false;
    bool bSplitAAOnly = false;
    int nRunningCount = 0;
    int nCardsLeft = 312;
    bool bHasDealer = false;
    Card dealer;
    std::vector<Card> hand;

    enum class Question { kMove, kBet, kInsurance } question = Question::kMove;
    bool bHasSleeve = false;   // an Up Your Sleeve card is held (and used when it makes 19-21)
    Card sleeve;
    bool bNoDouble = false;    // the table offers no double
    bool bBuyInsurance = false;
    int nBaseBet = 0;          // count mode's base bet index (0 for 5 ... 5 for 50)
    int nBetValue = 0;         // Bet Value index (0 Current, 1..6 for 5..50)
};

// A card: 2..10, J, Q, K, A, or X for a face-down card (letters in either case). False for
// anything else; `card` is left unchanged then.
bool ParseCard(std::string_view text, Card& card);

// Cards separated by commas, or "-" for none. False on an empty element or a bad card.
bool ParseHand(std::string_view text, std::vector<Card>& hand, std::string& error);

// A decimal int with an optional sign, nothing else, within the range of int.
bool ParseInt(std::string_view text, int& value);

// "COUNT SPLITAA RUNNING CARDSLEFT DEALER HAND", fields separated by blanks (spaces or tabs), a
// trailing carriage return ignored. COUNT and SPLITAA are 0 or 1; DEALER is a card or "-"; HAND as
// ParseHand. On failure returns false with a one-line reason in `error`.
bool ParseAdviseLine(std::string_view line, AdviseQuery& query, std::string& error);

// Puts the question on the board: options, count (round count 0), dealer card, hand.
void ApplyQuery(CTavrinBoard& board, const AdviseQuery& query);

// The board's advice for the question, in words (ExplainAdvice). A move question without table
// fields asks exactly GetAdvice; one with --sleeve or --no-double asks what the play step does.
Advice Advise(CTavrinBoard& board, const AdviseQuery& query);

// "hit", "stand", "double down", "split", "use the sleeve card", "buy insurance", "decline
// insurance", "bet"; "?" for any other letter.
const char* MoveName(char letter);

// What the command line asks for.
enum class ArgsResult { kQuery, kHelp, kError };

// --dealer CARD|- and --hand CARDS|- (both required for a move), --count, --running N,
// --cards-left N, --split-aa-only, --sleeve CARD, --no-double, --insurance [--buy-insurance],
// --bet [--base-bet AMOUNT] [--bet-value AMOUNT|current], --help; "--name value" or
// "--name=value". kError sets `error`. (--explain and --version are taken by main first.)
ArgsResult ParseAdviseArgs(const std::vector<std::string_view>& args, AdviseQuery& query,
                           std::string& error);

// The --help text: usage, the line format and the card notation.
const char* HelpText();

// Answers every line of `in`, one letter per line on `out` (with `explain`, the advice in words),
// in order; a malformed line (or one longer than 4096 characters) prints "?" and a reason with its
// line number on `err`. Returns 1 when any line was malformed, 2 when the input could not be read
// (the answers so far are printed), else 0.
int RunLines(std::istream& in, std::ostream& out, std::ostream& err, bool explain = false);

}  // namespace tavrin::advise
