#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "tests/process.h"

namespace zellmar {
namespace {

using testing::lines;
using testing::runProcess;
using testing::tempFile;

const std::string kCli = ZELLMAR_CLI;
const std::string kProved = "h8 h9 i7 i8 g7 g9 h6 j9";
// An engine that answers every move with H8, which is always taken.
const std::string kOccupier = "sh -c 'while read l; do case \\$l in START*) echo OK;; "
                              "BEGIN|TURN*|DONE) echo 7,7;; esac; done'";

// The output without the times, which differ from run to run.
std::string withoutTimes(const std::string& out) {
    return std::regex_replace(out, std::regex("; [0-9.]+ s\n"), "\n");
}

// The proof's line as a book source: after I9 the threat search wins
// against every White reply.
std::string provedSource() {
    return tempFile("playout-proof.txt", kProved + " i9\n");
}

TEST(CliPlayout, EveryOrientationOfAProvedLineIsWonTheSameWithJobs) {
    const std::string source = provedSource();
    const std::string command =
        kCli + " book playout --source " + source + " --moves '" + kProved + "' --seed 5 --time 10";
    const auto one = runProcess(command);
    const auto two = runProcess(command + " --jobs 2");
    std::remove(source.c_str());
    ASSERT_EQ(one.status, 0) << one.out << one.err;
    ASSERT_EQ(two.status, 0) << two.out << two.err;
    EXPECT_EQ(withoutTimes(one.out), withoutTimes(two.out));
    const auto out = lines(one.out);
    ASSERT_EQ(out.size(), 20u) << one.out;
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_NE(out[i].find(i % 2 ? " baseline: won in " : " random: won in "),
                  std::string::npos)
            << out[i];
        EXPECT_NE(out[i].find("; left the book at move 11 with a threat win"), std::string::npos)
            << out[i];
    }
    EXPECT_EQ(out[0].rfind("H8 H9 I7 I8 G7 G9 H6 J9 random: ", 0), 0u) << out[0];
    const std::string won = "won 8, lost 0, drawn 0, White failed 0; left the book with a threat "
                            "win 8, without one 0, ended in the book 0";
    EXPECT_EQ(out[16], "random: 8 games: " + won);
    EXPECT_EQ(out[17], "baseline: 8 games: " + won);
    EXPECT_EQ(out[18].rfind("total: 8 starts, 16 games: won 16, lost 0, drawn 0, White failed 0; "
                            "left the book with a threat win 16, without one 0, ended in the book "
                            "0; ",
                            0),
              0u)
        << out[18];
    EXPECT_EQ(out[19], "held to the promise: 8 starts, 16 games, not won 0");
}

// A game Black does not win fails the run; where Black left the book
// without a threat win, the position is given as the book's eighth holds it.
TEST(CliPlayout, AGameNotWonFailsTheRunAndTellsWhere) {
    const std::string source = provedSource();
    const auto r =
        runProcess(kCli + " book playout --source " + source + " --moves 'h8 ha' " +
                   "--orientation 3 --time 10 --nodes 20 --baseline \"" + kOccupier + "\"");
    std::remove(source.c_str());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    const std::string out = withoutTimes(r.out);
    EXPECT_NE(out.find("H8 H6 baseline: White failed after 3 moves; left the book at move 3 "
                       "without a threat win\n"
                       "  White failed: illegal move 7,7\n"
                       "  moves: H8 H6 "),
              std::string::npos)
        << r.out;
    EXPECT_NE(out.find("  uncovered: h8 h10\n"), std::string::npos) << r.out;
    EXPECT_NE(out.find("held to the promise: 1 start, 2 games, not won 1\n"), std::string::npos)
        << r.out;
}

TEST(CliPlayout, BadInputIsRefusedBeforeAnyGame) {
    const struct {
        std::string args;
        std::string error;
    } cases[] = {
        {"--moves 'h8 a1'", "error: --moves: not a book line: "},
        {"--moves 'h8 h9' --answers /dev/null", "error: give --moves or --answers, not both"},
        {"--moves 'h8 h9' --orientation 9", "error: --orientation "},
        {"--moves 'h8 h9' --baseline false", "error: the baseline engine \"false\" did not start"},
    };
    for (const auto& c : cases) {
        const auto r = runProcess(kCli + " book playout " + c.args);
        EXPECT_EQ(r.status, 2) << c.args << r.out;
        EXPECT_TRUE(r.out.empty()) << c.args << r.out;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args << r.err;
    }
}

// A finished game is no start: it is said as everywhere else, and it is no fault.
TEST(CliPlayout, AFinishedGameIsSaidAndPlaysNothing) {
    const auto r = runProcess(kCli + " book playout --moves 'h8 a1 i8 a2 j8 a3 k8 a4 l8'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "game over: Black has five\n");
}

} // namespace
} // namespace zellmar
