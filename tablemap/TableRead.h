#pragma once
// Reading a table: a function of one picture (a window capture) and a map. It touches neither
// the desktop nor the board; whoever called it decides what to do with the read.
//
// The read locates the table by its anchors (one found exactly once gives the table's origin; an
// anchor found twice is refused and the next one tried), then searches each card region for
// index corners (rank pictures, each paired with the suit picture near the map's suit offset),
// whole-card pictures and card backs, in any number, spaced, fanned or overlapping; reads the
// number fields with the character pictures of their fonts (a character drawn a little unlike
// every picture, as text at another fraction of a pixel is, takes the clearly closest one); tells each button enabled, disabled
// or absent; and lists the flags whose picture shows.
//
// A read is doubtful (with the reason) when a shown total disagrees with the cards read, or when
// a card region holds a suit with no rank beside it or a rank with no suit (a card none of the
// map's pictures names). The balance check needs the previous read: BalanceChecker.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Card.h"
#include "tablemap/TableMap.h"
#include "vision/ExtBitmap.h"
#include "vision/TemplateMatcher.h"

namespace tavrin::tablemap {

enum class ButtonState { Absent, Enabled, Disabled };
const char* ButtonStateName(ButtonState state);  // "absent", "enabled", "disabled"

// A card as read, with where its corner (or whole picture) was found, in window coordinates.
struct SeenCard {
    Card card;
    int x = 0, y = 0;
};

struct HandRead {
    std::vector<SeenCard> cards;
    std::optional<int> total;         // as the table prints it, when it does
    std::optional<long long> bet;     // cents
};

struct TableRead {
    std::string table;                // the map's name
    bool found = false;               // the table was located
    int originX = 0, originY = 0;     // the table's top-left in the window
    std::vector<SeenCard> dealer;
    std::optional<int> dealerTotal;   // as printed
    std::vector<HandRead> hands;      // left to right (or top to bottom when stacked)
    std::map<std::string, std::vector<SeenCard>> others;  // other seats' regions
    std::optional<long long> balance, bet, win;          // cents
    std::map<std::string, ButtonState> buttons;          // every button of the map
    std::vector<std::string> flags;                      // the flags shown, in map order
    std::optional<std::string> doubtful;                 // why the read cannot be trusted
};

// A found picture: which and where (window coordinates, top-left).
struct Found {
    const MapPicture* picture = nullptr;
    int x = 0, y = 0;
    int pixels = 0;       // compared pixels: a larger picture wins an overlap
    double score = 0;     // mean squared distance over them: the closer wins a tie
};

// A map prepared for reading: every picture turned into a matcher once (with its tolerance at
// each place it is used). Immutable after construction; share it between reads and threads.
class TableReader {
public:
    explicit TableReader(std::shared_ptr<const TableMap> map);

    TableRead Read(const CExtBitmap& window) const;

    // The pieces of a read, for the studio: every corner or whole card found in a card region,
    // every character of a number field, in window coordinates of a located table.
    std::vector<Found> FindCards(const CExtBitmap& window, int ox, int oy, const CardRegion& region) const;
    std::vector<Found> FindChars(const CExtBitmap& window, int ox, int oy, const NumberField& field) const;
    // Locates the table: true with the origin, else false with the reason.
    bool Locate(const CExtBitmap& window, int& ox, int& oy, std::string& why) const;

    const TableMap& Map() const { return *m_map; }

private:
    struct Prepared;
    std::shared_ptr<const TableMap> m_map;
    std::shared_ptr<const Prepared> m_prep;
};

// The whole read in one call: a reader made for this map and thrown away (a caller that reads
// often keeps a TableReader, which prepares the pictures once).
TableRead ReadTable(const CExtBitmap& window, std::shared_ptr<const TableMap> map);
TableRead ReadTable(const CExtBitmap& window, const TableMap& map);

// The read as JSON: table, dealer, hands (cards, total, bet), balance, bet, buttons, flags,
// doubtful; amounts in currency units, cards as "Ah", "10s", "X" (face down), "7?" (no suit).
std::string TableReadToJson(const TableRead& read);
std::string CardName(const Card& card);

// Blackjack totals of cards (face-down cards left out): the hard total and, with an ace that can
// count 11 without busting, the soft one.
struct Totals {
    int hard = 0;
    std::optional<int> soft;
};
Totals TotalOf(const std::vector<SeenCard>& cards);

// Checks that the balance moves only by bets placed or a hand's result. The caller keeps one per
// table and hands it every read in order; Check returns the reason when the balance moved by
// anything else (a misread digit, say), and nothing otherwise or when it cannot tell.
//
// Tables differ in when they take the stake off the balance, so a move d from one read to the
// next passes when d = -(stake added) (a bet placed, a double, a split), or
// d = sum over hands of m_i * bet_i, plus optionally the stake returned, with every m_i one of a
// hand's possible results: lose (-1), surrender (-0.5), push (0), win (1), blackjack (1.5 or 1.2),
// each also counted with the stake given back (m + 1), or the shown win.
class BalanceChecker {
public:
    std::optional<std::string> Check(const TableRead& read);
    void Reset() { m_previous.reset(); }

private:
    struct Last {
        long long balance = 0;
        std::vector<long long> bets;  // per hand, cents
        long long stake = 0;
    };
    std::optional<Last> m_previous;
};

}  // namespace tavrin::tablemap
