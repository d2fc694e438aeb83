#include "statistics/StatisticsData.h"

#include <algorithm>

namespace tavrin {

std::vector<CurvePoint> ThinCurve(const std::vector<int>& bankroll, std::size_t maxPoints) {
    std::vector<CurvePoint> curve;
    const std::size_t n = bankroll.size();
    curve.reserve(std::min(n, maxPoints) + 2);
    curve.push_back({0, 0});
    if (n <= maxPoints) {
        for (std::size_t i = 0; i < n; ++i) curve.push_back({static_cast<int>(i + 1), bankroll[i]});
        return curve;
    }
    // Each stretch contributes its lowest and highest point, in hand order, so swings stay visible.
    const std::size_t stretches = std::max<std::size_t>(1, maxPoints / 2);
    for (std::size_t s = 0; s < stretches; ++s) {
        const std::size_t begin = s * n / stretches, end = (s + 1) * n / stretches;
        if (begin >= end) continue;
        std::size_t lo = begin, hi = begin;
        for (std::size_t i = begin; i < end; ++i) {
            if (bankroll[i] < bankroll[lo]) lo = i;
            if (bankroll[i] > bankroll[hi]) hi = i;
        }
        const std::size_t a = std::min(lo, hi), b = std::max(lo, hi);
        curve.push_back({static_cast<int>(a + 1), bankroll[a]});
        if (b != a) curve.push_back({static_cast<int>(b + 1), bankroll[b]});
    }
    if (curve.back().hand != static_cast<int>(n)) curve.push_back({static_cast<int>(n), bankroll[n - 1]});
    return curve;
}

bool LoadStatistics(const std::string& path, history::HistoryFilter filter, StatisticsData& out,
                    std::string& error, bool lastSession) {
    out = StatisticsData{};
    history::HistoryDb db;
    history::OpenOptions options;
    options.create = false;
    options.setAsideDamaged = false;
    const history::OpenResult opened = db.Open(path, options);
    if (!opened.ok) {
        if (opened.error == history::DbError::Missing) {
            out.curve = ThinCurve({});
            return true;
        }
        error = opened.message;
        return false;
    }
    out.lastSessionId = history::LastSessionId(db);
    if (lastSession) filter.sessionId = out.lastSessionId != 0 ? out.lastSessionId : -1;
    if (!history::LoadSessionTotals(db, out.sessions, error) || !history::LoadSummary(db, filter, out.summary, error))
        return false;
    out.curve = ThinCurve(out.summary.bankroll);
    return true;
}

}  // namespace tavrin
