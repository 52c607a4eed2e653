/*
 * Runs the built command-line program's match mode as a child process and checks what it prints
 * and how it exits. The engine under test plays a baseline engine, broken opponents given as shell
 * commands, and games started from an openings file. The last stdout line carries the score, and
 * earlier lines list each game's moves. A bad openings file must stop the run with status 2 before
 * anything appears on stdout.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/match.h"
#include "tests/process.h"

namespace zellmar {
namespace {

// Paths to the program and to the baseline engine come from build-time macros, so the tests run
// the binaries the build produced.
const std::string kCli = ZELLMAR_CLI;
const std::string kBaseline = ZELLMAR_BASELINE;

// Drops trailing newlines, then keeps the text after the last newline left; with no newline, rfind
// gives npos, npos + 1 wraps to 0 and the whole string is kept, so "a", newline, "b", newline
// gives "b".
std::string lastLine(const std::string& out) {
    std::string s = out;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s.substr(s.rfind('\n') + 1);
}

// Two games with one colour each for the engine; as Black its first recorded move is H8.
TEST(Match, ZellmarBeatsTheBaselineWithEitherColour) {
    const auto r = testing::runProcess(kCli + " match --engine " + kBaseline +
                                       " --games 2 --time-per-move 1500");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lastLine(r.out), "zellmar 2, opponent 0, draws 0") << r.out;
    EXPECT_NE(r.out.find("game 1: zellmar Black: H8 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("game 2: zellmar White: "), std::string::npos) << r.out;
}

// In the scripts, the backslash before $l keeps the runner's shell, which sees the engine inside
// double quotes, from expanding it, so the engine's own sh reads each line into l.
TEST(Match, MisbehavingOpponentsLoseWithoutHarmingTheRunner) {
    const struct {
        const char* name;
        const char* engine;
        const char* reason;
    } cases[] = {
        {"crashes at once", "false", "did not start"},
        {"never moves", "sh -c 'read a; echo OK; sleep 20'", "late move"},
        {"plays an occupied point",
         "sh -c 'while read l; do case \\$l in START*) echo OK;; "
         "BEGIN|TURN*|DONE) echo 7,7;; esac; done'",
         "illegal move 7,7"},
        {"answers garbage",
         "sh -c 'while read l; do case \\$l in START*) echo OK;; "
         "BEGIN|TURN*|DONE) echo hello;; esac; done'",
         "illegal answer \"hello\""},
        {"dies mid-game", "sh -c 'read a; echo OK; read b; exit 3'", "crashed"},
    };
    // Each broken opponent must lose both games with its reason printed, while the runner itself
    // still exits with status 0.
    for (const auto& c : cases) {
        const auto r = testing::runProcess(
            kCli + " match --games 2 --time-per-move 300 --engine \"" + c.engine + "\"");
        EXPECT_EQ(r.status, 0) << c.name << r.err;
        EXPECT_EQ(lastLine(r.out), "zellmar 2, opponent 0, draws 0") << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find(c.reason), std::string::npos) << c.name << "\n" << r.out;
    }
}

TEST(Match, OpeningsAreSwappedBetweenColours) {
    // mkstemp replaces the X's with a unique name and opens the file; the opening is written and
    // the descriptor closed before the run reads the file by path.
    char path[] = "/tmp/zellmar-openings-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string text = "# two stones each\nh8 i9 h9 i8\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    const auto r = testing::runProcess(kCli + " match --engine " + kBaseline +
                                       " --games 2 --swap --time-per-move 300 --openings " + path);
    // Removed before the assertions, so a failing ASSERT that leaves the test does not leave the
    // file behind.
    std::remove(path);
    ASSERT_EQ(r.status, 0) << r.err;
    // With --swap both games replay the same four opening moves while the engine changes colour.
    EXPECT_NE(r.out.find("game 1: zellmar Black: H8 I9 H9 I8 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("game 2: zellmar White: H8 I9 H9 I8 "), std::string::npos) << r.out;
}

// An opening that already holds a five leaves no game to play; a directory
// is no openings file. Both are refused before any engine starts.
TEST(Match, OpeningsThatAreNoGameAreRefused) {
    const std::string five = testing::tempFile(
        "five-openings.txt", "h8 i9 h9 i8\na1 a15 b1 b15 c1 c15 d1 d15 e1 # Black's five\n");
    const std::string dir = ::testing::TempDir();
    const struct {
        std::string file;
        std::string error;
    } cases[] = {
        {five, "error: " + five + ":2: move 9 makes five"},
        {dir, "error: cannot read the openings file \"" + dir + "\": it is a directory"},
    };
    for (const auto& c : cases) {
        const auto r = testing::runProcess(kCli + " match --engine " + kBaseline +
                                           " --games 1 --openings " + c.file);
        EXPECT_EQ(r.status, 2) << c.file;
        EXPECT_TRUE(r.out.empty()) << r.out;
        // rfind from position 0 matches only at the start, so this checks that stderr begins with
        // the expected error.
        EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << r.err;
    }
    std::remove(five.c_str());
}

} // namespace
} // namespace zellmar
