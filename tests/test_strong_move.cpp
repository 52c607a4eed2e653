#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/colour.h"
#include "core/move_list.h"
#include "core/point_text.h"
#include "engine/engine.h"
#include "engine/strong_move.h"
#include "prover/replies.h"
#include "prover/threat_win.h"
#include "search/move_policy.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using prover::kThreatWinNodes;

std::vector<Point> pointsOf(const std::string& moves) {
    std::vector<Point> points;
    std::string error;
    EXPECT_TRUE(parseMoveList(moves, points, error)) << error;
    return points;
}

std::string textOf(const std::vector<Point>& moves) {
    std::string s;
    for (const Point& p : moves) {
        if (!s.empty()) s += ' ';
        s += pointText(p.x, p.y);
    }
    return s;
}

prover::Board boardOf(const std::vector<Point>& moves) {
    prover::Board b;
    for (const Point& p : moves) b.play(prover::cellOf(p.x, p.y));
    return b;
}

prover::Colour colourAfter(const std::vector<Point>& moves) {
    return moves.size() % 2 == 0 ? prover::kBlack : prover::kWhite;
}

// A clock long enough for every search of these positions to end by its
// node budget.
MoveClock longClock() {
    MoveClock clock;
    clock.total = std::chrono::seconds(60);
    return clock;
}

// The engine's move for the side to move after `moves`, played as in a
// game; without a clock it depends only on the position and on the win the
// engine holds.
ComputerMoveResult engineMove(Engine& engine, const std::vector<Point>& moves,
                              MoveClock clock = {}) {
    engine.game().setUp(moves);
    SearchSetUp setUp = engine.searchSetUp(true);
    setUp.clock = clock;
    setUp.run.nodeLimit = 50;
    ComputerMoveResult move;
    engine.run(kJobComputerMove, {}, [&] { move = engine.game().computerMove(setUp); });
    return move;
}

// The replies of the side to move after `moves` that can stop `attacker`;
// any other loses by force. Empty when he has already won.
std::vector<int> soundReplies(const std::vector<Point>& moves, prover::Colour attacker) {
    prover::Board b = boardOf(moves);
    prover::ThreatWinSearch search;
    const prover::Replies r =
        prover::defenderReplies(b, search.search(), attacker, kThreatWinNodes);
    std::vector<int> cells;
    if (r.kind == prover::ReplyKind::DefenderWins) cells.push_back(r.winning);
    r.moves.forEach([&](int c) { cells.push_back(c); });
    return r.kind == prover::ReplyKind::AttackerWon ? std::vector<int>{} : cells;
}

std::vector<Point> with(std::vector<Point> moves, Point p) {
    moves.push_back(p);
    return moves;
}

Point pointOf(int cell) {
    return {prover::xOf(cell), prover::yOf(cell)};
}

// Whether the side that just moved wins after every sound reply of the
// other side, by the threat-space search.
bool winsAgainstEveryReply(const std::vector<Point>& moves) {
    const prover::Colour attacker =
        colourAfter(moves) == prover::kBlack ? prover::kWhite : prover::kBlack;
    prover::ThreatWinSearch search;
    for (const int reply : soundReplies(moves, attacker)) {
        const std::vector<Point> after = with(moves, pointOf(reply));
        if (!search.find(boardOf(after), attacker).win) {
            ADD_FAILURE() << "no win after " << textOf(after);
            return false;
        }
    }
    return true;
}

struct WinCase {
    const char* name;
    const char* moves;
};

// Positions where the classic policy's win check finds the side to move's win.
constexpr WinCase kClassicWins[] = {
    {"an open three becomes an open four", "h8 a1 i9 a2 j10 a15"},
    {"fours and threes", "h8 i8 g7 h7 g9 i9 f8 i6 i7 fa"},
    {"fours and threes, later", "h8 i8 g7 h7 g9 i9 f8 i6 i7 fa e7 d6"},
    {"game b, 14 stones", "h8 i8 g7 h7 g9 i9 f8 i6 i7 fa e7 d6 e9 h6"},
    {"game b, 16 stones", "h8 i8 g7 h7 g9 i9 f8 i6 i7 fa e7 d6 e9 h6 e8 g8"},
    {"a double three", "f8 j10 g8 k11 h6 a1 h7 o15"},
    {"two open threes", "h8 a1 i8 c1 j8 e1 h9 g1 h10 i1"},
};

TEST(StrongMove, WinsWhereTheClassicPolicyWins) {
    for (const WinCase& c : kClassicWins) {
        SCOPED_TRACE(c.name);
        testing::ReporterScope scope;
        Engine& engine = testing::engine();
        const std::vector<Point> moves = pointsOf(c.moves);
        Position pos = positionAfter(moves);
        const int turn = pos.turn;
        int32_t x = -1, y = -1;
        ASSERT_EQ(MovePolicy(pos, scope.reporter).winSearch(turn, OPPOSE(turn), kWinCheck, x, y),
                  1);

        const ComputerMoveResult move = engineMove(engine, moves);
        ASSERT_TRUE(move.placed);
        EXPECT_TRUE(move.result == kResultSureWin || move.result == kResultFive) << move.result;
        EXPECT_TRUE(winsAgainstEveryReply(with(moves, move.point)))
            << textOf(with(moves, move.point));
    }
}

// The engine plays its win on from `start` against every line of sound
// replies of the defender. Each line is played from the start by a fresh
// engine, which then holds what it would have held in that game; a line
// must end in the engine's five within `turns` of its moves, or, when
// `partly`, may stop there with the engine still claiming its win.
class PlayOut {
  public:
    PlayOut(const std::string& start, size_t turns, bool partly = false)
        : start_(pointsOf(start)), turns_(turns), partly_(partly) {}

