#include "history/Summary.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <sstream>

#include <sqlite3.h>

#include "history/Statement.h"

namespace tavrin::history {
namespace {

// The rank part of a card word ("10H" -> "10", "A" -> "A").
std::string RankOf(const std::string& word) {
    if (word.size() >= 2 && (word.back() == 'D' || word.back() == 'H' || word.back() == 'S' || word.back() == 'C'))
        return word.substr(0, word.size() - 1);
    return word;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

int RankValue(const std::string& rank) {
    if (rank == "A") return 11;
    if (rank == "K" || rank == "Q" || rank == "J") return 10;
    return std::atoi(rank.c_str());
}

bool DealerBlackjack(const std::string& dealerCards) {
    const auto words = Words(dealerCards);
    if (words.size() != 2) return false;
    return RankValue(RankOf(words[0])) + RankValue(RankOf(words[1])) == 21;
}

std::string CountBucket(int tc) {
    if (tc <= -3) return "<= -3";
    if (tc >= 3) return ">= +3";
    if (tc > 0) return "+" + std::to_string(tc);
    return std::to_string(tc);
}

}  // namespace

const char* StartingHandClass(std::string_view playerCards) {
    // The rank of each of the first two words: the word without its suit letter.
    std::string_view ranks[2];
    int found = 0;
    bool ace = false;
    std::size_t at = 0;
    while (at < playerCards.size()) {
        while (at < playerCards.size() && playerCards[at] == ' ') ++at;
        std::size_t end = at;
        while (end < playerCards.size() && playerCards[end] != ' ') ++end;
        if (end == at) break;
        std::string_view word = playerCards.substr(at, end - at);
        const char last = word.back();
        if (word.size() >= 2 && (last == 'D' || last == 'H' || last == 'S' || last == 'C')) word.remove_suffix(1);
        if (word == "A") ace = true;
        if (found < 2) ranks[found++] = word;
        at = end;
    }
    if (found == 2 && ranks[0] == ranks[1]) return "pair";
    return ace ? "soft" : "hard";
}

std::string FormatUtc(std::int64_t ms, const char* format) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    return std::strftime(text, sizeof text, format, &utc) > 0 ? text : "";
}

std::string FormatTime(std::int64_t ms) { return FormatUtc(ms, "%Y-%m-%d %H:%M"); }

Summary Summarize(const std::vector<HandRow>& hands, const std::vector<DecisionRow>& decisions,
                  const std::vector<GameRow>& games) {
    Summary s;
    std::map<std::int64_t, SessionSummary> sessions;
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> spans;  // first, last time
    auto touch = [&](std::int64_t id, std::int64_t t) -> SessionSummary& {
        SessionSummary& session = sessions[id];
        session.id = id;
        auto [it, fresh] = spans.try_emplace(id, t, t);
        if (!fresh) {
            it->second.first = std::min(it->second.first, t);
            it->second.second = std::max(it->second.second, t);
        }
        return session;
    };

    static const char* kClasses[] = {"hard", "soft", "pair"};
    std::map<std::string, GroupRow> byClass;
    std::map<int, GroupRow> byCount;  // keyed by the clamped count, for order
    s.bankroll.reserve(hands.size());
    for (const HandRow& h : hands) {
        ++s.hands;
        s.net += h.result;
        s.bestWin = std::max(s.bestWin, h.result);
        s.bankroll.push_back(s.net);
        SessionSummary& session = touch(h.sessionId, h.playedAt);
        ++session.hands;
        session.net += h.result;
        session.bestWin = std::max(session.bestWin, h.result);

        GroupRow& cls = byClass[StartingHandClass(h.playerCards)];
        ++cls.hands;
        cls.net += h.result;
        const int bucket = std::clamp(h.trueCount, -3, 3);
        GroupRow& tc = byCount[bucket];
        tc.name = CountBucket(bucket);
        ++tc.hands;
        tc.net += h.result;

        if (h.insuranceOffered) ++s.insuranceOffered;
        if (h.insuranceTaken == 1) {
            ++s.insuranceTaken;
            const int stake = h.bet / 2;
            s.insuranceNet += DealerBlackjack(h.dealerCards) ? 2 * stake : -stake;
        }
    }
    for (const char* name : kClasses) {
        GroupRow row = byClass[name];
        row.name = name;
        s.byClass.push_back(row);
    }
    for (auto& [bucket, row] : byCount) s.byTrueCount.push_back(row);

    for (const GameRow& g : games) {
        ++s.games;
        s.tokens += g.tokens;
        SessionSummary& session = touch(g.sessionId, g.endedAt);
        ++session.games;
        session.tokens += g.tokens;
    }

    for (const DecisionRow& d : decisions) {
        if (d.move == '?' || d.advice == '?') {
            ++s.unknownMoves;
            continue;
        }
        ++s.decisions;
        if (d.move == d.advice) {
            ++s.followed;
            continue;
        }
        Departure dep;
        dep.sessionId = d.sessionId;
        dep.handSeq = d.handSeq;
        dep.cardsInView = d.cardsInView;
        dep.advice = d.advice;
        dep.move = d.move;
        dep.reason = d.reason;
        dep.cost = d.handResult < 0 ? -d.handResult : 0;
        s.departureCost += dep.cost;
        s.departures.push_back(std::move(dep));
    }

    for (auto& [id, session] : sessions) {
        const auto& span = spans[id];
        session.startedAt = span.first;
        session.playedMs = span.second - span.first;
        s.sessions.push_back(session);
    }
    return s;
}

namespace {

// The filter over hands aliased h: ?1 session, ?2 from, ?3 to, each 0 for "any".
constexpr const char* kHandFilter =
    " (?1 = 0 OR h.session_id = ?1) AND (?2 = 0 OR h.played_at >= ?2) AND (?3 = 0 OR h.played_at < ?3)";
constexpr const char* kGameFilter =
    " (?1 = 0 OR g.session_id = ?1) AND (?2 = 0 OR g.ended_at >= ?2) AND (?3 = 0 OR g.ended_at < ?3)";

// Runs `sql` with the filter bound and calls `row` for each result row; false on an error.
template <typename Row>
bool EachRow(HistoryDb& db, const std::string& sql, const HistoryFilter& f, std::string& error, Row row) {
    Statement q(db.Handle(), sql.c_str());
    q.Bind(1, f.sessionId).Bind(2, f.fromMs).Bind(3, f.toMs);
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) row(q);
    if (rc == SQLITE_DONE) return true;
    error = sqlite3_errmsg(db.Handle());
    return false;
}

}  // namespace

