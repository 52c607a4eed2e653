#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "book/orientation.h"
#include "builder/book_builder.h"
#include "builder/book_verify.h"
#include "core/winning_line.h"
#include "engine/engine.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::ReporterScope;

// A position seven stones into a game, Black's move last, and White's reply.
const std::string S = "h8 h9 i7 i8 g7 g9 h6";
const std::string P = S + " e9";

BookFile book(const std::string& text) {
    BookFile file;
    BookSourceError error;
    EXPECT_TRUE(parseBookFile(text, file, error)) << error.line << ": " << error.what;
    return file;
}

SolveResult result(const std::string& text) {
    std::vector<std::string> preamble;
    std::vector<SolveResult> results;
    BookSourceError error;
    EXPECT_TRUE(parseSolveResults(text, preamble, results, error)) << error.what;
    EXPECT_EQ(results.size(), 1u) << text;
    return results.empty() ? SolveResult{} : results[0];
}

std::string openP(const std::string& best, int nodes) {
    return "# unproved " + P + " best=" + best +
           " proof=3 disproof=1 nodes=" + std::to_string(nodes) + " tree=22\n" + P + " " + best +
           "\n";
}
const std::string kProvedP =
    "# proved " + P + " nodes=50 tree=30 lines=2\n" + P + " f9 g10\n" + P + " f9 f10\n";
const std::string kBelowOnF9 = "# unproved " + P + " f9 g10 best=h11 proof=1 disproof=1 " +
                               "nodes=20 tree=21\n" + P + " f9 g10 h11\n";
const std::string kBelowOnF8 = "# unproved " + P + " f8 f7 best=f6 proof=1 disproof=1 " +
                               "nodes=20 tree=21\n" + P + " f8 f7 f6\n";

TEST(BookBuilder, ResultsRoundTripThroughTheirText) {
    const std::string texts[] = {
        openP("f9", 20),
        kProvedP,
        "# disproved " + P + " time=60 tree=7\n",
        "# unproved h8 best=none proof=0 disproof=0 nodes=2 tree=1\n",
        // Proof numbers past 32 bits come back as they were.
        "# unproved " + P +
            " best=f9 proof=4294967295 disproof=3000000000 nodes=4294967295 tree=22\n",
        "# unproved " + P + " best=f9 proof=18446744073709551615 disproof=1 nodes=20 tree=22\n",
    };
    for (const std::string& text : texts) EXPECT_EQ(solveResultText(result(text)), text);
}

TEST(BookBuilder, MergeKeepsWhatSaysMoreAndDropsWhatNoLongerLeadsAnywhere) {
    const struct {
        const char* what;
        std::string source;
        std::vector<std::string> merged;
        std::string expected; // the results of the source afterwards, in order
    } cases[] = {
        {"a proof replaces an open result and covers the results below it",
         openP("f9", 20) + kBelowOnF9,
         {kProvedP},
         kProvedP},
        {"a proof is never replaced", kProvedP, {openP("f9", 500)}, kProvedP},
        {"an open result of a larger budget replaces a smaller; off its best move goes",
         openP("f8", 20) + kBelowOnF8,
         {openP("f9", 100)},
         openP("f9", 100)},
        {"an open result of a smaller budget is ignored",
         openP("f9", 100),
         {openP("f8", 20)},
         openP("f9", 100)},
        {"a result below a proof is not taken", kProvedP, {kBelowOnF9}, kProvedP},
        {"a result below the best move is kept, in order of position",
         kBelowOnF9,
         {openP("f9", 20)},
         openP("f9", 20) + "\n" + kBelowOnF9},
        {"a result off the best move is not taken", openP("f9", 20), {kBelowOnF8}, openP("f9", 20)},
    };
    for (const auto& c : cases) {
        BookFile file = book("h8 i9\n" + c.source);
        for (const std::string& m : c.merged) mergeResult(file, result(m));
        EXPECT_EQ(bookFileText(file), "h8 i9\n\n" + c.expected) << c.what;
    }
}

