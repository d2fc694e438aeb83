#include "tools/advise/AdviseLine.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <istream>
#include <mutex>
#include <ostream>

namespace tavrin::advise {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits on runs of blanks; empty fields never appear.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && IsBlank(line[pos])) ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && !IsBlank(line[pos])) ++pos;
        if (pos > start) fields.push_back(line.substr(start, pos - start));
    }
    return fields;
}

bool ParseFlag(std::string_view text, bool& flag) {
    if (text == "0" || text == "1") {
        flag = text == "1";
        return true;
    }
    return false;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

bool ParseCard(std::string_view text, Card& card) {
    int rank = 0;
    if (text.size() == 1) {
        switch (text[0]) {
            case 'J': case 'j': rank = kRankJack; break;
            case 'Q': case 'q': rank = kRankQueen; break;
            case 'K': case 'k': rank = kRankKing; break;
            case 'A': case 'a': rank = kRankAce; break;
            case 'X': case 'x': rank = kRankFaceDown; break;
            default:
                if (text[0] >= '2' && text[0] <= '9') rank = text[0] - '0';
        }
    } else if (text == "10") {
        rank = 10;
    }
    if (rank == 0) return false;
    card = Card(rank, kSuitNone);
    return true;
}

bool ParseHand(std::string_view text, std::vector<Card>& hand, std::string& error) {
    hand.clear();
    if (text == "-") return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                               : comma - start);
        Card card;
        if (item.empty()) {
            error = "empty card in hand " + Quoted(text);
            return false;
        }
        if (!ParseCard(item, card)) {
            error = "bad card " + Quoted(item) + " in hand";
            return false;
        }
        hand.push_back(card);
        if (comma == std::string_view::npos) return true;
        start = comma + 1;
    }
}

bool ParseInt(std::string_view text, int& value) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+') ++begin;  // from_chars takes '-' only
    if (begin == end) return false;
    int parsed = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, parsed);
    if (ec != std::errc() || ptr != end) return false;
    value = parsed;
    return true;
}

bool ParseAdviseLine(std::string_view line, AdviseQuery& query, std::string& error) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() != 6) {
        error = "expected 6 fields (COUNT SPLITAA RUNNING CARDSLEFT DEALER HAND), found " +
                std::to_string(fields.size());
        return false;
    }
    AdviseQuery parsed;
    if (!ParseFlag(fields[0], parsed.bCardCount)) {
        error = "COUNT must be 0 or 1, not " + Quoted(fields[0]);
        return false;
    }
    if (!ParseFlag(fields[1], parsed.bSplitAAOnly)) {
        error = "SPLITAA must be 0 or 1, not " + Quoted(fields[1]);
        return false;
    }
    if (!ParseInt(fields[2], parsed.nRunningCount)) {
        error = "RUNNING must be a whole number, not " + Quoted(fields[2]);
        return false;
    }
    if (!ParseInt(fields[3], parsed.nCardsLeft)) {
        error = "CARDSLEFT must be a whole number, not " + Quoted(fields[3]);
        return false;
    }
    if (fields[4] == "-") {
        parsed.bHasDealer = false;
    } else if (ParseCard(fields[4], parsed.dealer)) {
        parsed.bHasDealer = true;
    } else {
        error = "bad dealer card " + Quoted(fields[4]);
        return false;
    }
    if (!ParseHand(fields[5], parsed.hand, error)) return false;
    query = std::move(parsed);
    return true;
}

void ApplyQuery(CTavrinBoard& board, const AdviseQuery& query) {
    std::lock_guard<std::recursive_mutex> hold(board.m_lock);
    board.m_bCardCount = query.bCardCount ? 1 : 0;
    board.m_bSplitAAOnly = query.bSplitAAOnly ? 1 : 0;
    board.m_nRunningCount = query.nRunningCount;
    board.m_nRoundCount = 0;
    board.m_nCardsLeft = query.nCardsLeft;
    board.m_handDealer.RemoveAll();
    if (query.bHasDealer) board.m_handDealer.Add(query.dealer);
    board.m_handPlayer.RemoveAll();
    for (const Card& card : query.hand) board.m_handPlayer.Add(card);
}

Advice Advise(CTavrinBoard& board, const AdviseQuery& query) {
    std::lock_guard<std::recursive_mutex> hold(board.m_lock);
    ApplyQuery(board, query);
    using Question = AdviseQuery::Question;
    if (query.question == Question::kInsurance) {
        board.m_bBuyInsurance = query.bBuyInsurance ? 1 : 0;
        return ExplainAdvice(board, AdviceQuestion::kInsurance);
    }
    if (query.question == Question::kBet) {
        board.m_bActionShown = true;
        board.m_bBetting = true;
        board.m_nBaseBet = query.nBaseBet;
        board.m_nBetValue = query.nBetValue;
        return ExplainAdvice(board, AdviceQuestion::kTable);
    }
    if (!query.bHasSleeve && !query.bNoDouble) return ExplainAdvice(board, AdviceQuestion::kHand);
    // The table as the play step would see it: the buttons shown, the sleeve card in use.
    board.m_bActionShown = true;
    board.m_bBetting = false;
    board.m_bHitShown = true;
    board.m_bDoubleOffered = query.bNoDouble ? 0 : 1;
    board.m_bUseWild = query.bHasSleeve ? 1 : 0;
    board.m_cardSleeve = query.bHasSleeve ? query.sleeve : Card();
    return ExplainAdvice(board, AdviceQuestion::kTable);
}