bool LoadSummary(HistoryDb& db, const HistoryFilter& f, Summary& s, std::string& error) {
    s = Summary{};
    // One pass over the hands in the order they were played: the running net, the sessions, the
    // groups and insurance. The dealer's cards are read only where insurance was bought.
    std::map<std::int64_t, SessionSummary> sessions;
    std::map<std::string, GroupRow, std::less<>> byClass;
    std::map<int, GroupRow> byCount;
    bool ok = EachRow(
        db,
        std::string("SELECT h.session_id, h.result, h.played_at, h.true_count, h.player_cards, h.insurance_offered,"
                    " h.insurance_taken, h.bet, CASE WHEN h.insurance_taken = 1 THEN h.dealer_cards END"
                    " FROM hands h WHERE") + kHandFilter + " ORDER BY h.id",
        f, error, [&](const Statement& q) {
            const int result = static_cast<int>(q.Int(1));
            s.net += result;
            s.bestWin = std::max(s.bestWin, result);
            s.bankroll.push_back(s.net);
            SessionSummary& session = sessions[q.Int(0)];
            if (session.hands == 0) {
                session.id = q.Int(0);
                session.startedAt = q.Int(2);
            }
            session.playedMs = q.Int(2) - session.startedAt;
            ++session.hands;
            session.net += result;
            session.bestWin = std::max(session.bestWin, result);

            GroupRow& cls = byClass[StartingHandClass(q.View(4))];
            ++cls.hands;
            cls.net += result;
            const int bucket = std::clamp(static_cast<int>(q.Int(3)), -3, 3);
            GroupRow& tc = byCount[bucket];
            ++tc.hands;
            tc.net += result;
            if (q.Int(5) != 0) ++s.insuranceOffered;
            if (!q.IsNull(6) && q.Int(6) == 1) {
                ++s.insuranceTaken;
                const int stake = static_cast<int>(q.Int(7)) / 2;
                s.insuranceNet += DealerBlackjack(q.Text(8)) ? 2 * stake : -stake;
            }
        });
    s.hands = static_cast<int>(s.bankroll.size());
    for (const char* name : {"hard", "soft", "pair"}) {
        GroupRow row = byClass[name];
        row.name = name;
        s.byClass.push_back(row);
    }
    for (auto& [bucket, row] : byCount) {
        row.name = CountBucket(bucket);
        s.byTrueCount.push_back(row);
    }

    // One pass over the decisions: counts for all, the words only for departures.
    ok = ok && EachRow(
        db,
        std::string("SELECT d.advice, d.move, h.session_id, h.seq, h.result,"
                    " CASE WHEN d.move <> d.advice THEN d.cards_in_view END,"
                    " CASE WHEN d.move <> d.advice THEN d.reason END"
                    " FROM decisions d JOIN hands h ON h.id = d.hand_id WHERE") + kHandFilter +
            " ORDER BY h.id, d.ord",
        f, error, [&](const Statement& q) {
            const std::string_view advice = q.View(0), move = q.View(1);
            const char a = advice.empty() ? '?' : advice[0];
            const char m = move.empty() ? '?' : move[0];
            if (a == '?' || m == '?') {
                ++s.unknownMoves;
                return;
            }
            ++s.decisions;
            if (a == m) {
                ++s.followed;
                return;
            }
            Departure dep;
            dep.sessionId = q.Int(2);
            dep.handSeq = static_cast<int>(q.Int(3));
            dep.advice = a;
            dep.move = m;
            dep.cardsInView = q.Text(5);
            dep.reason = q.Text(6);
            const int result = static_cast<int>(q.Int(4));
            dep.cost = result < 0 ? -result : 0;
            s.departureCost += dep.cost;
            s.departures.push_back(std::move(dep));
        });
    ok = ok && EachRow(db, std::string("SELECT g.session_id, COUNT(*), SUM(g.tokens), MAX(g.ended_at) FROM games g WHERE") +
                               kGameFilter + " GROUP BY g.session_id",
                       f, error, [&](const Statement& q) {
                           SessionSummary& session = sessions[q.Int(0)];
                           if (session.id == 0) {
                               session.id = q.Int(0);
                               session.startedAt = q.Int(3);
                           }
                           session.games = static_cast<int>(q.Int(1));
                           session.tokens = static_cast<int>(q.Int(2));
                           session.playedMs = std::max(session.playedMs, q.Int(3) - session.startedAt);
                           s.games += session.games;
                           s.tokens += session.tokens;
                       });
    for (auto& [id, session] : sessions) s.sessions.push_back(session);
    return ok;
}

