#pragma once
// What one read of the game showed, as the recorder needs it: a copy taken under the board lock
// right after the read, so that the recorder never touches the board itself.

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin::history {

struct SeenCard {
    int rank = 0;  // 2..14, 101 face down, 0 none
    int suit = 0;  // 1 diamonds, 2 hearts, 3 spades, 4 clubs, 0 not read
    bool operator==(const SeenCard&) const = default;
};

struct TableView {
    std::int64_t timeMs = 0;
    bool onTable = false;        // the read recognised the table screen
    bool betting = false;
    bool hitShown = false;
    bool standShown = false;
    bool doubleOffered = false;
    int betAmount = 0;
    std::vector<SeenCard> player;
    std::vector<SeenCard> dealer;
    SeenCard sleeve;             // rank 0: no Up Your Sleeve card held
    int trueCount = 0;
    int totalWon = 0;            // the board's running tally after this read (rounds + games)
    int games = 0;               // end-of-game results tallied so far
    char advice = '\0';          // the table advice letter (H S D P U), '\0' for none
    std::string adviceText;      // the advice in words
    // A prompt read (not on the table): whether the program clicked its answer, and the
    // insurance advice it would have followed ('Y' or 'N').
    bool promptClicked = false;
    char insuranceAdvice = '\0';

    // The user has a decision to make: two or more cards and the hit or stand button up.
    bool PlayersTurn() const { return onTable && !betting && (hitShown || standShown) && player.size() >= 2; }
};

// "10H", "AS", "??" (face down), "K" (suit not read).
std::string CardText(const SeenCard& card);
// Cards separated by blanks.
std::string CardsText(const std::vector<SeenCard>& cards);
// The best total of the cards: aces 11 while that stays at 21 or below.
int HandTotal(const std::vector<SeenCard>& cards);

}  // namespace tavrin::history