const char* MoveName(char letter) {
    switch (letter) {
        case 'H': return "hit";
        case 'S': return "stand";
        case 'D': return "double down";
        case 'P': return "split";
        case kAdviceUseSleeve: return "use the sleeve card";
        case kAdviceBuyInsurance: return "buy insurance";
        case kAdviceDeclineInsurance: return "decline insurance";
        case kAdviceBet: return "bet";
        default: return "?";
    }
}

namespace {

// A bet amount of the game's list, as its index (0 for 5 ... 5 for 50); -1 for any other.
int BetIndex(std::string_view text) {
    int amount = 0;
    if (!ParseInt(text, amount)) return -1;
    for (int i = 0; i < 6; ++i)
        if (kBetValues[i].amount == amount) return i;
    return -1;
}

}  // namespace

ArgsResult ParseAdviseArgs(const std::vector<std::string_view>& args, AdviseQuery& query,
                           std::string& error) {
    AdviseQuery parsed;
    bool haveDealer = false;
    bool haveHand = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view name = args[i];
        std::string_view value;
        bool hasInlineValue = false;
        if (const std::size_t eq = name.find('='); name.starts_with("--") && eq != name.npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasInlineValue = true;
        }
        const bool takesValue = name == "--dealer" || name == "--hand" || name == "--running" ||
                                name == "--cards-left" || name == "--sleeve" ||
                                name == "--base-bet" || name == "--bet-value";
        const bool isFlag = name == "--count" || name == "--split-aa-only" ||
                            name == "--no-double" || name == "--insurance" ||
                            name == "--buy-insurance" || name == "--bet";
        if (name == "--help" || name == "-h") return ArgsResult::kHelp;
        if (!takesValue && !isFlag) {
            error = "unknown argument " + Quoted(args[i]);
            return ArgsResult::kError;
        }
        if (!takesValue && hasInlineValue) {
            error = std::string(name) + " takes no value";
            return ArgsResult::kError;
        }
        if (takesValue && !hasInlineValue) {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return ArgsResult::kError;
            }
            value = args[++i];
        }
        if (name == "--no-double") {
            parsed.bNoDouble = true;
        } else if (name == "--insurance") {
            parsed.question = AdviseQuery::Question::kInsurance;
        } else if (name == "--buy-insurance") {
            parsed.bBuyInsurance = true;
        } else if (name == "--bet") {
            parsed.question = AdviseQuery::Question::kBet;
        } else if (name == "--sleeve") {
            if (!ParseCard(value, parsed.sleeve) || parsed.sleeve.m_nRank == kRankFaceDown) {
                error = "bad sleeve card " + Quoted(value) + " (see --help for the notation)";
                return ArgsResult::kError;
            }
            parsed.bHasSleeve = true;
        } else if (name == "--base-bet") {
            parsed.nBaseBet = BetIndex(value);
            if (parsed.nBaseBet < 0) {
                error = "--base-bet must be 5, 10, 15, 20, 25 or 50, not " + Quoted(value);
                return ArgsResult::kError;
            }
        } else if (name == "--bet-value") {
            const int index = value == "current" ? -1 : BetIndex(value);
            parsed.nBetValue = index + 1;
            if (value != "current" && index < 0) {
                error = "--bet-value must be current, 5, 10, 15, 20, 25 or 50, not " + Quoted(value);
                return ArgsResult::kError;
            }
        } else         if (name == "--count") {
            parsed.bCardCount = true;
        } else if (name == "--split-aa-only") {
            parsed.bSplitAAOnly = true;
        } else if (name == "--running") {
            if (!ParseInt(value, parsed.nRunningCount)) {
                error = "--running needs a whole number, not " + Quoted(value);
                return ArgsResult::kError;
            }
        } else if (name == "--cards-left") {
            if (!ParseInt(value, parsed.nCardsLeft)) {
                error = "--cards-left needs a whole number, not " + Quoted(value);
                return ArgsResult::kError;
            }
        } else if (name == "--dealer") {
            if (value == "-") {
                parsed.bHasDealer = false;
            } else if (ParseCard(value, parsed.dealer)) {
                parsed.bHasDealer = true;
            } else {
                error = "bad dealer card " + Quoted(value) + " (see --help for the notation)";
                return ArgsResult::kError;
            }
            haveDealer = true;
        } else {  // --hand
            if (!ParseHand(value, parsed.hand, error)) {
                error += " (see --help for the notation)";
                return ArgsResult::kError;
            }
            haveHand = true;
        }
    }
    if (parsed.question == AdviseQuery::Question::kMove && (!haveDealer || !haveHand)) {
        error = haveDealer ? "--hand is required" : "--dealer is required";
        return ArgsResult::kError;
    }
    query = std::move(parsed);
    return ArgsResult::kQuery;
}

