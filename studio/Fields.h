#pragma once
// What the table shows, as tavrin-read prints it and as a studio frame's labels state it: the
// JSON object with onTable, dealer, player, left, right, sleeve, betting, hit, stand,
// doubleOffered, betAmount, chipIndex, totalWon and newShoe. In labels every key is optional (a
// key left out is not labelled); labels may also name the `screen` ("table", "seat", "ok",
// "ok-lower", "shuffle", "insurance", "badge") and the `badgeAmount`, which teach the prompt and
// badge templates, and `lossWord`: whether a lost round's amount follows the loss word (true) or
// a minus (false).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/GameReader.h"
#include "engine/Card.h"

namespace tavrin::studio {

struct TableFields {
    std::optional<bool> onTable;
    std::optional<std::vector<Card>> dealer, player, left, right;
    std::optional<std::optional<Card>> sleeve;  // labelled: a card, or none
    std::optional<bool> betting, hit, stand, doubleOffered;
    std::optional<int> betAmount, chipIndex, totalWon;
    std::optional<bool> newShoe;
    // Labels only.
    std::optional<std::string> screen;
    std::optional<int> badgeAmount;
    std::optional<bool> lossWord;
};

// Parses labels. False with a one-line `error` (without the file name) for text that does not
// parse, a key of the wrong type, an unknown key or an unknown card name.
bool ParseLabels(std::string_view json, TableFields& out, std::string& error);

// The read fields as tavrin-read prints them (the table keys only, all of them).
std::string FieldsToJson(const TableFields& fields);

// Reads a 510 x 500 game-area capture on a freshly built board with `reader`: every table key set.
TableFields ReadFields(GameReader& reader, const CExtBitmap& image);

// One table key that the label states and the read disagrees with.
struct WrongField {
    std::string key;
    std::string read;      // JSON of the read value
    std::string labelled;  // JSON of the labelled value
};

// Compares the labelled keys of `labels` with `read`; `labelled` gets how many table keys were
// labelled (screen and badgeAmount are not compared: the reader does not report them).
std::vector<WrongField> Compare(const TableFields& read, const TableFields& labels, int& labelled);

}  // namespace tavrin::studio
