#include "studio/Fields.h"

#include "practice/render/Json.h"
#include "practice/render/Scene.h"

namespace tavrin::studio {

namespace {

using scene::JsonValue;

const char* Bool(bool b) { return b ? "true" : "false"; }

std::string CardJson(const Card& c) { return "\"" + scene::FormatCard(c) + "\""; }

std::string CardsJson(const std::vector<Card>& cards) {
    std::string s = "[";
    for (std::size_t i = 0; i < cards.size(); ++i) s += (i ? ", " : "") + CardJson(cards[i]);
    return s + "]";
}

std::string SleeveJson(const std::optional<Card>& c) { return c ? CardJson(*c) : "null"; }

bool SameCard(const Card& a, const Card& b) { return a.m_nRank == b.m_nRank && a.m_nSuit == b.m_nSuit; }

bool SameCards(const std::vector<Card>& a, const std::vector<Card>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameCard(a[i], b[i])) return false;
    return true;
}

const char* KindName(const JsonValue& v) {
    switch (v.kind) {
        case JsonValue::Kind::Null: return "null";
        case JsonValue::Kind::Bool: return "true or false";
        case JsonValue::Kind::Number: return "a number";
        case JsonValue::Kind::String: return "a string";
        case JsonValue::Kind::Array: return "a list";
        case JsonValue::Kind::Object: return "an object";
    }
    return "?";
}

bool ParseOneCard(const JsonValue& v, const std::string& key, Card& out, std::string& error) {
    if (!v.IsString()) {
        error = "'" + key + "' holds " + KindName(v) + ", not a card name";
        return false;
    }
    if (!scene::ParseCard(v.text, out)) {
        error = "'" + key + "': unknown card name '" + v.text + "'";
        return false;
    }
    return true;
}

}  // namespace

bool ParseLabels(std::string_view json, TableFields& out, std::string& error) {
    out = TableFields{};
    JsonValue root;
    if (!scene::ParseJson(json, root, error)) return false;
    if (!root.IsObject()) {
        error = "labels must be one JSON object";
        return false;
    }
    for (const auto& member : root.members) {
        // Named references, not a structured binding: the lambdas below capture them.
        const auto& key = member.first;
        const auto& v = member.second;
        auto wantBool = [&](std::optional<bool>& field) {
            if (!v.IsBool()) {
                error = "'" + key + "' must be true or false, not " + KindName(v);
                return false;
            }
            field = v.boolean;
            return true;
        };
        auto wantInt = [&](std::optional<int>& field) {
            if (!v.IsNumber() || v.number != static_cast<double>(static_cast<long long>(v.number)) ||
                v.number < -2e9 || v.number > 2e9) {
                error = "'" + key + "' must be a whole number, not " + std::string(v.IsNumber() ? "a fraction" : KindName(v));
                return false;
            }
            field = static_cast<int>(v.number);
            return true;
        };
        auto wantCards = [&](std::optional<std::vector<Card>>& field) {
            if (!v.IsArray()) {
                error = "'" + key + "' must be a list of cards, not " + KindName(v);
                return false;
            }
            std::vector<Card> cards;
            for (const JsonValue& item : v.items) {
                Card c;
                if (!ParseOneCard(item, key, c, error)) return false;
                cards.push_back(c);
            }
            field = std::move(cards);
            return true;
        };
        bool ok = true;
        if (key == "onTable") ok = wantBool(out.onTable);
        else if (key == "dealer") ok = wantCards(out.dealer);
        else if (key == "player") ok = wantCards(out.player);
        else if (key == "left") ok = wantCards(out.left);
        else if (key == "right") ok = wantCards(out.right);
        else if (key == "sleeve") {
            if (v.IsNull()) {
                out.sleeve = std::optional<Card>{};
            } else {
                Card c;
                ok = ParseOneCard(v, key, c, error);
                if (ok) out.sleeve = std::optional<Card>{c};
            }
        } else if (key == "betting") ok = wantBool(out.betting);
        else if (key == "hit") ok = wantBool(out.hit);
        else if (key == "stand") ok = wantBool(out.stand);
        else if (key == "doubleOffered") ok = wantBool(out.doubleOffered);
        else if (key == "betAmount") ok = wantInt(out.betAmount);
        else if (key == "chipIndex") ok = wantInt(out.chipIndex);
        else if (key == "totalWon") ok = wantInt(out.totalWon);
        else if (key == "newShoe") ok = wantBool(out.newShoe);
        else if (key == "badgeAmount") ok = wantInt(out.badgeAmount);
        else if (key == "lossWord") ok = wantBool(out.lossWord);
        else if (key == "screen") {
            scene::Screen s;
            if (!v.IsString() || !scene::ParseScreen(v.text, s)) {
                error = "'screen' must be one of table, seat, ok, ok-lower, shuffle, insurance, badge, blank";
                return false;
            }
            out.screen = v.text;
        } else {
            error = "unknown key '" + key + "'";
            return false;
        }
        if (!ok) return false;
    }
    return true;
}

