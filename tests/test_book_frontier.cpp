#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "book/orientation.h"
#include "builder/book_builder.h"
#include "builder/book_verify.h"
#include "core/winning_line.h"
#include "tests/book_helpers.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::ReporterScope;

// After these six stones Black's J7 leaves White 218 replies: the threat
// search wins after 216 of them, H7 and K7 stay open.
const std::string S = "h8 h9 i7 i8 g7 g9";

Line moves(const std::string& text) {
    Line l;
    std::string why;
    EXPECT_TRUE(parseMoveList(text, l, why)) << text << ": " << why;
    return l;
}

BookFile book(const std::string& text) {
    return testing::parsedBook(text);
}

SolveResult result(const std::string& text) {
    return testing::parsedResult(text);
}

std::set<std::string> texts(const std::vector<Line>& lines) {
    std::set<std::string> out;
    for (const Line& l : lines) out.insert(sourceMoves(l));
    return out;
}

class BookFrontier : public ::testing::Test {
  protected:
    ReporterScope reporter;
    const Budget budget{Budget::Nodes, 20};
};

// Exactly the replies the book does not answer and the threat search does
// not win are units, within the stones allowed and below --from.
TEST_F(BookFrontier, UnitsAreTheUncoveredReplies) {
    const struct {
        const char* what;
        std::string source;
        std::string from;
        int stones;
        std::set<std::string> units;
    } cases[] = {
        {"two of 218 replies uncovered", S + " j7\n", S, 8, {S + " j7 h7", S + " j7 k7"}},
        {"the book answers one of them (below it lies beyond the stones)",
         S + " j7\n" + S + " j7 h7 i9\n",
         S,
         8,
         {S + " j7 k7"}},
        {"a book line that ends with White's move", S + " j7 k7\n", S + " j7 k7", 8,
         {S + " j7 k7"}},
        {"nothing within the stones", S + " j7\n", S, 7, {}},
        {"none after a move that leaves the threat search a win against every reply",
         "h8 h9 i7 i8 g7 g9 h6 j9 i9\n", "h8 h9 i7 i8 g7 g9 h6 j9", 10, {}},
    };
    for (const auto& c : cases) {
        const std::vector<Line> items =
            bookFrontier(book(c.source), budget, c.stones, moves(c.from));
        EXPECT_EQ(texts(items), c.units) << c.what;
    }
}

// Of replies that give the same position under a turn or mirror, one is a
// unit: after H8 H9 H10, on the middle column, each reply off it has its
// mirror image. The first answers come in build order when none is answered.
TEST_F(BookFrontier, OneUnitPerPositionUnderTheOrientationsInBuildOrder) {
    const std::vector<Line> items = bookFrontier(book("h8 h9 h10\n"), budget, 4, moves("h8 h9"));
    std::set<std::string> keys;
    std::vector<Line> uncovered;
    VerifyOptions walk;
    walk.uncovered = [&](const Line& l) {
        uncovered.push_back(l);
        return true;
    };
    Book b;
    std::vector<uint8_t> bytes;
    BookSourceError error;
    ASSERT_TRUE(compileBookSource("h8 h9 h10\n", bytes, error));
    b.build(BookInput::ofBytes(bytes), reporter.reporter);
    verifyBelow(b, moves("h8 h9"), walk);
    for (const Line& l : uncovered) keys.insert(positionKey(l));
    EXPECT_GT(uncovered.size(), keys.size()) << "mirrored replies";
    EXPECT_EQ(items.size(), keys.size());
    for (const Line& l : items) {
        EXPECT_EQ(l.size(), 4u);
        EXPECT_TRUE(keys.count(positionKey(l))) << sourceMoves(l);
        Line mirrored = l;
        mirrored.back() = orient(l.back(), 6);
        if (sourceMoves(mirrored) != sourceMoves(l)) {
            EXPECT_FALSE(texts(items).count(sourceMoves(mirrored))) << sourceMoves(l);
        }
    }

    const std::vector<Line> first = bookFrontier(book("h8\n"), budget, 2);
    ASSERT_EQ(first.size(), 35u);
    const std::vector<Point> order = answersInBuildOrder();
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(sourceMoves(first[i]), sourceMoves({{7, 7}, order[i]}));
    EXPECT_EQ(sourceMoves({order.begin(), order.begin() + 5}), "h9 i9 h10 i10 j10");
}