    // The lines played, those that begin with the replies given.
    int run(const std::vector<Point>& replies = {}) {
        follow(replies);
        return lines_;
    }

  private:
    // The game along the replies, or none (after a failure) when the engine's
    // five ended it or it let the win go.
    std::optional<std::vector<Point>> replay(const std::vector<Point>& replies) {
        testing::ReporterScope scope;
        std::vector<Point> game = start_;
        for (size_t i = 0;; ++i) {
            const ComputerMoveResult move = engineMove(testing::engine(), game);
            game.push_back(move.point);
            if (move.result == kResultFive) {
                ++lines_;
                return std::nullopt;
            }
            if (move.result != kResultSureWin) {
                ADD_FAILURE() << "the win is let go: " << textOf(game) << "\n"
                              << scope.reporter.log();
                return std::nullopt;
            }
            if (i == replies.size()) return game;
            game.push_back(replies[i]);
        }
    }

    void follow(const std::vector<Point>& replies) {
        const std::optional<std::vector<Point>> game = replay(replies);
        if (!game) return;
        if (replies.size() == turns_) {
            if (partly_)
                ++lines_;
            else
                ADD_FAILURE() << "no five yet: " << textOf(*game);
            return;
        }
        const prover::Colour attacker =
            colourAfter(*game) == prover::kBlack ? prover::kWhite : prover::kBlack;
        const std::vector<int> cells = soundReplies(*game, attacker);
        if (cells.empty()) ++lines_; // two fives stand against the defender
        for (const int cell : cells) follow(with(replies, pointOf(cell)));
    }

    const std::vector<Point> start_;
    const size_t turns_;
    const bool partly_;
    int lines_ = 0;
};

TEST(StrongMove, PlaysItsWinOutAgainstEverySoundReply) {
    const struct {
        const char* moves;
        size_t turns;
    } cases[] = {
        {"h8 a1 i9 a2 j10 a15", 3},
        {"h8 i8 g7 h7 g9 i9 f8 i6 i7 fa", 20},
        {"h8 i8 g7 h7 g9 i9 f8 i6 i7 fa e7 d6", 12},
        {"h8 i8 g7 h7 g9 i9 f8 i6 i7 fa e7 d6 e9 h6", 12},
        {"h8 i8 g7 h7 g9 i9 f8 i6 i7 fa e7 d6 e9 h6 e8 g8", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves);
        EXPECT_GT(PlayOut(c.moves, c.turns).run(), 0);
    }
}

// A win whose next move the search misses with its normal budget after one
// of the opponent's replies: the engine finds it again and plays it out.
TEST(StrongMove, KeepsAWinItsFreshSearchMisses) {
    const std::string start = "ma i5 k5 l8 ib f7 fb e7 i9 i7 l3 e4 f5 h9 l6 i4 i3 f4 k7 m5 fa";
    const Point reply = pointsOf("h7")[0];
    testing::ReporterScope scope;
    std::vector<Point> game = pointsOf(start);
    const ComputerMoveResult first = engineMove(testing::engine(), game);
    ASSERT_EQ(first.result, kResultSureWin);
    game.push_back(first.point);
    game.push_back(reply);
    ASSERT_FALSE(prover::ThreatWinSearch().find(boardOf(game), prover::kWhite).win)
        << "the search now finds the win after " << textOf(game) << ": the case shows nothing";

    const ComputerMoveResult next = engineMove(testing::engine(), game);
    EXPECT_EQ(next.result, kResultSureWin);
    EXPECT_EQ(testing::engine().strongMove().lastRung(), StrongRung::HeldWin);
    EXPECT_GT(PlayOut(start, 3, true).run({reply}), 0);
}

// Positions where the opponent wins by threats if we pass, and where the
// best-valued of the sound replies does not stop him but another does.
TEST(StrongMove, DefendsWithASoundReplyAndPrefersARefutation) {
    const struct {
        const char* moves;
        bool refutable;
    } cases[] = {
        {"h8 a1 i8 a2 j8", true},
        {"f9 j5 fb g6 k5 eb f6 h7 i6 h5 k6 k9 jb fa", true},
        {"ja e8 i5 f9 g7 fb ga k8 j7", true},
        {"h8 i8 g7 h7 g9 i9 f8 i6 i7 fa e7", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves);
        testing::ReporterScope scope;
        const std::vector<Point> moves = pointsOf(c.moves);
        const prover::Colour me = colourAfter(moves);
        const prover::Colour opponent = me == prover::kBlack ? prover::kWhite : prover::kBlack;
        prover::ThreatWinSearch search;
        ASSERT_TRUE(search.find(boardOf(moves), opponent).win);
        ASSERT_FALSE(search.find(boardOf(moves), me).win);

        const ComputerMoveResult move = engineMove(testing::engine(), moves, longClock());
        EXPECT_EQ(testing::engine().strongMove().lastRung(), StrongRung::Defence);
        EXPECT_EQ(move.result, kResultMove);
        const std::vector<int> replies = soundReplies(moves, opponent);
        const int cell = prover::cellOf(move.point.x, move.point.y);
        EXPECT_NE(std::find(replies.begin(), replies.end(), cell), replies.end());
        EXPECT_EQ(search.find(boardOf(with(moves, move.point)), opponent).win, !c.refutable);
    }
}

} // namespace
} // namespace zellmar
