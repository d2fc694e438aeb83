#include "studio/Pictures.h"

#include <algorithm>
#include <map>

#include "capture/ReadingMap.h"

// Names: which a part takes, and the labels they give each frame.

namespace tavrin::studio {

using namespace readmap;

std::vector<std::string> NamesFor(Part part, const std::string& field) {
    switch (part) {
        case Part::Rank: return {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "X", "nothing"};
        case Part::Suit: return {"d", "h", "s", "c", "nothing"};
        case Part::Digit:
            if (field == "chipIndex") return {"1", "2", "3", "4", "5", "6", "nothing"};
            if (field == "totalWon") return {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "minus", "nothing"};
            return {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "nothing"};
        case Part::Sign: return {"minus", "loss-word", "nothing"};
        case Part::Shown: return {"shown", "not-shown"};
    }
    return {};
}

bool IsValidName(Part part, const std::string& field, const std::string& name) {
    // A picture of several digits (they never showed apart in the frames) is named with them all.
    if (part == Part::Digit && field != "chipIndex" && name.size() > 1 && name.size() <= 4 &&
        std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return true;
    const std::vector<std::string> names = NamesFor(part, field);
    return std::find(names.begin(), names.end(), name) != names.end();
}

namespace {

std::string NameError(const Picture& p, const std::string& name) {
    std::string list;
    for (const std::string& n : NamesFor(p.part, p.Field())) list += (list.empty() ? "" : ", ") + n;
    return "picture " + std::to_string(p.id) + " (" + p.file + "): '" + name + "' is not a name for a " +
           PartName(p.part) + (p.part == Part::Digit ? " of " + p.Field() : std::string()) + " (" + list + ")";
}

}  // namespace

bool SetName(PictureSet& set, int id, const std::optional<std::string>& name, std::string& error) {
    Picture* p = set.Find(id);
    if (p == nullptr) {
        error = "no picture " + std::to_string(id);
        return false;
    }
    if (name && !IsValidName(p->part, p->Field(), *name)) {
        error = NameError(*p, *name);
        return false;
    }
    p->name = name;
    return true;
}

namespace {

// The names seen in one frame, by field, part and index; nullopt for an unnamed picture.
struct FrameNames {
    std::map<std::string, std::map<int, std::optional<std::string>>> ranks, suits, digits, signs, shown;
    std::map<std::string, std::map<int, int>> pictureOf;  // "field part" -> index -> picture id
};

int Rank(const std::string& n) {
    static const char* const kNames[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    for (int i = 0; i < 13; ++i)
        if (n == kNames[i]) return i + 2;
    return 0;
}

int Suit(const std::string& n) {
    const std::size_t at = std::string("dhsc").find(n);
    return n.size() == 1 && at != std::string::npos ? static_cast<int>(at) + 1 : 0;
}

// Builds the frame's labels from the names; contradictions go to `errors` prefixed with `who`.
TableFields LabelsOf(const FrameNames& n, const std::string& who, std::vector<std::string>& errors) {
    TableFields l;
    auto pic = [&](const std::string& field, Part part, int index) {
        const auto f = n.pictureOf.find(field + " " + PartName(part));
        if (f == n.pictureOf.end()) return std::string("?");
        const auto i = f->second.find(index);
        return i == f->second.end() ? std::string("?") : "picture " + std::to_string(i->second);
    };
    auto contradiction = [&](const std::string& text) { errors.push_back(who + ": " + text); };

    auto cardAt = [&](const std::string& field, int k, std::optional<Card>& card, bool& known, bool& empty) {
        known = false;
        empty = false;
        const auto& ranks = n.ranks.at(field);
        const auto& suits = n.suits.at(field);
        const auto r = ranks.find(k);
        if (r == ranks.end() || !r->second) return;
        const auto s = suits.find(k);
        const std::optional<std::string> suit = s == suits.end() ? std::nullopt : s->second;
        if (*r->second == "nothing") {
            if (suit && *suit != "nothing") {
                contradiction(field + " " + std::to_string(k) + ": the rank's " + pic(field, Part::Rank, k) +
                              " is named nothing, the suit's " + pic(field, Part::Suit, k) + " " + *suit);
                return;
            }
            known = empty = true;
            return;
        }
        if (*r->second == "X") {
            card = Card(kRankFaceDown, kSuitNone);
            known = true;
            return;
        }
        if (!suit) return;
        if (*suit == "nothing") {
            contradiction(field + " " + std::to_string(k) + ": the rank's " + pic(field, Part::Rank, k) + " is named " +
                          *r->second + ", the suit's " + pic(field, Part::Suit, k) + " nothing");
            return;
        }
        card = Card(Rank(*r->second), Suit(*suit));
        known = true;
    };

    const std::size_t before = errors.size();
    for (const CardRow& row : kCardRows) {
        if (!n.ranks.count(row.name)) continue;
        std::vector<Card> cards;
        bool complete = true, ended = false;
        for (int k = 0; k < row.maxCards; ++k) {
            std::optional<Card> c;
            bool known = false, empty = false;
            cardAt(row.name, k, c, known, empty);
            if (!known) {
                complete = false;
                continue;
            }
            if (empty) {
                ended = true;
                continue;
            }
            if (ended) {
                contradiction(std::string(row.name) + " " + std::to_string(k) + ": " + pic(row.name, Part::Rank, k) +
                              " is a card after an empty place");
                complete = false;
                continue;
            }
            cards.push_back(*c);
        }
        if (!complete) continue;
        if (std::string(row.name) == "dealer") l.dealer = cards;
        if (std::string(row.name) == "player") l.player = cards;
        if (std::string(row.name) == "left") l.left = cards;
        if (std::string(row.name) == "right") l.right = cards;
    }
    if (n.ranks.count("sleeve")) {
        std::optional<Card> c;
        bool known = false, empty = false;
        cardAt("sleeve", 0, c, known, empty);
        if (known && !empty && c->m_nRank == kRankFaceDown)
            contradiction("sleeve: " + pic("sleeve", Part::Rank, 0) + " is named X, the sleeve card shows its face");
        else if (known)
            l.sleeve = empty ? std::optional<Card>{} : c;
    }

    // Yes/no signs.
    auto yesNo = [&](const char* field, std::optional<bool>& out) {
        const auto f = n.shown.find(field);
        if (f == n.shown.end()) return;
        std::optional<bool> value;
        for (const auto& [index, name] : f->second) {
            if (!name) return;
            const bool v = *name == "shown";
            if (value && *value != v) {
                contradiction(std::string(field) + ": " + pic(field, Part::Shown, 0) + " and " + pic(field, Part::Shown, index) +
                              " disagree");
                return;
            }
            value = v;
        }
        out = value;
    };
    yesNo("onTable", l.onTable);
    yesNo("hit", l.hit);
    yesNo("stand", l.stand);
    yesNo("doubleOffered", l.doubleOffered);
    yesNo("betting", l.betting);
    yesNo("newShoe", l.newShoe);

    // Numbers, from the leftmost place (the highest index) to the units.
    auto number = [&](const char* field, std::optional<int>& out, bool& minus) {
        minus = false;
        const auto f = n.digits.find(field);
        if (f == n.digits.end()) return;
        int value = 0, digits = 0;
        bool ended = false;
        for (auto it = f->second.rbegin(); it != f->second.rend(); ++it) {
            if (!it->second) return;
            const std::string& name = *it->second;
            if (name == "nothing") {
                ended = true;
                continue;
            }
            if (ended) {
                contradiction(std::string(field) + ": " + pic(field, Part::Digit, it->first) + " is a digit after an empty place");
                return;
            }
            if (name == "minus") {
                if (digits > 0 || minus) {
                    contradiction(std::string(field) + ": " + pic(field, Part::Digit, it->first) + " is a minus after the first place");
                    return;
                }
                minus = true;
                continue;
            }
            for (char ch : name) value = value * 10 + (ch - '0');
            ++digits;
            if (value > 1000000) {
                contradiction(std::string(field) + ": more digits than any amount has");
                return;
            }
        }
        if (minus && digits == 0) {
            contradiction(std::string(field) + ": a minus without digits");
            return;
        }
        out = value;
    };
    bool betMinus = false;
    number("betAmount", l.betAmount, betMinus);
    bool resultMinus = false;
    std::optional<int> won;
    number("totalWon", won, resultMinus);
    if (const auto s = n.signs.find("totalWon"); s != n.signs.end() && won) {
        const auto sign = s->second.find(0);
        if (sign != s->second.end() && sign->second) {
            const std::string& name = *sign->second;
            if (name == "loss-word") {
                l.lossWord = true;
                if (*won == 0 && !l.newShoe.value_or(false))
                    contradiction("totalWon: " + pic("totalWon", Part::Sign, 0) + " is the loss word, but no amount shows");
            } else if (name == "minus") {
                resultMinus = true;
            }
            if (!l.lossWord && resultMinus) l.lossWord = false;
            if (l.newShoe.value_or(false)) won = 0;
            l.totalWon = (l.lossWord.value_or(false) || resultMinus) ? -*won : *won;
        }
    }
    if (const auto f = n.digits.find("chipIndex"); f != n.digits.end()) {
        const auto c = f->second.find(0);
        // A chip place that shows no chip label reads as the first chip, as the reader reads it.
        if (c != f->second.end() && c->second) l.chipIndex = *c->second == "nothing" ? 1 : std::stoi(*c->second);
    }
    if (errors.size() != before) return TableFields{};
    return l;
}

// Merges the frame's own labels into the labels from names; a key both state differently is a
// contradiction.
void Merge(const TableFields& own, TableFields& l, const std::string& who, std::vector<std::string>& errors) {
    TableFields ownOnly = own;
    int dummy = 0;
    // Compare the table keys both state by comparing each as a read against the other's labels.
    TableFields both;
    auto take = [](auto& mine, const auto& theirs, auto& into) {
        if (mine && theirs) into = mine;
    };
    take(l.onTable, own.onTable, both.onTable);
    take(l.dealer, own.dealer, both.dealer);
    take(l.player, own.player, both.player);
    take(l.left, own.left, both.left);
    take(l.right, own.right, both.right);
    take(l.sleeve, own.sleeve, both.sleeve);
    take(l.betting, own.betting, both.betting);
    take(l.hit, own.hit, both.hit);
    take(l.stand, own.stand, both.stand);
    take(l.doubleOffered, own.doubleOffered, both.doubleOffered);
    take(l.betAmount, own.betAmount, both.betAmount);
    take(l.chipIndex, own.chipIndex, both.chipIndex);
    take(l.totalWon, own.totalWon, both.totalWon);
    take(l.newShoe, own.newShoe, both.newShoe);
    // `both` holds the names' values of the keys both state; compare them with the own labels.
    for (const WrongField& w : Compare(both, own, dummy)) {
        // Compare reports every key the own labels state; only those the names state too count.
        bool stated = false;
        if (w.key == "onTable") stated = both.onTable.has_value();
        else if (w.key == "dealer") stated = both.dealer.has_value();
        else if (w.key == "player") stated = both.player.has_value();
        else if (w.key == "left") stated = both.left.has_value();
        else if (w.key == "right") stated = both.right.has_value();
        else if (w.key == "sleeve") stated = both.sleeve.has_value();
        else if (w.key == "betting") stated = both.betting.has_value();
        else if (w.key == "hit") stated = both.hit.has_value();
        else if (w.key == "stand") stated = both.stand.has_value();
        else if (w.key == "doubleOffered") stated = both.doubleOffered.has_value();
        else if (w.key == "betAmount") stated = both.betAmount.has_value();
        else if (w.key == "chipIndex") stated = both.chipIndex.has_value();
        else if (w.key == "totalWon") stated = both.totalWon.has_value();
        else if (w.key == "newShoe") stated = both.newShoe.has_value();
        if (stated) errors.push_back(who + ": " + w.key + ": the names say " + w.read + ", its labels " + w.labelled);
    }
    auto fill = [](auto& mine, const auto& theirs) {
        if (theirs) mine = theirs;
    };
    fill(l.onTable, ownOnly.onTable);
    fill(l.dealer, ownOnly.dealer);
    fill(l.player, ownOnly.player);
    fill(l.left, ownOnly.left);
    fill(l.right, ownOnly.right);
    fill(l.sleeve, ownOnly.sleeve);
    fill(l.betting, ownOnly.betting);
    fill(l.hit, ownOnly.hit);
    fill(l.stand, ownOnly.stand);
    fill(l.doubleOffered, ownOnly.doubleOffered);
    fill(l.betAmount, ownOnly.betAmount);
    fill(l.chipIndex, ownOnly.chipIndex);
    fill(l.totalWon, ownOnly.totalWon);
    fill(l.newShoe, ownOnly.newShoe);
    fill(l.screen, ownOnly.screen);
    fill(l.badgeAmount, ownOnly.badgeAmount);
    fill(l.lossWord, ownOnly.lossWord);
}

}  // namespace

bool FrameLabels(const PictureSet& set, const std::vector<Frame>& frames, std::vector<TableFields>& labels,
                 std::vector<std::string>& errors) {
    errors.clear();
    labels.assign(frames.size(), TableFields{});
    std::map<std::string, std::size_t> position;
    for (std::size_t i = 0; i < set.frames.size() && i < frames.size(); ++i) position.emplace(set.frames[i], i);
    std::vector<FrameNames> names(frames.size());
    std::vector<bool> seen(frames.size(), false);
    for (const Picture& p : set.pictures)
        for (const Seen& s : p.seen) {
            const auto at = position.find(s.frame);
            if (at == position.end()) continue;
            FrameNames& n = names[at->second];
            seen[at->second] = true;
            auto& table = s.part == Part::Rank    ? n.ranks
                          : s.part == Part::Suit  ? n.suits
                          : s.part == Part::Digit ? n.digits
                          : s.part == Part::Sign  ? n.signs
                                                  : n.shown;
            // A name set around SetName that the part does not take counts as no name.
            table[s.field][s.index] = p.name && IsValidName(p.part, p.Field(), *p.name) ? p.name : std::nullopt;
            n.pictureOf[s.field + " " + PartName(s.part)][s.index] = p.id;
        }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string who = frames[i].name.empty() ? frames[i].path : frames[i].name;
        TableFields l;
        if (seen[i]) {
            for (const char* field : {"dealer", "player", "left", "right", "sleeve"}) {
                names[i].ranks[field];
                names[i].suits[field];
            }
            l = LabelsOf(names[i], who, errors);
        }
        if (frames[i].labelled) Merge(frames[i].labels, l, who, errors);
        labels[i] = std::move(l);
    }
    return errors.empty();
}


namespace {

// A picture's shape: which pixels stand out from its most common colour (the card, the felt).
// Two pictures of one glyph in other colours (a red and a black 7) have one shape.
std::vector<bool> ShapeOf(const Cut& cut) {
    const std::size_t n = static_cast<std::size_t>(cut.w) * static_cast<std::size_t>(cut.h);
    std::map<std::uint32_t, int> counts;
    for (std::size_t i = 0; i < n; ++i)
        ++counts[static_cast<std::uint32_t>(cut.bgr[3 * i]) << 16 | static_cast<std::uint32_t>(cut.bgr[3 * i + 1]) << 8 | cut.bgr[3 * i + 2]];
    std::uint32_t back = 0;
    int most = -1;
    for (const auto& [colour, count] : counts)
        if (count > most) back = colour, most = count;
    // Half the strongest contrast in the picture divides glyph from ground, so that a red and a
    // black glyph, drawn with other edge shades, come out alike.
    std::vector<int> distance(n);
    int strongest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int db = cut.bgr[3 * i] - static_cast<int>(back >> 16 & 0xff);
        const int dg = cut.bgr[3 * i + 1] - static_cast<int>(back >> 8 & 0xff);
        const int dr = cut.bgr[3 * i + 2] - static_cast<int>(back & 0xff);
        distance[i] = db * db + dg * dg + dr * dr;
        strongest = std::max(strongest, distance[i]);
    }
    std::vector<bool> shape(n);
    if (strongest <= kShapeDistance * kShapeDistance) return shape;  // one flat colour, give or take
    for (std::size_t i = 0; i < n; ++i) shape[i] = 4 * distance[i] > strongest;
    return shape;
}

}  // namespace

void SuggestFromNamed(PictureSet& set) {
    struct Known {
        const Picture* picture;
        std::vector<bool> shape;
    };
    std::vector<Known> named;
    for (const Picture& p : set.pictures)
        if (p.name && p.cut.w * p.cut.h > 0 && p.cut.bgr.size() == static_cast<std::size_t>(p.cut.w * p.cut.h * 3))
            named.push_back({&p, ShapeOf(p.cut)});
    for (Picture& p : set.pictures) {
        // A yes/no sign shows one shape lit and unlit: its colour is what it says.
        if (p.name || p.part == Part::Shown || p.cut.bgr.size() != static_cast<std::size_t>(p.cut.w * p.cut.h * 3)) continue;
        const std::vector<bool> shape = ShapeOf(p.cut);
        // Glyphs of a pixel font differ by a few pixels (a 6 and an 8): the shape must be the same.
        const std::size_t allowed = 0;
        const Known* best = nullptr;
        std::size_t bestDiff = 0;
        bool plain = true;  // every picture it fits has the same name
        for (const Known& k : named) {
            // Cards share their pictures across rows; every number has a font of its own.
            const bool card = p.part == Part::Rank || p.part == Part::Suit;
            if (k.picture->part != p.part || (!card && k.picture->Field() != p.Field()) || k.picture->cut.w != p.cut.w ||
                k.picture->cut.h != p.cut.h)
                continue;
            std::size_t diff = 0;
            for (std::size_t i = 0; i < shape.size(); ++i) diff += shape[i] != k.shape[i] ? 1 : 0;
            if (diff > allowed) continue;
            if (best != nullptr && *best->picture->name != *k.picture->name) plain = false;
            if (best == nullptr || diff < bestDiff) best = &k, bestDiff = diff;
        }
        if (best == nullptr || !plain) continue;
        p.suggested = *best->picture->name;
        p.suggestedWhy = "the shape of picture " + std::to_string(best->picture->id);
    }
}

}  // namespace tavrin::studio
