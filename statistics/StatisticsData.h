#pragma once
// What the Statistics window shows, loaded from the history file in one go: the per-session
// totals and, for the chosen scope, the hands, decisions and games with their summary and the
// bankroll curve (thinned to at most kMaxCurvePoints, keeping each stretch's low and high).

#include <string>
#include <vector>

#include "history/HistoryQueries.h"
#include "history/Summary.h"

namespace tavrin {

inline constexpr std::size_t kMaxCurvePoints = 4000;

struct CurvePoint {
    int hand = 0;  // 1-based hand number within the scope
    int net = 0;   // running net after that hand
};

struct StatisticsData {
    std::vector<history::SessionTotals> sessions;
    history::Summary summary;
    std::vector<CurvePoint> curve;
    std::int64_t lastSessionId = 0;
};

// Reads everything for `filter` from the file at `path` (opened for reading: never created or
// moved); with `lastSession` the filter's session is the newest one that played. False with
// `error` set when the file cannot be read; a missing file is an empty history.
bool LoadStatistics(const std::string& path, history::HistoryFilter filter, StatisticsData& out,
                    std::string& error, bool lastSession = false);

// The curve of running nets, thinned as said above.
std::vector<CurvePoint> ThinCurve(const std::vector<int>& bankroll, std::size_t maxPoints = kMaxCurvePoints);

}  // namespace tavrin