TEST(BookBuilder, SourceTextKeepsThePreambleAndOrdersResults) {
    const std::string text = "# my openings\nh8 i9 i8   # Ungetsu\n\n\n" + kBelowOnF9 + "\n" +
                             "# a comment among results is not kept\n" + openP("f9", 20);
    const BookFile file = book(text);
    EXPECT_EQ(bookFileText(file),
              "# my openings\nh8 i9 i8   # Ungetsu\n\n" + openP("f9", 20) + "\n" + kBelowOnF9);
    EXPECT_EQ(bookFileText(book(bookFileText(file))), bookFileText(file));
    // An editor's stray carriage returns go whole, so the text written back
    // reads as itself.
    EXPECT_EQ(bookFileText(book("h8 i9\r\r\n\r\r\n")), "h8 i9\n");
}

TEST(BookBuilder, RefusesResultsThatAreNoBookLines) {
    const struct {
        std::string text;
        int line;
        const char* what;
    } cases[] = {
        {"# proved h8 j9 nodes=5 tree=1 lines=1\nh8 j9\n", 1, "White's first answer J9"},
        {"# proved h8 i9 nodes=5 tree=1 lines=1\nh8 i10\n", 2, "the line does not start"},
        {"# unproved h8 i9 best=h8 nodes=5\n", 1, "best=h8: move 3 (H8) repeats a point"},
        {"# unproved h8 i9 best=j10 proof=x nodes=5\n", 1, "proof=\"x\" is not a whole number"},
        {"# unproved h8 i9 best=j10 proof=18446744073709551616 nodes=5\n", 1,
         "proof=\"18446744073709551616\" is not a whole number from 0 to 18446744073709551615"},
        {"# unproved h8 i9 best=j10 proof=1 nodes=4294967296\n", 1,
         "nodes=\"4294967296\" is not a whole number from 0 to 4294967295"},
        {"# proved h8 i9 nodes=5 tree=1 lines=999\n\n# disproved h8 h9 nodes=5 tree=1\n", 1,
         "lines=999, but the result holds 0"},
        {"# proved h8 i9 nodes=5 tree=1 lines=0\nh8 i9 i10\n", 1,
         "lines=0, but the result holds 1"},
        {"# proved h8 i9 tree=1\n", 1, "the marker names no budget"},
        {"h8 i9\n# proved h8 i9 nodes=5 tree=1 lines=1\nh8 i9 h7 i10 h9 i11 h10 i12 h11 i13\n", 3,
         "move 9 (Hb) makes five"},
    };
    for (const auto& c : cases) {
        BookFile file;
        BookSourceError error;
        EXPECT_FALSE(parseBookFile(c.text, file, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.what.find(c.what), std::string::npos) << c.text << ": " << error.what;
    }
}

// What a result must hold to join a source; the refusals are in the command's
// tests, with the files they leave alone.
TEST(BookBuilder, ResultsThatKeepThePromiseMayJoin) {
    const std::string attack = "h8 h9 i7 i8 g7 g9 h6 j9";
    const std::string texts[] = {
        openP("f9", 20),
        "# disproved " + P + " nodes=5 tree=1\n",
        // After I9 the threat search wins against every White reply.
        "# proved " + attack + " nodes=5 tree=1 lines=1\n" + attack + " i9\n",
        // A position the threat search wins at once needs no move.
        "# proved " + attack + " i9 f6 nodes=5 tree=0 lines=1\n" + attack + " i9 f6\n",
    };
    for (const std::string& text : texts) EXPECT_EQ(resultProblem(result(text)), "") << text;
}

bool sameLine(const Line& a, const Line& b) {
    return sourceMoves(a) == sourceMoves(b);
}

bool contains(const std::vector<Line>& lines, const std::string& moves) {
    Line l;
    std::string why;
    parseMoveList(moves, l, why);
    return std::any_of(lines.begin(), lines.end(), [&](const Line& x) { return sameLine(x, l); });
}

class BookFrontier : public ::testing::Test {
  protected:
    ReporterScope reporter;
    const Budget budget{Budget::Nodes, 20};
};

TEST_F(BookFrontier, FirstAnswersLieInTheBooksEighthAndAllNearOnesAreThere) {
    const std::vector<Line> items = bookFrontier(book("h8\n"), budget, 4);
    for (const char* near : {"h8 h9", "h8 i9", "h8 h10", "h8 i10", "h8 j10"})
        EXPECT_TRUE(contains(items, near)) << near;
    for (const Line& l : items) {
        ASSERT_EQ(l.size(), 2u) << sourceMoves(l);
        EXPECT_TRUE(inBookOctant(l[1])) << sourceMoves(l);
    }
    // The same for a book that answers some of them: those are left out.
    const std::vector<Line> rest = bookFrontier(book("h8 h9 i9\nh8 i10\n"), budget, 2);
    EXPECT_FALSE(contains(rest, "h8 h9"));
    EXPECT_TRUE(contains(rest, "h8 i10")); // a line that ends with White's move
    EXPECT_TRUE(contains(rest, "h8 i9"));
}

TEST_F(BookFrontier, ItemsAreOrderedByStonesThenPointsAndDistinctUnderSymmetry) {
    // H8, H9 and H10 are all on the middle column: the position is its own
    // mirror image, so of two mirrored replies only one is solved.
    const std::vector<Line> items = bookFrontier(book("h8 h9 h10\n"), budget, 4);
    ASSERT_FALSE(items.empty());
    for (size_t i = 1; i < items.size(); ++i) {
        const Line &a = items[i - 1], &b = items[i];
        EXPECT_LE(a.size(), b.size());
        if (a.size() == b.size() &&
            sameLine(Line(a.begin(), a.end() - 1), Line(b.begin(), b.end() - 1))) {
            EXPECT_LT(std::make_pair(a.back().x, a.back().y),
                      std::make_pair(b.back().x, b.back().y));
        }
    }
    int fourStones = 0;
    for (const Line& l : items) {
        if (l.size() != 4) continue;
        ++fourStones;
        Line mirrored = l;
        mirrored.back() = orient(l.back(), 6);
        if (!sameLine(mirrored, l)) {
            EXPECT_FALSE(contains(items, sourceMoves(mirrored))) << sourceMoves(l);
        }
    }
    EXPECT_GT(fourStones, 0);
}

// Book lines that end at Black's five or at White's leave nothing to solve:
// neither the lost position nor replies after the won one.
TEST_F(BookFrontier, FinishedGamesAreLeftOut) {
    const std::vector<Line> items = bookFrontier(
        book("h8 i9 h7 i10 h9 i11 h10 i12 h11\nh8 i9 h7 i10 h9 i11 h10 i12 a1 i13\n"), budget, 10);
    EXPECT_FALSE(items.empty());
    for (const Line& l : items) EXPECT_EQ(fiveHolder(positionAfter(l)), 0) << sourceMoves(l);
}

TEST_F(BookFrontier, ProofsCoverTheirPositionsAndOpenResultsGrowFromTheirBestMove) {
    const struct {
        const char* what;
        std::string source;
        Budget budget;
        int stones;
        std::vector<std::string> in, out;
    } cases[] = {
        {"a proved position needs nothing", kProvedP, {Budget::Nodes, 20}, 10, {}, {P}},
        {"an open result is solved again with a larger budget",
         openP("f9", 20),
         {Budget::Nodes, 40},
         8,
         {P},
         {}},
        {"but not with the same budget, nor with a budget of another kind",
         openP("f9", 20),
         {Budget::Seconds, 40},
         8,
         {},
         {P}},
        {"no deeper than the stones allow", openP("f9", 20), {Budget::Nodes, 20}, 9, {}, {}},
    };
    for (const auto& c : cases) {
        const std::vector<Line> items = bookFrontier(book(c.source), c.budget, c.stones, {});
        for (const std::string& l : c.in) EXPECT_TRUE(contains(items, l)) << c.what << ": " << l;
        for (const std::string& l : c.out) EXPECT_FALSE(contains(items, l)) << c.what << ": " << l;
        for (const Line& l : items) EXPECT_LE(l.size(), static_cast<size_t>(c.stones)) << c.what;
    }
    // White's replies to the best move of an open result come next (the
    // first moves of the line are left alone here).
    Line from;
    std::string why;
    ASSERT_TRUE(parseMoveList(P, from, why));
    const std::vector<Line> next = bookFrontier(book(openP("f9", 20)), budget, 10, from);
    ASSERT_FALSE(next.empty());
    for (const Line& l : next) {
        EXPECT_EQ(l.size(), 10u);
        EXPECT_EQ(sourceMoves(l).rfind(P + " f9 ", 0), 0u) << sourceMoves(l);
    }
}

} // namespace
} // namespace zellmar
