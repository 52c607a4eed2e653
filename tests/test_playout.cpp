/*
 * Tests playOut, which plays a game from a start position: Black's moves come from a Book built
 * from compiled source text, and White's come from a WhiteReplies source. The result reports how
 * the game ended, the moves played, where Black left the book and whether threats won. bookOf
 * builds a fresh book for each test, and ScriptedReplies gives White fixed, repeatable moves. text
 * turns move lists into strings, for comparing games and for failure messages. The tests check
 * that random White replies are reproducible per seed and differ across seeds, and that the
 * referee stops on White's five, an illegal move or a dead engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/playout.h"
#include "core/winning_line.h"
#include "tests/book_helpers.h"

namespace zellmar {
namespace {

using testing::compiled;
using testing::moves;

// The proof `book solve` writes for this position: after I9 the threat
// search finds Black's win against every White reply.
const std::string kProved = "h8 h9 i7 i8 g7 g9 h6 j9";

// SilentReporter swallows build output. Each call makes a new Book, so tests share no book state.
std::shared_ptr<Book> bookOf(const std::string& source) {
    auto book = std::make_shared<Book>();
    SilentReporter quiet;
    book->build(BookInput::ofBytes(compiled(source)), quiet);
    return book;
}

// White plays the first point of its list that is free, then the first
// free point of the board.
class ScriptedReplies final : public WhiteReplies {
  public:
    explicit ScriptedReplies(std::vector<Point> points) : points_(std::move(points)) {}
    // A point is free when it is absent from `played`. The scripted points come first, then every
    // board point with x outer and y inner. It returns an empty string with `move` set on success,
    // and failure text only when every candidate is taken.
    std::string reply(const std::vector<Point>& played, Point& move) override {
        auto free = [&](Point p) {
            for (const Point q : played)
                if (q.x == p.x && q.y == p.y) return false;
            return true;
        };
        // The board points are added to a copy, so points_ stays as given across calls.
        std::vector<Point> choices = points_;
        for (int x = 0; x < kBoardSize; ++x)
            for (int y = 0; y < kBoardSize; ++y) choices.push_back({x, y});
        for (const Point p : choices) {
            if (!free(p)) continue;
            move = p;
            return {};
        }
        return "no free point";
    }

  private:
    std::vector<Point> points_;
};

// Every point is followed by a space, so the string has a trailing space. Both sides of each
// comparison are built the same way.
std::string text(const std::vector<Point>& line) {
    std::string s;
    for (const Point p : line) s += pointText(p.x, p.y) + ' ';
    return s;
}

// The book holds one line of nine moves, kProved plus I9. Black follows it, then wins by threat
// search against whatever the seeded White plays.
TEST(Playout, FromAProofBlackPlaysTheBookThenWinsByThreatsWhateverTheSeed) {
    const auto book = bookOf(kProved + " i9\n");
    const std::vector<Point> start = moves(kProved);
    std::set<std::string> games;
    for (const uint64_t seed : {1u, 2u, 3u}) {
        RandomReplies white(replySeed(seed, start));
        const PlayoutGame game = playOut(book, start, white, {});
        EXPECT_EQ(game.end, PlayoutEnd::BlackFive) << text(game.moves);
        EXPECT_EQ(text(std::vector<Point>(game.moves.begin(), game.moves.begin() + 9)),
                  text(moves(kProved + " i9")));
        EXPECT_EQ(game.leftBook, 11);
        EXPECT_TRUE(game.threatWin);
        // firstFive must point at the last move, so the game stops on the first five rather than
        // playing past it.
        EXPECT_EQ(firstFive(game.moves), static_cast<int>(game.moves.size()) - 1)
            << text(game.moves);
        games.insert(text(game.moves));

        // A second RandomReplies from the same seed must replay the identical game, so playOut
        // depends only on the reply seed here.
        RandomReplies again(replySeed(seed, start));
        EXPECT_EQ(text(playOut(book, start, again, {}).moves), text(game.moves)) << seed;
    }
    EXPECT_EQ(games.size(), 3u) << "each seed draws White's own replies";
}

// The book holds only H8, so Black is out of book from the start. White's I9–I12 make a four that
// Black can block at only one end.
TEST(Playout, TheRefereeEndsTheGameOnWhatWhiteDoes) {
    const auto noBook = bookOf("h8\n");
    // White's open four on column I; Black has nothing to answer it with.
    const std::vector<Point> openFour = moves("h8 i9 a1 i10 a3 i11 a5 i12");
    // Two scripted points, because Black's ninth move may take either I8 or I13. White completes
    // the five at whichever is still free, giving 10 moves.
    ScriptedReplies fiveAtAnEnd(moves("i8 i13"));
    // The script answers OK to START and 7,7 to every move request. That is H8, already Black's
    // stone, so White's reply is illegal.
    EngineReplies occupied("sh -c 'while read l; do case $l in START*) echo OK;; "
                           "BEGIN|TURN*|DONE) echo 7,7;; esac; done'",
                           1000);
    // `false` exits at once, so the engine never answers its start-up.
    EngineReplies deadEngine("false", 1000);
    const struct {
        const char* name;
        WhiteReplies* white;
        PlayoutEnd end;
        size_t moves;
        std::string failure;
    } cases[] = {
        {"White's five", &fiveAtAnEnd, PlayoutEnd::WhiteFive, 10, ""},
        {"an occupied point", &occupied, PlayoutEnd::WhiteFailed, 9, "illegal move 7,7"},
        {"an engine that does not start", &deadEngine, PlayoutEnd::WhiteFailed, 9, "did not start"},
    };
    // In both failure cases, Black's ninth move is played and White's is not, which leaves 9
    // moves.
    for (const auto& c : cases) {
        const PlayoutGame game = playOut(noBook, openFour, *c.white, {});
        EXPECT_EQ(game.end, c.end) << c.name << ": " << text(game.moves);
        EXPECT_EQ(game.moves.size(), c.moves) << c.name << ": " << text(game.moves);
        EXPECT_EQ(game.failure, c.failure) << c.name;
        EXPECT_EQ(game.leftBook, 9) << c.name;
        EXPECT_FALSE(game.threatWin) << c.name;
    }
}

} // namespace
} // namespace zellmar