// Where a result stayed open with the build's budget, Black's other moves
// there are tried, each once; a proof of one proves the position through
// it, anything else joins the moves tried.
TEST_F(BookFrontier, OpenResultsTryBlacksOtherMoves) {
    const std::string P = S + " j7 k7";
    const std::string open = "# unproved " + P + " best=i6 proof=4 disproof=1 nodes=20 tree=21\n" +
                             P + " i6\n";
    const std::vector<Line> items = bookFrontier(book(open), budget, 9, moves(P));
    std::vector<Line> others;
    for (const Line& l : items)
        if (l.size() == 9) others.push_back(l);
    ASSERT_EQ(others.size(), static_cast<size_t>(kAlternativeMoves));
    for (const Line& l : others) EXPECT_NE(sourceMoves({l.back()}), "i6");
    EXPECT_TRUE(bookFrontier(book(open), {Budget::Nodes, 40}, 9, moves(P)).size() > 0);
    for (const Line& l : bookFrontier(book(open), {Budget::Nodes, 40}, 9, moves(P)))
        EXPECT_NE(l.size(), 9u) << "a larger budget solves the position again first";

    const std::string tried = sourceMoves({others[0].back()});
    const std::string triedElse = sourceMoves({others[1].back()});
    const struct {
        const char* what;
        std::string merged;
        std::string marker; // the first line of the source's result afterwards
    } cases[] = {
        {"an open alternative is tried",
         "# unproved " + P + " " + tried + " best=none proof=1 disproof=1 nodes=20 tree=3 cpu=1.5\n",
         "# unproved " + P + " best=i6 proof=4 disproof=1 nodes=20 tree=21 tried=" + tried +
             " cpu=1.5"},
        {"a disproved one too",
         "# disproved " + P + " " + tried + " nodes=20 tree=3\n",
         "# unproved " + P + " best=i6 proof=4 disproof=1 nodes=20 tree=21 tried=" + tried},
        {"one of another budget is not",
         "# unproved " + P + " " + tried + " best=none proof=1 disproof=1 nodes=10 tree=3\n",
         "# unproved " + P + " best=i6 proof=4 disproof=1 nodes=20 tree=21"},
        {"a proof proves the position through the move",
         "# proved " + P + " " + triedElse + " nodes=20 tree=3 lines=1 cpu=2.0\n" + P + " " +
             triedElse + " a1\n",
         "# proved " + P + " nodes=20 tree=3 lines=1 cpu=2.0"},
    };
    for (const auto& c : cases) {
        BookFile file = book(open);
        mergeResult(file, result(c.merged));
        const std::string text = bookFileText(file);
        EXPECT_EQ(text.substr(0, text.find('\n')), c.marker) << c.what;
        EXPECT_EQ(bookFileText(book(text)), text) << c.what;
    }
    BookFile file = book(open);
    for (int i = 0; i < 2; ++i)
        mergeResult(file, result("# unproved " + P + " " + tried +
                                 " best=none proof=1 disproof=1 nodes=20 tree=3\n"));
    ASSERT_EQ(file.results.size(), 1u);
    EXPECT_EQ(file.results[0].tried.size(), 1u) << "tried once";
    const std::vector<Line> next = bookFrontier(file, budget, 9, moves(P));
    EXPECT_FALSE(texts(next).count(P + " " + tried));
    EXPECT_TRUE(texts(next).count(P + " " + triedElse));
}

// An open result below which the book already wins (here Black's best
// move makes an open four) needs no more work: it is neither solved again
// with a larger budget nor given Black's other moves; one whose best move
// leaves replies uncovered (an open three) is.
TEST_F(BookFrontier, AnOpenResultTheBookWinsBelowIsLeftAlone) {
    const struct {
        const char* what;
        std::string at;
        std::string best;
        bool worked;
    } cases[] = {
        {"an open four below", "h8 h9 i9 a1 j10 a2", "k11", false},
        {"an open three below", "h8 h9 i9 a1", "j10", true},
    };
    for (const auto& c : cases) {
        const BookFile file = book("# unproved " + c.at + " best=" + c.best +
                                   " proof=1 disproof=1 nodes=20 tree=21\n" + c.at + " " + c.best +
                                   "\n");
        const int stones = static_cast<int>(moves(c.at).size()) + 1;
        const std::set<std::string> larger =
            texts(bookFrontier(file, {Budget::Nodes, 40}, stones, moves(c.at)));
        EXPECT_EQ(larger.count(c.at) == 1, c.worked) << c.what << ": solved again";
        const std::vector<Line> same = bookFrontier(file, budget, stones, moves(c.at));
        const size_t others = std::count_if(same.begin(), same.end(), [&](const Line& l) {
            return static_cast<int>(l.size()) == stones;
        });
        EXPECT_EQ(others > 0, c.worked) << c.what << ": Black's other moves";
    }
}

TEST(SampleWhiteTurns, DrawsFromEachListInTurnWithoutRepeating) {
    const std::vector<std::vector<Line>> turns = {
        {moves("h8 h9 i7"), moves("h8 h9 i7 a1 i9"), moves("h8 h9 i7 a2 i9")},
        {moves("h8 i9 i7")},
        {},
    };
    const struct {
        int count;
        size_t drawn;
    } cases[] = {{1, 1}, {2, 2}, {4, 4}, {10, 4}};
    for (const auto& c : cases) {
        const std::vector<Line> a = sampleWhiteTurns(turns, c.count, 7);
        EXPECT_EQ(texts(sampleWhiteTurns(turns, c.count, 7)), texts(a)) << "the same draw";
        ASSERT_EQ(a.size(), c.drawn) << c.count;
        EXPECT_EQ(texts(a).size(), a.size()) << "no turn twice";
        if (c.count >= 2) {
            EXPECT_TRUE(texts(a).count("h8 i9 i7")) << "each list has its share";
        }
    }
    std::set<std::string> seen;
    for (uint64_t seed = 0; seed < 20; ++seed)
        seen.insert(sourceMoves(sampleWhiteTurns(turns, 1, seed)[0]));
    EXPECT_GT(seen.size(), 1u) << "the seed chooses";
}

} // namespace
} // namespace zellmar
