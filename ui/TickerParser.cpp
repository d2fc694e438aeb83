#include "ui/TickerParser.h"

#include <algorithm>

namespace tavrin {
namespace {

constexpr long long kClamp = 100000000;

// sscanf-style "%d": leading white space, an optional sign, at least one digit. Moves `pos`
// behind the number; false (pos unchanged) when there is none.
bool ReadNumber(std::string_view s, std::size_t& pos, int& out) {
    std::size_t i = pos;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\v' || s[i] == '\f')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min(kClamp, v * 10 + (s[i] - '0'));
    out = static_cast<int>(negative ? -v : v);
    pos = i;
    return true;
}

bool Expect(std::string_view s, std::size_t& pos, char c) {
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

int ParseTickerInt(std::string_view line) {
    std::size_t pos = 0;
    int v = 0;
    return ReadNumber(line, pos, v) ? v : 0;
}

bool ParseTickerTime(std::string_view line, std::time_t& out) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0;
    std::size_t pos = 0;
    if (ReadNumber(line, pos, month) && Expect(line, pos, '/') && ReadNumber(line, pos, day) &&
        Expect(line, pos, '/')) {
        ReadNumber(line, pos, year);
    }

    std::size_t at = line.find(' ');
    if (at == std::string_view::npos) at = line.find('-');
    if (at == std::string_view::npos) return false;
    while (at < line.size() && (line[at] == ' ' || line[at] == '-')) ++at;
    const std::size_t timeStart = at;
    if (ReadNumber(line, at, hour) && Expect(line, at, ':')) ReadNumber(line, at, minute);

    const std::size_t m = line.find('M', timeStart);
    if (m != std::string_view::npos && m > timeStart && line[m - 1] == 'P') hour += 12;

    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;  // the wall-clock time of that day, summer or winter
    out = std::mktime(&tm);
    return true;
}

std::vector<TickerItem> ParseTickerFile(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            const std::string_view last = text.substr(pos);
            if (last.size() > 1) lines.push_back(last);
            break;
        }
        if (end > pos) lines.push_back(text.substr(pos, end - pos));
        pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }

    std::vector<TickerItem> items;
    for (std::size_t i = 0; i + 5 <= lines.size(); i += 5) {
        TickerItem item;
        if (!ParseTickerTime(lines[i], item.tmStart) || !ParseTickerTime(lines[i + 1], item.tmEnd)) break;
        item.nSeconds = ParseTickerInt(lines[i + 2]);
        item.strTag = std::string(lines[i + 3]);
        item.strText = std::string(lines[i + 4]);
        items.push_back(std::move(item));
    }
    return items;
}

std::string BuildTickerText(const std::vector<TickerItem>& items, const std::vector<std::string>& tags,
                            std::time_t now, int seconds) {
    std::string text;
    for (const TickerItem& item : items) {
        if (std::find(tags.begin(), tags.end(), item.strTag) == tags.end()) continue;
        if (!(item.tmStart <= now && now <= item.tmEnd && seconds < item.nSeconds)) continue;
        if (!text.empty()) text += " ... ";
        text += item.strText;
    }
    return text;
}

std::u32string TickerScroll::Step(const std::u32string& text, std::size_t fitting) {
    if (fitting >= text.size()) return text;
    if (m_k >= text.size()) m_k = 0;
    std::u32string piece = text.substr(m_k);
    if (piece.size() < fitting) piece += U" ... " + text;
    if (++m_k >= text.size()) m_k = 0;
    return piece;
}

}  // namespace tavrin
