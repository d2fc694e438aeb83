// tavrin-history: the statistics of the hand history and its CSV export, from the same file and
// with the same summaries as the Statistics window.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/cli/ToolCli.h"
#include "history/Csv.h"
#include "history/HistoryDb.h"
#include "history/HistoryQueries.h"
#include "history/HistoryRecorder.h"
#include "history/Summary.h"

namespace {

using namespace tavrin;
using namespace tavrin::history;

const cli::Tool kTool{
    "tavrin-history",
    "Usage: tavrin-history summary [--session last|ID] [--file PATH]\n"
    "       tavrin-history export hands|decisions FILE.csv [--session last|ID] [--file PATH]\n"
    "\n"
    "Reads the hand history that Tavrin keeps while it plays or watches.\n"
    "\n"
    "summary   prints the sessions, chips won in rounds, end-of-game tokens, how often the advice\n"
    "          was followed with the departures and what they cost, results by starting hand and\n"
    "          by true count, and insurance; the last line is \"hands N net M\".\n"
    "export    writes the hands or the decisions as CSV (RFC 4180, with a header row).\n"
    "\n"
    "--session last   only the latest session (ID: the session of that number)\n"
    "--file PATH      another history file; by default $XDG_DATA_HOME/tavrin/history.sqlite\n"
    "                 (~/.local/share/tavrin/history.sqlite when XDG_DATA_HOME is not set)\n"};

struct Args {
    std::vector<std::string> operands;
    std::string session;  // "", "last" or a number
    std::string file;
};

bool ParseArgs(const std::vector<std::string>& raw, Args& out, std::string& error) {
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const std::string& a = raw[i];
        if (a == "--session" || a == "--file") {
            if (i + 1 >= raw.size()) {
                error = a + " needs a value";
                return false;
            }
            (a == "--session" ? out.session : out.file) = raw[++i];
        } else if (a == "--") {
            for (++i; i < raw.size(); ++i) out.operands.push_back(raw[i]);
        } else if (cli::IsOption(a)) {
            error = "unknown option " + a;
            return false;
        } else {
            out.operands.push_back(a);
        }
    }
    return true;
}

int Body(const cli::Tool& tool, const std::vector<std::string>& raw) {
    Args args;
    std::string error;
    if (!ParseArgs(raw, args, error)) return cli::UsageError(tool, error);
    if (args.operands.empty()) return cli::UsageError(tool, "say summary or export");
    const std::string& verb = args.operands[0];
    std::string what, target;
    if (verb == "summary") {
        if (args.operands.size() != 1) return cli::UsageError(tool, "summary takes no operand");
    } else if (verb == "export") {
        if (args.operands.size() != 3) return cli::UsageError(tool, "export needs hands|decisions and FILE.csv");
        what = args.operands[1];
        target = args.operands[2];
        if (what != "hands" && what != "decisions")
            return cli::UsageError(tool, "export hands or decisions, not " + what);
    } else {
        return cli::UsageError(tool, "unknown command " + verb);
    }

    HistoryFilter filter;
    const bool wantLast = args.session == "last";
    if (!args.session.empty() && !wantLast) {
        char* end = nullptr;
        const long long id = std::strtoll(args.session.c_str(), &end, 10);
        if (end == args.session.c_str() || *end != '\0' || id <= 0)
            return cli::UsageError(tool, "--session takes last or a session number, not " + args.session);
        filter.sessionId = id;
    }

    const std::string path = args.file.empty() ? DefaultHistoryPath() : args.file;
    if (path.empty()) return cli::Fail(tool, "no history file: set XDG_DATA_HOME or HOME, or give --file");
    HistoryDb db;
    OpenOptions options;
    options.create = false;          // reading never creates a history
    options.setAsideDamaged = false;  // nor moves the program's file away
    const OpenResult opened = db.Open(path, options);
    std::vector<HandRow> hands;
    std::vector<DecisionRow> decisions;
    Summary summary;
    if (opened.ok) {
        if (wantLast) {
            filter.sessionId = LastSessionId(db);
            if (filter.sessionId == 0) filter.sessionId = -1;  // no session: select nothing
        }
        const bool loaded = verb == "summary"             ? LoadSummary(db, filter, summary, error)
                            : what == "decisions" ? LoadDecisions(db, filter, decisions, error)
                                                  : LoadHands(db, filter, hands, error);
        if (!loaded) return cli::Fail(tool, path + ": " + error);
    } else if (opened.error != DbError::Missing) {
        return cli::Fail(tool, opened.message);
    }

    if (verb == "summary") {
        if (!opened.ok) std::printf("No hand history yet (%s).\n", path.c_str());
        std::fputs(FormatSummary(summary).c_str(), stdout);
        return 0;
    }
    const std::string csv = what == "hands" ? HandsCsv(hands) : DecisionsCsv(decisions);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size());
    if (!cli::WriteFileBytes(target, bytes, error)) return cli::Fail(tool, error);
    std::printf("%zu %s written to %s\n", what == "hands" ? hands.size() : decisions.size(), what.c_str(),
                target.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tavrin::cli::Run(kTool, argc, argv, Body); }
