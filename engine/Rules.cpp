// The rules words: parsing and the canonical spelling.

#include "engine/Rules.h"

#include <array>
#include <cctype>

namespace tavrin {
namespace {

// Each word sets one kind of rule; two different words of one kind contradict each other.
enum Kind { kDecks, kDealer, kDas, kDoubling, kSplits, kRsa, kHsa, kSurrender, kHole, kPayout, kCsm,
            kKinds };

std::string Upper(std::string_view word) {
    std::string out(word);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Applies one upper-case word; returns its kind, or kKinds for an unknown word.
Kind Apply(const std::string& w, Rules& r) {
    if (w.size() == 2 && w[1] == 'D' && w[0] >= '1' && w[0] <= '8') {
        r.decks = w[0] - '0';
        return kDecks;
    }
    if (w == "S17" || w == "H17") { r.h17 = w == "H17"; return kDealer; }
    if (w == "DAS" || w == "NDAS") { r.das = w == "DAS"; return kDas; }
    if (w == "DOA") { r.doubling = Doubling::kAny; return kDoubling; }
    if (w == "D9") { r.doubling = Doubling::k9to11; return kDoubling; }
    if (w == "D10") { r.doubling = Doubling::k10to11; return kDoubling; }
    if (w == "SP2" || w == "SP3" || w == "SP4") { r.splitHands = w[2] - '0'; return kSplits; }
    if (w == "RSA") { r.rsa = true; return kRsa; }
    if (w == "HSA") { r.hsa = true; return kHsa; }
    if (w == "NS") { r.surrender = Surrender::kNone; return kSurrender; }
    if (w == "LS") { r.surrender = Surrender::kLate; return kSurrender; }
    if (w == "ES") { r.surrender = Surrender::kEarly; return kSurrender; }
    if (w == "PEEK") { r.holeCard = HoleCard::kPeek; return kHole; }
    if (w == "ENHC") { r.holeCard = HoleCard::kEnhc; return kHole; }
    if (w == "ENHC-OBO") { r.holeCard = HoleCard::kEnhcObo; return kHole; }
    if (w == "3:2") { r.payout = Payout::k3to2; return kPayout; }
    if (w == "6:5") { r.payout = Payout::k6to5; return kPayout; }
    if (w == "1:1") { r.payout = Payout::k1to1; return kPayout; }
    if (w == "CSM") { r.csm = true; return kCsm; }
    return kKinds;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

double Rules::BlackjackPays() const {
    switch (payout) {
        case Payout::k6to5: return 1.2;
        case Payout::k1to1: return 1.0;
        case Payout::k3to2: break;
    }
    return 1.5;
}

std::optional<Rules> ParseRules(std::string_view words, std::string* error) {
    Rules rules;
    std::array<std::string, kKinds> seen{};  // the word that set each kind, empty when none
    std::size_t pos = 0;
    while (pos < words.size()) {
        while (pos < words.size() && IsBlank(words[pos])) ++pos;
        const std::size_t start = pos;
        while (pos < words.size() && !IsBlank(words[pos])) ++pos;
        if (pos == start) break;
        const std::string word = Upper(words.substr(start, pos - start));
        const Kind kind = Apply(word, rules);
        if (kind == kKinds) {
            if (error) *error = "unknown rules word \"" + std::string(words.substr(start, pos - start)) + "\"";
            return std::nullopt;
        }
        if (!seen[kind].empty() && seen[kind] != word) {
            if (error) *error = "rules word \"" + word + "\" contradicts \"" + seen[kind] + "\"";
            return std::nullopt;
        }
        seen[kind] = word;
    }
    return rules;
}

std::string RulesWords(const Rules& r) {
    std::string out = std::to_string(r.decks) + "D";
    out += r.h17 ? " H17" : " S17";
    out += r.das ? " DAS" : " NDAS";
    out += r.doubling == Doubling::kAny ? " DOA" : r.doubling == Doubling::k9to11 ? " D9" : " D10";
    out += " SP" + std::to_string(r.splitHands);
    if (r.rsa) out += " RSA";
    if (r.hsa) out += " HSA";
    out += r.surrender == Surrender::kNone ? " NS" : r.surrender == Surrender::kLate ? " LS" : " ES";
    out += r.holeCard == HoleCard::kPeek ? " PEEK" : r.holeCard == HoleCard::kEnhc ? " ENHC" : " ENHC-OBO";
    out += r.payout == Payout::k3to2 ? " 3:2" : r.payout == Payout::k6to5 ? " 6:5" : " 1:1";
    if (r.csm) out += " CSM";
    return out;
}

}  // namespace tavrin
