#pragma once
// A private folder per test and small builders for hands and reads.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "history/HistoryTypes.h"
#include "history/TableView.h"

namespace tavrin::test {

// A private scratch folder, removed with everything in it when the object goes.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-history-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no scratch folder";
        m_dir = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_dir, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }
    std::filesystem::path m_dir;
};

class HistoryDirTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return m_scratch.PathOf(name); }
    ScratchDir m_scratch;
    const std::filesystem::path& m_dir = m_scratch.m_dir;
};

// A hand whose fields all follow from `seq`, so a reader can tell a whole hand from a torn one.
inline history::HandRecord NumberedHand(int seq, std::int64_t sessionId = 0) {
    history::HandRecord h;
    h.sessionId = sessionId;
    h.game = 1 + (seq - 1) / 10;
    h.seq = seq;
    h.playedAt = 1700000000000LL + seq * 1000LL;
    h.bet = 5 * (1 + seq % 10);
    h.playerCards = std::to_string(2 + seq % 9) + "H KS";
    h.playerFinal = h.playerCards;
    h.dealerCards = "7C 10D";
    h.upCard = "7C";
    h.result = (seq % 3 == 0) ? -h.bet : h.bet;
    h.trueCount = seq % 5 - 2;
    for (int i = 1; i <= 2; ++i) {
        history::DecisionRecord d;
        d.order = i;
        d.cardsInView = h.playerCards + " vs 7C";
        d.advice = 'H';
        d.reason = "Hit — hand " + std::to_string(seq);
        d.move = i == 1 ? 'H' : 'S';
        h.decisions.push_back(d);
    }
    return h;
}

inline history::SeenCard C(int rank, int suit = 3) { return {rank, suit}; }

// A table read in the user's turn with these cards.
inline history::TableView Turn(std::vector<history::SeenCard> player, std::vector<history::SeenCard> dealer,
                               int bet = 10) {
    history::TableView v;
    v.onTable = true;
    v.hitShown = v.standShown = true;
    v.doubleOffered = player.size() == 2;
    v.betAmount = bet;
    v.player = std::move(player);
    v.dealer = std::move(dealer);
    return v;
}

}  // namespace tavrin::test
