// The rules words: defaults, every word, contradictions and unknown words, and the round trip.

#include <gtest/gtest.h>

#include "engine/Rules.h"

namespace tavrin {
namespace {

TEST(Rules, EmptyWordsGiveTheDefaults) {
    std::string error;
    const auto rules = ParseRules("", &error);
    ASSERT_TRUE(rules.has_value());
    EXPECT_EQ(*rules, Rules{});
    EXPECT_EQ(RulesWords(*rules), "6D S17 DAS DOA SP4 NS PEEK 3:2");
}

TEST(Rules, EveryWordSetsItsRule) {
    const auto rules = ParseRules("1d h17 NDAS D10 SP2 RSA HSA ES ENHC-OBO 6:5 CSM", nullptr);
    ASSERT_TRUE(rules.has_value());
    EXPECT_EQ(rules->decks, 1);
    EXPECT_TRUE(rules->h17);
    EXPECT_FALSE(rules->das);
    EXPECT_EQ(rules->doubling, Doubling::k10to11);
    EXPECT_EQ(rules->splitHands, 2);
    EXPECT_TRUE(rules->rsa);
    EXPECT_TRUE(rules->hsa);
    EXPECT_EQ(rules->surrender, Surrender::kEarly);
    EXPECT_EQ(rules->holeCard, HoleCard::kEnhcObo);
    EXPECT_DOUBLE_EQ(rules->BlackjackPays(), 1.2);
    EXPECT_TRUE(rules->csm);
    EXPECT_EQ(RulesWords(*rules), "1D H17 NDAS D10 SP2 RSA HSA ES ENHC-OBO 6:5 CSM");
}

TEST(Rules, CanonicalWordsRoundTrip) {
    for (const char* words : {"8D D9 SP3 LS ENHC 1:1", "2D H17", "5D  S17\tDAS", "6D LS S17 S17"}) {
        const auto rules = ParseRules(words, nullptr);
        ASSERT_TRUE(rules.has_value()) << words;
        const auto again = ParseRules(RulesWords(*rules), nullptr);
        ASSERT_TRUE(again.has_value()) << words;
        EXPECT_EQ(*again, *rules) << words;
    }
}

TEST(Rules, BadWordsAreNamedInTheError) {
    const struct {
        const char* words;
        const char* named;
    } cases[] = {
        {"6D S17 H17", "H17"}, {"2D 6D", "6D"},     {"LS ES", "ES"},      {"DAS NDAS", "NDAS"},
        {"PEEK ENHC", "ENHC"}, {"3:2 6:5", "6:5"},  {"DOA D9", "D9"},     {"SP4 SP2", "SP2"},
        {"9D", "9D"},          {"0D", "0D"},        {"SP5", "SP5"},       {"6D S18", "S18"},
        {"ENHC-", "ENHC-"},    {"3:2x", "3:2x"},    {"D11", "D11"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseRules(c.words, &error).has_value()) << c.words;
        EXPECT_NE(error.find(std::string("\"") + c.named + "\""), std::string::npos)
            << c.words << ": " << error;
    }
    EXPECT_FALSE(ParseRules("bogus", nullptr).has_value());  // no error text asked for
}

}  // namespace
}  // namespace tavrin
