#pragma once
// The news ticker's file, text and scrolling, without any window code.
//
// The file is plain text of five-line records: start time, end time, seconds, tag, message.
// Lines end in CR, LF or CR LF; empty lines are skipped and do not count. A time line reads
// "month/day/year hour:minute", with a blank or a dash between date and time and an optional
// "PM" that adds 12 to the hour (12:30 PM is 0:30 of the next day; AM changes nothing). A time
// line with neither blank nor dash ends the parsing; the records completed before it stay. An
// incomplete record at the end is dropped, and so is a last line of a single character that has
// no line end.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

struct TickerItem {
    std::time_t tmStart = 0;  // first moment the message may show (local time)
    std::time_t tmEnd = 0;    // last moment the message may show
    int nSeconds = 0;         // shows while the ticker has run fewer seconds than this
    std::string strTag;       // audience tag, compared exactly
    std::string strText;      // the message, shown as plain text
};

// Reads a time line as local time. False when the line has neither a blank nor a dash.
// Numbers that are missing read as 0.
bool ParseTickerTime(std::string_view line, std::time_t& out);

// A decimal integer from the start of the line: blanks, an optional sign, digits up to the first
// other character; 0 without digits. Clamped to +-100,000,000.
int ParseTickerInt(std::string_view line);

std::vector<TickerItem> ParseTickerFile(std::string_view text);

// The messages that show at `now` after `seconds` seconds of ticker time, in file order, joined
// with " ... ": tag one of `tags`, tmStart <= now <= tmEnd, seconds < nSeconds. Empty when none.
std::string BuildTickerText(const std::vector<TickerItem>& items, const std::vector<std::string>& tags,
                            std::time_t now, int seconds);

// The scrolling of the strip: each paint of a text that does not fit shows it from offset k on,
// followed by " ... " and the text again when the rest is shorter than the strip, and moves k on
// by one character. A text that fits stands still. The offset survives a change of the text; one
// that the new text no longer reaches starts again at 0.
class TickerScroll {
public:
    std::u32string Step(const std::u32string& text, std::size_t fitting);
    std::size_t Offset() const { return m_k; }

private:
    std::size_t m_k = 0;
};

}  // namespace tavrin