const char* HelpText() {
    return R"(Usage: tavrin-advise [--explain] --dealer CARD --hand CARDS
                     [--count [--running N] [--cards-left N]] [--split-aa-only]
                     [--sleeve CARD] [--no-double]
       tavrin-advise [--explain] --insurance [--buy-insurance] [count options]
       tavrin-advise [--explain] --bet [--count [--base-bet AMOUNT]] [--bet-value AMOUNT|current]
       tavrin-advise [--explain] < questions.txt
       tavrin-advise --help | --version

With arguments, prints the advised move for one hand as its letter and name, e.g. "H hit", or
with --explain the advice in words, e.g. "Hit — hard 16 against 10".
  --dealer CARD      the dealer's first (up) card, or - for no dealer card
  --hand CARDS       the user's cards, left to right, separated by commas, e.g. 10,6 or A,7;
                     - for no cards
  --count            advise from the count deviations instead of the basic charts
  --running N        running count (default 0)
  --cards-left N     cards left in the six-deck shoe (default 312); the true count is the
                     running count divided by the decks left (1 to 6), truncated toward zero
  --split-aa-only    play only a pair of aces from the pair chart
  --sleeve CARD      an Up Your Sleeve card is held: used when it makes 19, 20 or 21
  --no-double        the table offers no double: a D is played as stand on a soft 18, else hit
  --insurance        answer the insurance question (buy at a true count of 3 or more)
  --buy-insurance    the Buy Insurance option is on: always buy
  --bet              answer the betting question: with --count, units of the base bet by the
                     true count; otherwise the Bet Value setting
  --base-bet AMOUNT  count mode's base bet: 5, 10, 15, 20, 25 or 50 (default 5)
  --bet-value AMOUNT the Bet Value setting: current, 5, 10, 15, 20, 25 or 50 (default current)
  --explain          print the advice in words instead of the letter
  --version          print the program's version

Cards: 2 3 4 5 6 7 8 9 10 J Q K A, and X for a face-down card (letters in either case).

Letters: H hit, S stand, D double down, P split, U use the sleeve card, Y buy insurance,
N decline insurance, B bet.

Without a question, reads one question per line from standard input:
  COUNT SPLITAA RUNNING CARDSLEFT DEALER HAND
COUNT and SPLITAA are 0 or 1, RUNNING and CARDSLEFT whole numbers, DEALER a card or -, HAND
cards separated by commas or -; fields are separated by blanks. Prints one move letter (or with
--explain one line of words) per line, in order; a malformed line prints ? and a reason on
standard error.

Exit status: 0 on success, 1 when any input line was malformed, 2 on bad arguments or
unreadable input.
)";
}

namespace {

// Reads one line (without its '\n') of at most `limit` characters; a longer line is consumed to
// its end and reported through `tooLong`, so that no input grows the line without bound. False at
// the end of the input with nothing read.
bool ReadBoundedLine(std::istream& in, std::string& line, std::size_t limit, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buf = in.rdbuf();
    bool any = false;
    while (true) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        if (line.size() < limit)
            line += static_cast<char>(c);
        else
            tooLong = true;
    }
}

constexpr std::size_t kMaxLineLength = 4096;

}  // namespace

int RunLines(std::istream& in, std::ostream& out, std::ostream& err, bool explain) {
    CTavrinBoard board;
    AdviseQuery query;
    std::string line;
    std::string error;
    std::string answers;
    long lineNumber = 0;
    int status = 0;
    bool tooLong = false;
    errno = 0;
    try {
        while (ReadBoundedLine(in, line, kMaxLineLength, tooLong)) {
            ++lineNumber;
            if (tooLong) {
                answers += '?';
                err << "line " << lineNumber << ": longer than " << kMaxLineLength << " characters\n";
                status = 1;
            } else if (ParseAdviseLine(line, query, error)) {
                const Advice advice = Advise(board, query);
                if (explain)
                    answers += advice.text;
                else
                    answers += advice.letter;
            } else {
                answers += '?';
                err << "line " << lineNumber << ": " << error << '\n';
                status = 1;
            }
            answers += '\n';
            if (answers.size() >= 64 * 1024) {
                out << answers;
                answers.clear();
            }
        }
    } catch (const std::ios_base::failure&) {
        // A read error inside the stream buffer (standard input is a folder, a device fails).
        in.setstate(std::ios::badbit);
    }
    out << answers;
    out.flush();
    if (in.bad()) {
        err << "tavrin-advise: cannot read the questions: " << std::strerror(errno != 0 ? errno : EIO) << '\n';
        return 2;
    }
    return status;
}

}  // namespace tavrin::advise