std::string FieldsToJson(const TableFields& f) {
    std::string out = "{";
    out += "\"onTable\": " + std::string(Bool(f.onTable.value_or(false)));
    out += ", \"dealer\": " + CardsJson(f.dealer.value_or(std::vector<Card>{}));
    out += ", \"player\": " + CardsJson(f.player.value_or(std::vector<Card>{}));
    out += ", \"left\": " + CardsJson(f.left.value_or(std::vector<Card>{}));
    out += ", \"right\": " + CardsJson(f.right.value_or(std::vector<Card>{}));
    out += ", \"sleeve\": " + SleeveJson(f.sleeve.value_or(std::nullopt));
    out += ", \"betting\": " + std::string(Bool(f.betting.value_or(false)));
    out += ", \"hit\": " + std::string(Bool(f.hit.value_or(false)));
    out += ", \"stand\": " + std::string(Bool(f.stand.value_or(false)));
    out += ", \"doubleOffered\": " + std::string(Bool(f.doubleOffered.value_or(false)));
    out += ", \"betAmount\": " + std::to_string(f.betAmount.value_or(0));
    out += ", \"chipIndex\": " + std::to_string(f.chipIndex.value_or(0));
    out += ", \"totalWon\": " + std::to_string(f.totalWon.value_or(0));
    out += ", \"newShoe\": " + std::string(Bool(f.newShoe.value_or(false)));
    return out + "}";
}

TableFields ReadFields(GameReader& reader, const CExtBitmap& image) {
    CTavrinBoard board;
    board.SetReader(&reader);
    reader.ReadCapture(board, image, 32);
    TableFields f;
    f.onTable = board.m_bOnTable;
    f.dealer = std::vector<Card>(board.m_handDealer.begin(), board.m_handDealer.end());
    f.player = std::vector<Card>(board.m_handPlayer.begin(), board.m_handPlayer.end());
    std::vector<Card> left, right;
    for (const Card& c : board.m_cardsOnTable)
        if (c.m_nY == 68) (c.m_nX < 150 ? left : right).push_back(Card(c.m_nRank, c.m_nSuit));
    f.left = std::move(left);
    f.right = std::move(right);
    f.sleeve = board.m_cardSleeve.m_nRank == 0 ? std::optional<Card>{}
                                               : std::optional<Card>{Card(board.m_cardSleeve.m_nRank, board.m_cardSleeve.m_nSuit)};
    f.betting = board.m_bBetting;
    f.hit = board.m_bHitShown;
    f.stand = board.m_bStandShown;
    f.doubleOffered = board.m_bDoubleOffered != 0;
    f.betAmount = board.m_nBetAmount;
    f.chipIndex = board.m_nChipIndex;
    f.totalWon = board.m_nTotalWon;
    f.newShoe = board.m_bOnTable && reader.NewShoeShown(image);
    return f;
}

std::vector<WrongField> Compare(const TableFields& read, const TableFields& labels, int& labelled) {
    std::vector<WrongField> wrong;
    labelled = 0;
    auto flag = [&](const char* key, bool same, std::string r, std::string l) {
        ++labelled;
        if (!same) wrong.push_back({key, std::move(r), std::move(l)});
    };
    auto boolean = [&](const char* key, const std::optional<bool>& r, const std::optional<bool>& l) {
        if (l) flag(key, r.value_or(false) == *l, Bool(r.value_or(false)), Bool(*l));
    };
    auto number = [&](const char* key, const std::optional<int>& r, const std::optional<int>& l) {
        if (l) flag(key, r.value_or(0) == *l, std::to_string(r.value_or(0)), std::to_string(*l));
    };
    auto cards = [&](const char* key, const std::optional<std::vector<Card>>& r, const std::optional<std::vector<Card>>& l) {
        if (!l) return;
        const std::vector<Card> got = r.value_or(std::vector<Card>{});
        flag(key, SameCards(got, *l), CardsJson(got), CardsJson(*l));
    };
    boolean("onTable", read.onTable, labels.onTable);
    cards("dealer", read.dealer, labels.dealer);
    cards("player", read.player, labels.player);
    cards("left", read.left, labels.left);
    cards("right", read.right, labels.right);
    if (labels.sleeve) {
        const std::optional<Card> got = read.sleeve.value_or(std::nullopt);
        const bool same = got.has_value() == labels.sleeve->has_value() && (!got || SameCard(*got, **labels.sleeve));
        flag("sleeve", same, SleeveJson(got), SleeveJson(*labels.sleeve));
    }
    boolean("betting", read.betting, labels.betting);
    boolean("hit", read.hit, labels.hit);
    boolean("stand", read.stand, labels.stand);
    boolean("doubleOffered", read.doubleOffered, labels.doubleOffered);
    number("betAmount", read.betAmount, labels.betAmount);
    number("chipIndex", read.chipIndex, labels.chipIndex);
    number("totalWon", read.totalWon, labels.totalWon);
    boolean("newShoe", read.newShoe, labels.newShoe);
    return wrong;
}

}  // namespace tavrin::studio
