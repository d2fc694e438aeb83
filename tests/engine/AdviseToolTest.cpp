// Runs the built tavrin-advise as a user would: standard input in, letters and exit status out.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tools/RunTool.h"

namespace {

using RunResult = tavrin::test::ToolResult;

RunResult RunAdvise(std::vector<std::string> args, const std::string& input) {
    return tavrin::test::RunTool(TAVRIN_ADVISE_BIN, std::move(args), input);
}

TEST(AdviseToolTest, AnswersStandardInput) {
    const RunResult good = RunAdvise({}, "0 0 0 312 10 10,6\n0 0 0 312 6 10,6\n1 0 -13 52 10 8,8\n");
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_EQ(good.out, "H\nS\nP\n");
    EXPECT_EQ(good.err, "");

    const RunResult bad = RunAdvise({}, "0 0 0 312 10 10,6\n0 0 0 312 10 10,Z\n0 0 0 312 A 5,6\n");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out, "H\n?\nH\n");
    EXPECT_NE(bad.err.find("line 2"), std::string::npos) << bad.err;
}

TEST(AdviseToolTest, AnswersOneHandFromArguments) {
    const RunResult hit = RunAdvise({"--dealer", "10", "--hand", "10,6"}, "");
    EXPECT_EQ(hit.exitCode, 0);
    EXPECT_EQ(hit.out, "H hit\n");

    const RunResult stand =
        RunAdvise({"--dealer", "10", "--hand", "10,6", "--count", "--running", "5", "--cards-left",
             "200"},
            "");
    EXPECT_EQ(stand.out, "S stand\n");

    const RunResult help = RunAdvise({"--help"}, "");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("X for a face-down card"), std::string::npos);

    const RunResult bad = RunAdvise({"--dealer", "11", "--hand", "10,6"}, "");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("bad dealer card"), std::string::npos) << bad.err;
}

// --explain prints the engine's words, one line per question; the soft 18 that cannot double
// stands.
TEST(AdviseToolTest, ExplainsInWords) {
    const RunResult one = RunAdvise({"--explain", "--dealer", "4", "--hand", "A,2,5"}, "");
    EXPECT_EQ(one.exitCode, 0);
    EXPECT_EQ(one.out, "Stand \u2014 soft 18 against 4 (no double after two cards)\n");
    EXPECT_EQ(RunAdvise({"--dealer", "4", "--hand", "A,7", "--no-double"}, "").out, "S stand\n");
    EXPECT_EQ(RunAdvise({"--dealer", "10", "--hand", "10,6", "--sleeve", "4"}, "").out,
              "U use the sleeve card\n");
    EXPECT_EQ(RunAdvise({"--insurance", "--count", "--running", "3", "--cards-left", "52"}, "").out,
              "Y buy insurance\n");
    EXPECT_EQ(RunAdvise({"--explain", "--bet", "--count", "--base-bet", "10", "--running", "3",
                         "--cards-left", "52"}, "").out,
              "Bet 20 \u2014 true count +3: 2 units of 10\n");

    const RunResult lines = RunAdvise({"--explain"}, "0 0 0 312 3 10,2\n0 0 0 312 5 A,6\n");
    EXPECT_EQ(lines.exitCode, 0);
    EXPECT_EQ(lines.out, "Hit \u2014 hard 12 against 3\nDouble \u2014 soft 17 against 5\n");
}

// Rules questions: the value off the top on the last line, the chart's shape and codes, one
// hand's values, and the built-in chart's differences with their costs.
TEST(AdviseToolTest, AnswersRulesQuestions) {
    const RunResult edge = RunAdvise({"--rules", "1D H17 NDAS", "--edge"}, "");
    EXPECT_EQ(edge.exitCode, 0) << edge.err;
    const std::string last = edge.out.substr(edge.out.rfind('\n', edge.out.size() - 2) + 1);
    EXPECT_EQ(last, "ev -0.1517%\n");
    EXPECT_EQ(edge.out.rfind("rules 1D H17 NDAS DOA SP4 NS PEEK 3:2\n", 0), 0u) << edge.out;

    const RunResult chart = RunAdvise({"--rules=6D S17 DAS LS", "--chart"}, "");
    EXPECT_EQ(chart.exitCode, 0) << chart.err;
    EXPECT_NE(chart.out.find("\n        2  3  4  5  6  7  8  9  T  A\n"), std::string::npos) << chart.out;
    EXPECT_NE(chart.out.find("\nhard 5  H  H  H  H  H  H  H  H  H  H\n"), std::string::npos);
    EXPECT_NE(chart.out.find("\nhard 16 S  S  S  S  S  H  H  Rh Rh Rh\n"), std::string::npos);
    EXPECT_NE(chart.out.find("\nsoft 18 S  Ds Ds Ds Ds S  S  H  H  H\n"), std::string::npos);
    EXPECT_NE(chart.out.find("\nA,A     Ph Ph Ph Ph P  Ph Ph Ph Ph Ph\n"), std::string::npos);
    EXPECT_EQ(std::count(chart.out.begin(), chart.out.end(), '\n'), 1 + 1 + 17 + 9 + 10);

    const RunResult ev = RunAdvise({"--rules", "6D S17 DAS LS", "--ev", "T,6 vs T"}, "");
    EXPECT_EQ(ev.exitCode, 0) << ev.err;
    EXPECT_EQ(ev.out,
              "rules 6D S17 DAS DOA SP4 LS PEEK 3:2\n"
              "T,6 vs T (given no dealer blackjack)\n"
              "Stand -54.0954%\nHit -53.4676%\nDouble -106.9351%\nSurrender -50.0000%\n"
              "best Surrender\n");

    const RunResult same = RunAdvise({"--rules", "6D S17 DAS", "--compare-builtin"}, "");
    EXPECT_NE(same.out.find("the built-in chart is the exact best play for these rules"),
              std::string::npos) << same.out;
    const RunResult h17 = RunAdvise({"--rules", "6D H17 DAS LS", "--compare-builtin"}, "");
    EXPECT_NE(h17.out.find("\nhard 16 v T: chart H, exact Rh, costs "), std::string::npos) << h17.out;
    EXPECT_NE(h17.out.find("\n8,8 v A: chart P, exact R, costs "), std::string::npos) << h17.out;
}

}  // namespace