std::string FormatSummary(const Summary& s) {
    std::ostringstream out;
    char line[256];
    out << "Sessions:\n";
    if (s.sessions.empty()) out << "  (none)\n";
    for (const SessionSummary& session : s.sessions) {
        const long minutes = static_cast<long>(session.playedMs / 60000);
        std::snprintf(line, sizeof line,
                      "  #%lld  %s  hands %d  net %+d  best %d  games %d  tokens %d  played %ldh%02ldm\n",
                      static_cast<long long>(session.id), FormatTime(session.startedAt).c_str(), session.hands,
                      session.net, session.bestWin, session.games, session.tokens, minutes / 60, minutes % 60);
        out << line;
    }
    std::snprintf(line, sizeof line, "Chips won in rounds: %+d (best hand %d)\n", s.net, s.bestWin);
    out << line;
    std::snprintf(line, sizeof line, "End-of-game tokens: %d over %d games\n", s.tokens, s.games);
    out << line;
    std::snprintf(line, sizeof line, "Advice followed: %d of %d decisions", s.followed, s.decisions);
    out << line;
    if (s.unknownMoves > 0) out << " (" << s.unknownMoves << " moves not seen)";
    out << "\n";
    if (!s.departures.empty()) {
        std::snprintf(line, sizeof line, "Departures: %zu, costing %d chips in hands lost\n", s.departures.size(),
                      s.departureCost);
        out << line;
        for (const Departure& d : s.departures) {
            std::snprintf(line, sizeof line, "  hand %d: %s  advised %c, played %c  cost %d  (%s)\n", d.handSeq,
                          d.cardsInView.c_str(), d.advice, d.move, d.cost, d.reason.c_str());
            out << line;
        }
    }
    out << "By starting hand:";
    for (const GroupRow& g : s.byClass) out << "  " << g.name << " " << g.hands << " (" << (g.net >= 0 ? "+" : "") << g.net << ")";
    out << "\nBy true count:";
    for (const GroupRow& g : s.byTrueCount) out << "  " << g.name << ": " << g.hands << " (" << (g.net >= 0 ? "+" : "") << g.net << ")";
    out << "\n";
    std::snprintf(line, sizeof line, "Insurance: offered %d, taken %d, net %+d\n", s.insuranceOffered, s.insuranceTaken,
                  s.insuranceNet);
    out << line;
    out << "hands " << s.hands << " net " << s.net << "\n";
    return out.str();
}

}  // namespace tavrin::history
