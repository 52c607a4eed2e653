#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "builder/book_verify.h"
#include "builder/threat_wins.h"
#include "tests/book_helpers.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::moves;
using testing::ReporterScope;

// Where a book line may end: Black to move and a win by threats that the
// search finds within its budget; never with White to move, nor after the
// game is over, nor where White's own four must be answered first.
TEST(ThreatWins, BlackWinsOnlyWhereTheSearchFindsTheWinWithBlackToMove) {
    const struct {
        const char* what;
        const char* moves;
        bool wins;
    } cases[] = {
        {"Black's four: five next", "h8 a1 i8 a3 j8 a5 k8 a7", true},
        {"Black's open three: an open four next", "h8 a1 i8 a3 j8 a5", true},
        {"fours and threes after White's weak reply", "h8 h9 i7 i8 g7 g9 h6 e9", true},
        {"White's best reply: Black needs a quiet move first", "h8 h9 i7 i8 g7 g9 h6 j9", false},
        {"two Black stones", "h8 h9", false},
        {"White to move against Black's open three", "h8 a1 i8 a3 j8", false},
        {"White's four comes first", "h8 a1 i8 a2 j8 a3 o15 a4", false},
        {"White has five", "h8 a1 i9 a2 j10 a3 k11 a4 m13 a5", false},
    };
    prover::ThreatWinSearch search;
    for (const auto& c : cases) {
        EXPECT_EQ(blackWinsByThreats(search, boardAfter(moves(c.moves))), c.wins) << c.what;
    }
}

// A small book walked below a position: each White reply answered by the
// book, won by the threat search, or uncovered and handed to the sink; the
// same with the White turns shared out among threads.
TEST(BookVerify, EveryWhiteReplyIsAnsweredWonByThreatsOrListed) {
    ReporterScope reporter;
    const struct {
        const char* what;
        const char* below;
        VerifyCounts counts;
        std::vector<std::string> listed;
    } cases[] = {
        {"Black's open four: every reply loses", "h8 h9 i9 a1 j10 a2", {true, 1, 0, 218, 0}, {}},
        {"Black's open three: the two replies that stop it are uncovered",
         "h8 h9 i9 a1",
         {true, 2, 1, 217 + 218, 2},
         {"h8 h9 i9 a1 j10 g7", "h8 h9 i9 a1 j10 k11"}},
        {"a position the book does not answer is listed itself",
         "h8 h9 i9 a1 j10 a3",
         {false, 0, 0, 0, 0},
         {"h8 h9 i9 a1 j10 a3"}},
    };
    testing::BookScope book;
    book.load(testing::compiled("h8 h9 i9 a1 j10 a2 k11\n"));
    for (const auto& c : cases) {
        for (const int jobs : {1, 3}) {
            std::vector<std::string> listed;
            VerifyOptions options;
            options.jobs = jobs;
            options.uncovered = [&](const Line& l) {
                listed.push_back(sourceMoves(l));
                return true;
            };
            const VerifyCounts counts = verifyBelow(book.book, moves(c.below), options);
            const std::string what = std::string(c.what) + ", jobs " + std::to_string(jobs);
            EXPECT_EQ(counts.firstAnswered, c.counts.firstAnswered) << what;
            EXPECT_EQ(counts.whiteTurns, c.counts.whiteTurns) << what;
            EXPECT_EQ(counts.byBook, c.counts.byBook) << what;
            EXPECT_EQ(counts.byThreats, c.counts.byThreats) << what;
            EXPECT_EQ(counts.uncovered, c.counts.uncovered) << what;
            EXPECT_EQ(listed, c.listed) << what;
        }
    }
}

// Two move orders meet in one position where the book answers alike, and
// below it each order's own line answers another way: the engine follows
// either, so both are walked.
TEST(BookVerify, WalksAPositionAgainWhereItsMoveOrderLeadsTheBookElsewhere) {
    ReporterScope reporter;
    testing::BookScope book;
    book.load(testing::compiled("h8 h9 i9 i10 j9 g9 f7 a1 o15\n"
                                "h8 h9 i9 g9 j9 i10 f7 a1 o14\n"));
    std::vector<std::string> turns;
    for (const Line& l : whiteTurnsBelow(book.book, moves("h8 h9")))
        turns.push_back(sourceMoves(l));
    for (const char* deep : {"h8 h9 i9 i10 j9 g9 f7 a1 o15", "h8 h9 i9 g9 j9 i10 f7 a1 o14"})
        EXPECT_NE(std::find(turns.begin(), turns.end(), deep), turns.end()) << deep;
}

} // namespace
} // namespace zellmar
