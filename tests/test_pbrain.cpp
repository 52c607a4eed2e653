/*
 * Checks PbrainSession, which reads protocol lines from a game manager and answers through a
 * callback, and the program built on it. Most tests feed lines to a Session whose chooser returns
 * the first free point from the top-left, then compare the replies. Others let a real engine move,
 * check what INFO sets, bound the move time from moveBudgetMs, and run the built binary. Those
 * runs check that stdout holds only protocol lines and that END cuts a running search short.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/pbrain.h"
#include "engine/engine.h"
#include "tests/process.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::engine;
using testing::game;

using testing::ReporterScope;

// A session whose moves come from a stand-in: the first free point from the
// top-left, with the game it was shown kept for inspection.
struct Session {
    // Replies collect in out. The chooser records the moves and budget it was given and scans x
    // outer, y inner, so its first answers are 0,0 then 0,1; it gives -1,-1 only when every point
    // is taken.
    Session() : session(said, [this](const std::string& l) { out.push_back(l); }) {
        session.setChooser([this](const std::vector<Point>& moves, int64_t budgetMs) {
            shown = moves;
            budget = budgetMs;
            for (int x = 0; x < 15; ++x)
                for (int y = 0; y < 15; ++y) {
                    bool taken = false;
                    for (const Point& m : moves) taken = taken || (m.x == x && m.y == y);
                    if (!taken) return Point{x, y};
                }
            return Point{-1, -1};
        });
    }
    std::vector<std::string> feed(const std::vector<std::string>& lines) {
        out.clear();
        // handle is called before the && is tested, so it runs for every line even after one has
        // returned false, and open stays false from then on.
        for (const auto& l : lines) open = session.handle(l) && open;
        return out;
    }
    std::vector<std::string> out;
    std::vector<Point> shown;
    int64_t budget = -1;
    bool open = true;
    testing::RecordingReporter said;
    // Declared after out and said, which its constructor uses, so both are built before it.
    PbrainSession session;
};

// After TURN 7,7 our reply 0,0 is the last move, so the first TAKEBACK 0,0 removes it and later
// ones fail because 7,7 is last again. In BOARD entries field 1 is our stone and field 2 the
// opponent's: one of ours against two of theirs leaves us to move, while two of ours against none
// is refused.
TEST(Pbrain, CommandsAndReplies) {
    ReporterScope scope;
    const struct {
        std::vector<std::string> in;
        std::vector<std::string> out;
    } cases[] = {
        {{"BEGIN"}, {"ERROR START first"}},
        {{"START 20"}, {"ERROR unsupported board size"}},
        {{"RECTSTART 15,15"}, {"ERROR unsupported board size"}},
        {{"START 15", "BEGIN"}, {"OK", "0,0"}},
        {{"start 15", "turn 0,0"}, {"OK", "0,1"}},
        {{"START 15", "TURN 7,7", "TURN 7,7"}, {"OK", "0,0", "ERROR the point 7,7 is taken"}},
        {{"START 15", "TURN 15,3", "TURN a,b"},
         {"OK", "ERROR bad move \"15,3\"", "ERROR bad move \"a,b\""}},
        {{"START 15", "TURN 7,7", "TAKEBACK 0,0", "TAKEBACK 0,0", "TAKEBACK 0,0"},
         {"OK", "0,0", "OK", "ERROR TAKEBACK 0,0 is not the last move",
          "ERROR TAKEBACK 0,0 is not the last move"}},
        {{"START 15", "RESTART", "BEGIN"}, {"OK", "OK", "0,0"}},
        {{"START 15", "FOO"}, {"OK", "UNKNOWN FOO"}},
        // A reply that quotes the manager is one printable line, whatever
        // bytes the quote holds: a carriage return never splits it.
        {{"START 15", "FOO\r0,0", "TURN 7,7", "TURN 7\r,7"},
         {"OK", "UNKNOWN FOO\\x0d0,0", "0,0", "ERROR the point 7\\x0d,7 is taken"}},
        {{"START 15", std::string("F\0O\xff\xfe\x7f", 6), "TURN \xe4\xb8\x80"},
         {"OK", "UNKNOWN F\\x00O\\xff\\xfe\\x7f", "ERROR bad move \"\\xe4\\xb8\\x80\""}},
        {{"ABOUT"},
         {"name=\"Zellmar\", version=\"1.22\", author=\"Zellmar developers\", "
          "country=\"Unknown\""}},
        {{"START 15", "INFO timeout_turn 1000", "INFO max_memory 83886080", "INFO rule 0"}, {"OK"}},
        {{"START 15", "BOARD", "7,7,1", "8,8,2", "9,9,2", "DONE"}, {"OK", "0,0"}},
        {{"START 15", "BOARD", "7,7,1", "8,8,1", "DONE"},
         {"OK", "ERROR bad BOARD position: stone counts do not allow us to move"}},
        // A bad BOARD block gets one answer at DONE: its first bad entry.
        {{"START 15", "BOARD", "7,7,3", "DONE"},
         {"OK", "ERROR continuous game is not supported (BOARD field 3)"}},
        {{"START 15", "BOARD", "7,7,1", "7,7,2", "DONE"}, {"OK", "ERROR BOARD lists 7,7 twice"}},
        {{"START 15", "BOARD", "6,6,1", "7;7", "7,7,3", "7,7,9", "DONE"},
         {"OK", "ERROR bad BOARD line \"7;7\""}},
        // A finished game asks for no move; taking its five back goes on.
        {{"START 15", "BOARD", "3,7,1", "4,7,1", "5,7,1", "6,7,1", "7,7,1", "0,0,2", "0,2,2",
          "0,4,2", "0,6,2", "0,8,2", "DONE"},
         {"OK", "ERROR game over: Black has five"}},
        {{"START 15", "TURN 7,7", "TURN 8,7", "TURN 9,7", "TURN 10,7", "TURN 11,7", "TAKEBACK 11,7",
          "TURN 12,12", "TURN 13,13"},
         {"OK", "0,0", "0,1", "0,2", "0,3", "ERROR game over: Black has five", "OK", "0,4",
          "ERROR game over: White has five"}},
    };
    // In the last case the opponent's 7,7 to 11,7 make Black's five. After that stone is taken
    // back, our replies 0,0 to 0,4 fill column 0 and give White five on TURN 13,13. No case closes
    // the session.
    for (const auto& c : cases) {
        Session s;
        EXPECT_EQ(s.feed(c.in), c.out) << c.in.back();
        EXPECT_TRUE(s.open);
    }
}

TEST(Pbrain, EndClosesTheSession) {
    Session s;
    s.feed({"START 15", "END"});
    EXPECT_FALSE(s.open);
}

// Stones are replayed Black first, alternating colours and keeping each colour's listed order:
// 7,7, then 8,8, then 6,6.
TEST(Pbrain, BoardIsTurnedIntoAlternatingMoves) {
    ReporterScope scope;
    Session s;
    // We are White: two Black (opponent) stones, one of ours.
    s.feed({"START 15", "BOARD", "7,7,2", "8,8,1", "6,6,2", "DONE"});
    ASSERT_EQ(s.shown.size(), 3u);
    EXPECT_EQ(s.shown[0].x, 7);
    EXPECT_EQ(s.shown[1].x, 8);
    EXPECT_EQ(s.shown[2].x, 6);
}

// INFO rule takes the rule bits (only renju changes the play) and INFO
// engine the engine's name; what it does not know it says in a message.
TEST(Pbrain, InfoChoosesTheRuleAndTheEngine) {
    ReporterScope scope;
    // Of the rule values tried, 4 and 5 set forbiddenMoves, and all but 0 and 4 draw a message.
    // Engine names ignore case, and an unknown or missing name keeps Strong.
    constexpr EngineKind S = EngineKind::Strong, C = EngineKind::Classic;
    const struct {
        const char* info;
        int forbid;
        EngineKind kind;
        const char* message;
    } cases[] = {
        {"rule 0", 0, S, nullptr},         {"rule 4", 1, S, nullptr},
        {"rule 1", 0, S, "rule"},          {"rule 2", 0, S, "rule"},
        {"rule 5", 1, S, "rule"},          {"rule -1", 0, S, "rule"},
        {"rule 16", 0, S, "rule"},         {"rule -4", 0, S, "rule"},
        {"engine classic", 0, C, nullptr}, {"engine strong", 0, S, nullptr},
        {"engine Classic", 0, C, nullptr}, {"engine deep", 0, S, "engine"},
        {"engine", 0, S, "engine"},
    };
    for (const auto& c : cases) {
        Session s;
        const auto out = s.feed({"START 15", std::string("INFO ") + c.info});
        EXPECT_EQ(s.session.engine().game().position.forbiddenMoves, c.forbid) << c.info;
        EXPECT_EQ(s.session.engine().engineKind(), c.kind) << c.info;
        // out[0] is START's OK, so a second line must be the MESSAGE, starting with the topic word
        // and a space.
        const bool message = out.size() == 2 && c.message &&
                             out[1].rfind(std::string("MESSAGE ") + c.message + " ", 0) == 0;
        EXPECT_EQ(message, c.message != nullptr) << c.info;
        EXPECT_EQ(out.size(), c.message ? 2u : 1u) << c.info;
    }
}

// The engine chosen makes the move: its steps are in the log.
TEST(Pbrain, TheChosenEngineMoves) {
    const struct {
        const char* info;
        const char* step;
    } cases[] = {{"INFO engine strong", "Strong:computer wins by fours (VCF), nodes 1\r\n"},
                 {"INFO engine classic", "Solver:computer make 4\r\n"}};
    // Our three on the diagonal from 7,7 gives each engine a win; its own step line in the log
    // shows which engine moved. Replies go to a callback that drops them.
    for (const auto& c : cases) {
        ReporterScope scope;
        PbrainSession session(scope.reporter, [](const std::string&) {});
        for (const char* l : {"START 15", c.info, "INFO timeout_turn 2000", "BOARD", "7,7,1",
                              "0,0,2", "8,8,1", "0,1,2", "9,9,1", "0,14,2", "DONE"})
            session.handle(l);
        const auto log = scope.reporter.logLines();
        EXPECT_NE(std::find(log.begin(), log.end(), c.step), log.end()) << c.info;
    }
}

// Times beyond any game are clamped, never wrapped round into "at once";
// times below zero count as zero.
TEST(Pbrain, AbsurdTimesAreClamped) {
    // Turns of 3e12 ms or the largest int64 must still give at least six days, and -5 must fall in
    // the 50 to 500 ms range that a zero turn gets in the budget test below.
    ReporterScope scope;
    const struct {
        const char* info;
        int64_t atLeast, atMost;
    } cases[] = {
        {"INFO timeout_turn 3000000000000", 6 * 86'400'000LL, kLongestTimeMs},
        {"INFO timeout_turn 9223372036854775807", 6 * 86'400'000LL, kLongestTimeMs},
        {"INFO timeout_turn -5", 50, 500},
    };
    for (const auto& c : cases) {
        Session s;
        s.feed({"START 15", c.info, "BEGIN"});
        EXPECT_GE(s.budget, c.atLeast) << c.info;
        EXPECT_LE(s.budget, c.atMost) << c.info;
    }
}

// Our four in column 3 and the opponent's diagonal four both threaten five; the reply after OK
// must complete ours at 3,2 or 3,7 instead of blocking.
TEST(Pbrain, TheEngineTakesAWinInOne) {
    ReporterScope scope;
    std::vector<std::string> out;
    PbrainSession session(scope.reporter, [&](const std::string& l) { out.push_back(l); });
    for (const char* l : {"START 15", "INFO timeout_turn 2000", "BOARD", "3,3,1", "3,4,1", "3,5,1",
                          "3,6,1", "9,9,2", "10,10,2", "11,11,2", "12,12,2", "DONE"})
        session.handle(l);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[1] == "3,2" || out[1] == "3,7") << out[1];
}

// 1000 ms a turn gives 500 to 850 ms, a 100 ms turn gets exactly the 50 ms floor, and with the
// third limit at 20000 the budget stays at or below a tenth of it.
TEST(Pbrain, MoveBudgetStaysInsideTheLimits) {
    const struct {
        TimeLimits limits;
        int moves;
        int64_t atLeast, atMost;
    } cases[] = {
        {{1000, 0, -1}, 0, 500, 850},
        {{5000, 0, -1}, 30, 3000, 4850},
        {{5000, 180000, 20000}, 30, 50, 20000 / 10},
        {{0, 0, -1}, 0, 50, 500},
        {{100, 0, -1}, 0, 50, 50},
        {{30000, 600000, 600000}, 0, 5000, 30000 - 150},
    };
    for (const auto& c : cases) {
        const int64_t b = moveBudgetMs(c.limits, c.moves);
        EXPECT_GE(b, c.atLeast) << c.limits.turnMs << " " << c.limits.leftMs;
        EXPECT_LE(b, c.atMost) << c.limits.turnMs << " " << c.limits.leftMs;
    }
}

TEST(PbrainProcess, SpeaksOnlyProtocolLinesOnStdout) {
    const auto r = testing::runProcess(ZELLMAR_PBRAIN,
                                       "START 15\nINFO timeout_turn 1500\nBEGIN\nTURN 8,6\nEND\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    size_t at = 0;
    // Splits stdout at each newline; MESSAGE lines are dropped afterwards, so only the replies to
    // START, BEGIN and TURN are counted.
    while (at < r.out.size()) {
        const size_t nl = r.out.find('\n', at);
        lines.push_back(r.out.substr(at, nl - at));
        at = nl + 1;
    }
    std::vector<std::string> moves;
    for (const auto& l : lines)
        if (l.rfind("MESSAGE ", 0) != 0) moves.push_back(l);
    ASSERT_EQ(moves.size(), 3u) << r.out;
    EXPECT_EQ(moves[0], "OK");
    // BEGIN on an empty board is answered at the centre, 7,7, and the reply to TURN 8,6 must not
    // be the point just taken.
    EXPECT_EQ(moves[1], "7,7");
    EXPECT_NE(moves[2], "8,6");
    EXPECT_NE(r.err.find("【黑1-H8】"), std::string::npos) << "the log goes to stderr";
}

// END, or the end of input, while the engine searches: it answers the move
// at once and ends, where the search alone would take a minute.
TEST(PbrainProcess, EndDuringASearchEndsAtOnce) {
    const std::string position =
        "START 15\nINFO timeout_turn 120000\nBOARD\n7,7,2\n8,8,1\n0,0,2\nDONE\n";
    // The END case sends a backslash-n that the shell's printf turns into a newline; the empty
    // case just closes input after the sleep.
    for (const char* end : {"END\\n", ""}) {
        const auto start = std::chrono::steady_clock::now();
        const auto r = testing::runProcess("(printf '" + position + "'; sleep 1; printf '" + end +
                                           "') | " + ZELLMAR_PBRAIN);
        // The one-second sleep before END is subtracted, so seconds counts from END or from the
        // end of input.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - 1;
        std::printf("ended %.2f s after %s\n", seconds, *end ? "END" : "the end of input");
        EXPECT_EQ(r.status, 0) << r.err;
        // A timeout_turn of 120000 ms gives the search far more than 30 s, so ending within that
        // bound shows the search was cut short.
        EXPECT_LT(seconds, 30) << "the search was not cut short";
        std::vector<std::string> replies;
        for (const auto& l : testing::lines(r.out))
            if (l.rfind("MESSAGE ", 0) != 0) replies.push_back(l);
        EXPECT_EQ(replies.size(), 2u) << r.out << "OK and the move";
    }
}

} // namespace
} // namespace zellmar
