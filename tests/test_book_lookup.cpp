/*
 * Tests opening-book lookup. A book is loaded into a BookScope and a game is set up from a move
 * list. The eight orientation trees are then searched for the position in two ways: by the exact
 * order of its moves (answersAlongMoves) and by its stones in any order (answersInAnyOrder).
 * Book::answers gives the answer list the program uses. bookChoice is tested on hand-built node
 * lists. The last test builds its own table from the source lines and checks Book::answers against
 * it for every prefix, orientation and reordering.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "book/book.h"
#include "book/book_lookup.h"
#include "book/orientation.h"
#include "core/colour.h"
#include "core/move_list.h"
#include "core/point_text.h"
#include "tests/book_helpers.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::engine;
using testing::game;

using testing::BookScope;
using testing::compiled;
using testing::ReporterScope;

// A parse failure is recorded through EXPECT_TRUE with the parser's message, and the test goes on
// with out as parseMoveList left it.
std::vector<Point> moves(const std::string& list) {
    std::vector<Point> out;
    std::string error;
    EXPECT_TRUE(parseMoveList(list, out, error)) << error;
    return out;
}

// Follows the sibling chain through right and joins each point's text with single spaces. A null
// list gives the empty string, which the cases use to mean no answers.
std::string answerText(const BookNode* answers) {
    std::string out;
    for (const BookNode* a = answers; a; a = a->right) {
        if (!out.empty()) out += ' ';
        out += pointText(a->x, a->y);
    }
    return out;
}

// Which orientations find the position by the order of its moves, and which
// by its stones.
struct Finders {
    // Orientation numbers from 1 to 8, in increasing order because finders pushes them as it
    // counts up.
    std::vector<int> byOrder, byStones;
};

// Probes the trees for orientations 1 to 8 with the position game() holds now, and records which
// orientations succeed under each kind of search.
Finders finders(const BookScope& book) {
    Finders f;
    for (int t = 1; t <= 8; ++t) {
        if (answersAlongMoves(game().position, book.tree(t), 1)) f.byOrder.push_back(t);
        if (answersInAnyOrder(game().position, book.tree(t), 1)) f.byStones.push_back(t);
    }
    return f;
}

// A reordered game is found by its stones but not by its move order. For example, "h8 j10 i7 i9"
// swaps White's two moves, so byOrder is empty while orientation 1 still finds it by stones and
// answers G9. The empty board looks the same under every orientation, so all eight find it.
TEST(BookLookup, FixturePositionsAndWhereTheyAreFound) {
    // Jb is the book's only answer to H8; Fb is its left-right mirror image.
    const std::vector<uint8_t> mirrorBook{0x0E, 0x88, 0x0E, 0xAB, 0x0E, 0xBC, 0x0F, 0x0F, 0x0F};
    const std::vector<uint8_t> lineBook = compiled("h8 i9 i7 j10 g9\n");
    const struct {
        const char* what;
        std::vector<uint8_t> book;
        const char* game;
        std::vector<int> byOrder, byStones;
        const char* answers; // of Book::answers
    } cases[] = {
        {"the book line itself", lineBook, "h8 i9 i7 j10", {1}, {1}, "G9"},
        {"no move yet", lineBook, "", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}, "H8"},
        {"mirrored first answer", mirrorBook, "h8 fb", {6}, {6}, "Ec"},
        {"book orientation of it", mirrorBook, "h8 jb", {1}, {1}, "Kc"},
        {"White's stones swapped", lineBook, "h8 j10 i7 i9", {}, {1}, "G9"},
        {"Black's stones swapped", lineBook, "i7 i9 h8 j10", {}, {1}, "G9"},
        {"turned and reordered", lineBook, "i9 f10 h8 g9", {}, {4}, "G7"},
        {"last move without answers", lineBook, "h8 i9 i7 j10 g9", {}, {}, ""},
        {"off the book", lineBook, "h8 i9 i7 k12", {}, {}, ""},
    };
    // ReporterScope and BookScope are built anew for each case, so reports and loaded trees do not
    // carry over between cases.
    for (const auto& c : cases) {
        ReporterScope scope;
        BookScope book;
        book.load(c.book);
        game().setUp(moves(c.game));
        const Finders f = finders(book);
        EXPECT_EQ(f.byOrder, c.byOrder) << c.what;
        EXPECT_EQ(f.byStones, c.byStones) << c.what;
        EXPECT_EQ(answerText(book.answers(game().position)), c.answers) << c.what;
        // A valid book and ordinary lookups must raise no report box.
        EXPECT_TRUE(scope.reporter.boxes().empty()) << c.what;
    }
}

// With a BookScope that was never loaded, every position gives a null answer list, including the
// empty board, and bookChoice on a null list gives null.
TEST(BookLookup, WithoutABookNothingIsFound) {
    ReporterScope scope;
    BookScope book;
    for (const char* line : {"", "h8", "h8 i9", "h8 i9 j10"}) {
        game().setUp(moves(line));
        const Position& pos = game().position;
        EXPECT_EQ(book.answers(pos), nullptr) << line;
        EXPECT_EQ(bookChoice(pos, book.answers(pos), pos.turn), nullptr) << line;
    }
}

// A list of `count` alternatives, so that bookTreeSize gives `count`.
BookNode* alternatives(std::vector<BookNode>& pool, size_t count) {
    // Each new node takes the previous head as its right sibling, so the last node pushed heads
    // the list, and a count of 0 gives null. The nodes live in pool, so the caller must reserve
    // room first, or push_back may move them and leave these pointers dangling.
    BookNode* list = nullptr;
    for (size_t i = 0; i < count; ++i) {
        pool.push_back({nullptr, list, nullptr, 0, 0, 1});
        list = &pool.back();
    }
    return list;
}

// G7 is the first answer and I9 the second, with first and second nodes beneath them. Black takes
// the first free answer. White takes the free answer with the larger bookTreeSize and keeps the
// earlier one on a tie: sizes 10 and 25 give I9, while 25 and 10 give G7.
TEST(BookChoice, BlackTakesTheFirstWhiteTheMostMovesBelow) {
    const struct {
        const char* what;
        int colour;
        size_t first, second; // book moves below the two answers
        bool firstOccupied;
        const char* choice;
    } cases[] = {
        {"Black: the first, however small", blackchess, 10, 25, false, "G7"},
        {"White: the larger subtree", whitechess, 10, 25, false, "I9"},
        {"White: the larger comes first", whitechess, 25, 10, false, "G7"},
        {"White: on equal sizes the first", whitechess, 10, 10, false, "G7"},
        {"White: leaves have equal sizes", whitechess, 0, 0, false, "G7"},
        {"Black: an occupied answer is passed over", blackchess, 10, 25, true, "I9"},
        {"White: an occupied answer is passed over", whitechess, 25, 10, true, "I9"},
    };
    for (const auto& c : cases) {
        ReporterScope scope;
        std::vector<BookNode> pool;
        // The pool holds exactly the two subtrees plus the two answers, so no push_back
        // reallocates.
        pool.reserve(c.first + c.second + 2);
        BookNode* below1 = alternatives(pool, c.first);
        BookNode* below2 = alternatives(pool, c.second);
        pool.push_back({nullptr, nullptr, below2, 8, 6, static_cast<int8_t>(c.colour)}); // I9
        BookNode* second = &pool.back();
        pool.push_back({nullptr, second, below1, 6, 8, static_cast<int8_t>(c.colour)}); // G7
        const BookNode* answers = &pool.back();
        // The size counts both answers and every node beneath them, for example 10 + 25 + 2 = 37.
        EXPECT_EQ(bookTreeSize(answers), static_cast<int>(c.first + c.second + 2));
        // Cell (6, 8) is G7, the first answer, so filling it forces both colours on to I9.
        if (c.firstOccupied) game().position.cell(6, 8) = whitechess;
        const BookNode* choice = bookChoice(game().position, answers, c.colour);
        ASSERT_NE(choice, nullptr) << c.what;
        EXPECT_EQ(pointText(choice->x, choice->y), c.choice) << c.what;
    }
}

// The book as a table from positions (stones with their colours, in any
// order) to the answers its lines give, read straight from the source lines.
using Position = std::vector<std::pair<std::pair<int, int>, int>>;

// Colours index 0, 2, … as 1 (Black) and index 1, 3, … as 2 (White), then sorts. Two orders with
// the same stones thus give equal keys: "h8 i9 i7" and "i7 i9 h8" both give Black h8 and i7 and
// White i9.
Position positionOf(const std::vector<Point>& line, size_t n) {
    Position p;
    for (size_t i = 0; i < n; ++i) p.push_back({{line[i].x, line[i].y}, i % 2 ? 2 : 1});
    std::sort(p.begin(), p.end());
    return p;
}

// Each prefix is played in every orientation, both in order and with each colour's moves reversed.
// The answers must equal those of the first orientation u under which the stones, mapped back,
// form a table key, with those answers mapped forward through u.
TEST(BookLookup, EveryPositionInEveryOrientationAndMoveOrder) {
    const char* source = "h8 i9 i7 g9 j8 k9 j9\n"
                         "h8 i9 i7 g9 j8 k7\n"
                         "h8 i9 i8 h9 g9\n"
                         "h8 h9 i9 j10 g7 f6 h7\n"
                         "h8 j10 i8\n";
    // Maps each stone set in the source to the distinct next moves its lines give. For example,
    // the key for h8 collects i9, h9 and j10.
    std::map<Position, std::vector<Point>> table;
    std::vector<std::vector<Point>> games; // every prefix of every line
    std::string rest = source;
    // Consumes the source one newline at a time; the source ends with '\n', so its last line is
    // read too.
    for (size_t end; (end = rest.find('\n')) != std::string::npos; rest.erase(0, end + 1)) {
        const std::vector<Point> line = moves(rest.substr(0, end));
        // n reaches line.size() so the whole line is also played as a game, but only shorter
        // prefixes have a next move to record.
        for (size_t n = 0; n <= line.size(); ++n) {
            games.emplace_back(line.begin(), line.begin() + static_cast<long>(n));
            if (n == line.size()) continue;
            auto& answers = table[positionOf(line, n)];
            const Point next = line[n];
            if (std::none_of(answers.begin(), answers.end(),
                             [&](Point p) { return p.x == next.x && p.y == next.y; }))
                answers.push_back(next);
        }
    }

    ReporterScope scope;
    BookScope book;
    book.load(compiled(source));
    int found = 0;
    for (const auto& line : games) {
        for (int t = 1; t <= 8; ++t) {
            std::vector<Point> turned;
            for (Point p : line) turned.push_back(orient(p, t));
            // The same stones, Black's and White's each in reverse order.
            std::vector<Point> reordered = turned;
            // Colour 0 picks the even indices and colour 1 the odd ones. Swapping from both ends
            // reverses each colour's moves while each keeps its parity, so a b c d becomes c d a
            // b.
            for (int colour = 0; colour < 2; ++colour) {
                std::vector<size_t> at;
                for (size_t i = colour; i < reordered.size(); i += 2) at.push_back(i);
                for (size_t i = 0; i < at.size() / 2; ++i)
                    std::swap(reordered[at[i]], reordered[at[at.size() - 1 - i]]);
            }
            // Expected: the answers of the first orientation whose book holds
            // the position with answers.
            std::string expected;
            // Stops at the first orientation with a hit, so the lowest type wins when several hold
            // the position; expected stays empty when none does.
            for (int u = 1; u <= 8 && expected.empty(); ++u) {
                std::vector<Point> back;
                // Inverts orient by searching every point for the one that u maps onto p. Since
                // each type permutes the board, each p gets exactly one preimage.
                for (Point p : turned) {
                    for (int x = 0; x < kBoardSize; ++x)
                        for (int y = 0; y < kBoardSize; ++y) {
                            const Point q = orient({x, y}, u);
                            if (q.x == p.x && q.y == p.y) back.push_back({x, y});
                        }
                }
                // The preimage keeps the play order, so positionOf colours it by index just as it
                // does the source lines.
                const auto it = table.find(positionOf(back, back.size()));
                if (it == table.end()) continue;
                // Table answers are in book coordinates; mapping them through u places them on the
                // board as played.
                for (Point a : it->second) {
                    const Point q = orient(a, u);
                    if (!expected.empty()) expected += ' ';
                    expected += pointText(q.x, q.y);
                }
            }
            // The expectation depends only on the stones, so both move orders must give it.
            for (const auto& order : {turned, reordered}) {
                game().setUp(order);
                EXPECT_EQ(answerText(book.answers(game().position)), expected)
                    << "line of " << line.size() << " moves, orientation " << t;
            }
            found += !expected.empty();
        }
    }
    // Guards against a pass where the book and the table are both empty almost everywhere.
    EXPECT_GT(found, 100);
    EXPECT_TRUE(scope.reporter.boxes().empty());
}

} // namespace
} // namespace zellmar
