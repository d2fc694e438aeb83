#include "history/HistoryQueries.h"

#include <sqlite3.h>

#include "history/Statement.h"

namespace tavrin::history {
namespace {

// The filter as a WHERE clause over a table aliased `alias` with session_id and a time column;
// parameters ?1 session, ?2 from, ?3 to, each 0 for "any".
std::string Where(const char* alias, const char* timeColumn) {
    const std::string a(alias);
    return " WHERE (?1 = 0 OR " + a + ".session_id = ?1) AND (?2 = 0 OR " + a + "." + timeColumn +
           " >= ?2) AND (?3 = 0 OR " + a + "." + timeColumn + " < ?3)";
}

void BindFilter(Statement& stmt, const HistoryFilter& f) {
    stmt.Bind(1, f.sessionId).Bind(2, f.fromMs).Bind(3, f.toMs);
}

bool Finish(HistoryDb& db, int rc, std::string& error) {
    if (rc == SQLITE_DONE) return true;
    error = db.Handle() ? sqlite3_errmsg(db.Handle()) : "the history is not open";
    return false;
}

char Letter(const std::string& text) { return text.empty() ? '?' : text[0]; }

}  // namespace

bool LoadSessions(HistoryDb& db, std::vector<SessionRecord>& out, std::string& error) {
    Statement q(db.Handle(), "SELECT id, started_at, COALESCE(ended_at, 0), settings, pack FROM sessions ORDER BY id");
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
        SessionRecord s;
        s.id = q.Int(0);
        s.startedAt = q.Int(1);
        s.endedAt = q.Int(2);
        s.settings = q.Text(3);
        s.pack = q.Text(4);
        out.push_back(std::move(s));
    }
    return Finish(db, rc, error);
}

bool LoadHands(HistoryDb& db, const HistoryFilter& filter, std::vector<HandRow>& out, std::string& error) {
    const std::string sql =
        "SELECT h.id, h.session_id, h.game, h.seq, h.played_at, h.bet, h.player_cards, h.player_final,"
        " h.dealer_cards, h.up_card, h.sleeve_card, h.insurance_offered, h.insurance_taken, h.result,"
        " h.true_count FROM hands h" +
        Where("h", "played_at") + " ORDER BY h.session_id, h.seq, h.id";
    Statement q(db.Handle(), sql.c_str());
    BindFilter(q, filter);
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
        HandRow h;
        h.id = q.Int(0);
        h.sessionId = q.Int(1);
        h.game = static_cast<int>(q.Int(2));
        h.seq = static_cast<int>(q.Int(3));
        h.playedAt = q.Int(4);
        h.bet = static_cast<int>(q.Int(5));
        h.playerCards = q.Text(6);
        h.playerFinal = q.Text(7);
        h.dealerCards = q.Text(8);
        h.upCard = q.Text(9);
        h.sleeveCard = q.Text(10);
        h.insuranceOffered = q.Int(11) != 0;
        h.insuranceTaken = q.IsNull(12) ? -1 : static_cast<int>(q.Int(12));
        h.result = static_cast<int>(q.Int(13));
        h.trueCount = static_cast<int>(q.Int(14));
        out.push_back(std::move(h));
    }
    return Finish(db, rc, error);
}

bool LoadDecisions(HistoryDb& db, const HistoryFilter& filter, std::vector<DecisionRow>& out,
                   std::string& error) {
    const std::string sql =
        "SELECT d.hand_id, h.session_id, h.seq, d.ord, d.cards_in_view, d.advice, d.reason,"
        " d.true_count, d.move, d.by_autoplay, h.result FROM decisions d JOIN hands h ON h.id = d.hand_id" +
        Where("h", "played_at") + " ORDER BY h.session_id, h.seq, d.hand_id, d.ord";
    Statement q(db.Handle(), sql.c_str());
    BindFilter(q, filter);
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
        DecisionRow d;
        d.handId = q.Int(0);
        d.sessionId = q.Int(1);
        d.handSeq = static_cast<int>(q.Int(2));
        d.order = static_cast<int>(q.Int(3));
        d.cardsInView = q.Text(4);
        d.advice = Letter(q.Text(5));
        d.reason = q.Text(6);
        d.trueCount = static_cast<int>(q.Int(7));
        d.move = Letter(q.Text(8));
        d.byAutoPlay = q.Int(9) != 0;
        d.handResult = static_cast<int>(q.Int(10));
        out.push_back(std::move(d));
    }
    return Finish(db, rc, error);
}

bool LoadGames(HistoryDb& db, const HistoryFilter& filter, std::vector<GameRow>& out, std::string& error) {
    const std::string sql = "SELECT g.session_id, g.game, g.ended_at, g.tokens FROM games g" +
                            Where("g", "ended_at") + " ORDER BY g.session_id, g.id";
    Statement q(db.Handle(), sql.c_str());
    BindFilter(q, filter);
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
        GameRow g;
        g.sessionId = q.Int(0);
        g.game = static_cast<int>(q.Int(1));
        g.endedAt = q.Int(2);
        g.tokens = static_cast<int>(q.Int(3));
        out.push_back(g);
    }
    return Finish(db, rc, error);
}

std::int64_t LastSessionId(HistoryDb& db) {
    Statement q(db.Handle(),
                "SELECT MAX(id) FROM (SELECT MAX(session_id) AS id FROM hands UNION ALL SELECT MAX(session_id) FROM games)");
    if (q.Step() != SQLITE_ROW || q.IsNull(0)) return 0;
    return q.Int(0);
}

bool LoadSessionTotals(HistoryDb& db, std::vector<SessionTotals>& out, std::string& error) {
    Statement q(db.Handle(),
                "SELECT s.id, s.started_at,"
                " COALESCE(h.n, 0), COALESCE(h.net, 0), COALESCE(h.best, 0), COALESCE(h.first, 0),"
                " COALESCE(h.last, 0), COALESCE(g.n, 0), COALESCE(g.tokens, 0)"
                " FROM sessions s"
                " LEFT JOIN (SELECT session_id, COUNT(*) AS n, SUM(result) AS net, MAX(result) AS best,"
                "   MIN(played_at) AS first, MAX(played_at) AS last FROM hands GROUP BY session_id) h"
                "   ON h.session_id = s.id"
                " LEFT JOIN (SELECT session_id, COUNT(*) AS n, SUM(tokens) AS tokens FROM games"
                "   GROUP BY session_id) g ON g.session_id = s.id"
                " WHERE h.n IS NOT NULL OR g.n IS NOT NULL ORDER BY s.id");
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
        SessionTotals t;
        t.id = q.Int(0);
        t.startedAt = q.Int(1);
        t.hands = static_cast<int>(q.Int(2));
        t.net = static_cast<int>(q.Int(3));
        t.bestWin = static_cast<int>(q.Int(4));
        t.firstHand = q.Int(5);
        t.lastHand = q.Int(6);
        t.games = static_cast<int>(q.Int(7));
        t.tokens = static_cast<int>(q.Int(8));
        out.push_back(t);
    }
    return Finish(db, rc, error);
}


}  // namespace tavrin::history
