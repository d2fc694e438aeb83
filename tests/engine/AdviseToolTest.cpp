// Runs the built tavrin-advise as a user would: standard input in, letters and exit status out.

#include <gtest/gtest.h>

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

}  // namespace

