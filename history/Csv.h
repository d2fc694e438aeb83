#pragma once
// CSV as RFC 4180 has it: a header row, fields separated by commas, records ended by CRLF, and
// a field quoted (its quotes doubled) when it holds a comma, a quote, CR or LF.

#include <string>
#include <vector>

#include "history/HistoryQueries.h"

namespace tavrin::history {

std::string CsvField(const std::string& text);
std::string CsvRecord(const std::vector<std::string>& fields);

std::string HandsCsv(const std::vector<HandRow>& hands);
std::string DecisionsCsv(const std::vector<DecisionRow>& decisions);

// "2026-12-13T05:40:12Z".
std::string IsoTime(std::int64_t ms);

}  // namespace tavrin::history
