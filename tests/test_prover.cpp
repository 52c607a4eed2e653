#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/move_list.h"
#include "prover/board.h"
#include "prover/proof_table.h"
#include "prover/proof_walk.h"
#include "prover/prover.h"
#include "prover/threat_search.h"
#include "prover/threat_win.h"
#include "tests/prover_helpers.h"

namespace zellmar::prover {
namespace {

using testing::at;
using testing::played;

// The threat of every point for both colours and the sets built from them,
// compared with a board that laid the same stones from scratch.
void expectSameThreats(const Board& b) {
    Board fresh;
    for (const Colour c : {kBlack, kWhite})
        b.stonesOf(c).forEach([&](int p) { fresh.place(p, c); });
    for (const Colour c : {kBlack, kWhite}) {
        geometry().points.forEach([&](int p) {
            ASSERT_EQ(b.threat(c, p), fresh.threat(c, p)) << "cell " << p;
            // An occupied point's kinds are those it had when its stone came.
            if (b.empty(p)) {
                for (int d = 0; d < kDirections; ++d)
                    ASSERT_EQ(b.kind(c, p, d), fresh.kind(c, p, d));
            }
        });
        EXPECT_TRUE(b.fives(c) == fresh.fives(c));
        EXPECT_TRUE(b.fours(c) == fresh.fours(c));
        EXPECT_TRUE(b.openFours(c) == fresh.openFours(c));
        EXPECT_TRUE(b.threes(c) == fresh.threes(c));
        EXPECT_TRUE(b.growing(c) == fresh.growing(c));
    }
    EXPECT_EQ(b.hash(), fresh.hash());
}

TEST(ProverBoard, KeepsItsPatternsThroughPlacingAndLifting) {
    std::mt19937 rng(7);
    for (int game = 0; game < 40; ++game) {
        Board b;
        for (int step = 0; step < 60; ++step) {
            if (b.stones() && rng() % 3 == 0) {
                b.undo();
                continue;
            }
            int p;
            do p = cellOf(rng() % kSize, rng() % kSize);
            while (!b.empty(p));
            b.play(p);
        }
        expectSameThreats(b);
    }
}

// Stones lifted mostly last placed first, as the searches do, now and then
// out of turn: the board restores what the last stone changed and reads the
// lines again for any other.
TEST(ProverBoard, KeepsItsPatternsWhateverOrderStonesAreLiftedIn) {
    std::mt19937 rng(11);
    for (int game = 0; game < 30; ++game) {
        Board b;
        std::vector<int> placed;
        for (int step = 0; step < 80; ++step) {
            const unsigned roll = rng() % 10;
            if (!placed.empty() && roll < 4) {
                const size_t i = roll == 0 ? rng() % placed.size() : placed.size() - 1;
                b.lift(placed[i]);
                placed.erase(placed.begin() + static_cast<long>(i));
            } else {
                int p;
                do p = cellOf(rng() % kSize, rng() % kSize);
                while (!b.empty(p));
                b.place(p, rng() % 2 ? kBlack : kWhite);
                placed.push_back(p);
            }
            expectSameThreats(b);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// The quick answer to "does a stone here stop every open four" against
// the board itself placing the stone, over crowded random positions.
TEST(ProverBoard, TellsWhichStonesStopTheOpenFoursWithoutPlacingThem) {
    std::mt19937 rng(11);
    int stops = 0, failsToStop = 0;
    for (int game = 0; game < 200; ++game) {
        Board b;
        for (int step = 0; step < 24; ++step) {
            int p;
            do p = cellOf(4 + rng() % 7, 4 + rng() % 7);
            while (!b.empty(p));
            b.play(p);
            if (b.hasFive(kBlack) || b.hasFive(kWhite)) break;
            for (const Colour defender : {kBlack, kWhite}) {
                if (!b.openFours(opponent(defender)).any()) continue;
                geometry().points.forEach([&](int q) {
                    if (!b.empty(q)) return;
                    b.place(q, defender);
                    const bool stopped = !b.openFours(opponent(defender)).any();
                    b.lift(q);
                    ASSERT_EQ(b.stopsOpenFours(q, defender), stopped) << "cell " << q;
                    ++(stopped ? stops : failsToStop);
                });
            }
        }
    }
    EXPECT_GT(stops, 100);
    EXPECT_GT(failsToStop, 100);
}

struct LineCase {
    const char* black;
    const char* white;
    const char* point;
    LineKind kind; // for Black at the point, along the row
};

TEST(ProverBoard, ReadsLinePatterns) {
    const LineCase cases[] = {
        {"d8 e8 f8 g8", "", "h8", kFive},
        {"d8 e8 f8 g8 j8", "", "h8", kFive}, // an overline wins in free style
        {"e8 g8 h8", "", "f8", kFlexFour},
        {"e8 g8 h8", "d8", "f8", kBlockFour},
        {"f8 h8 i8", "", "j8", kBlockFour}, // broken: only g8 completes
        {"g8 h8", "", "i8", kFlexThree},
        {"g8 h8", "f8", "i8", kBlockThree},
        {"g8 i8", "", "k8", kBlockThree}, // x.x.x: either gap makes only a four
        {"a8 b8", "", "c8", kBlockThree}, // the edge closes it
        {"h8", "", "i8", kFlexTwo},
        {"e8 g8 h8", "d8 i8", "f8", kNone}, // boxed in: no five fits
    };
    for (const LineCase& c : cases) {
        Board b;
        std::vector<Point> black, white;
        std::string error;
        parseMoveList(c.black, black, error);
        parseMoveList(c.white, white, error);
        for (const Point& p : black) b.place(cellOf(p.x, p.y), kBlack);
        for (const Point& p : white) b.place(cellOf(p.x, p.y), kWhite);
        EXPECT_EQ(b.kind(kBlack, at(c.point), 0), c.kind)
            << c.black << " / " << c.white << " at " << c.point;
    }
}

TEST(ProverBoard, TurnedAndMirroredPositionsShareTheirKey) {
    const Board b = played("h8 i9 j7 g10 k6");
    const Geometry& g = geometry();
    for (int s = 0; s < kSymmetries; ++s) {
        Board turned;
        for (int i = 0; i < b.stones(); ++i) turned.play(g.symmetric[s][b.move(i)]);
        int s1, s2;
        EXPECT_EQ(turned.canonicalHash(s1), b.canonicalHash(s2)) << "symmetry " << s;
    }
}

// The attacker plays the threat search's move at each turn; the defender
// tries every empty point. True when the attacker wins within `moves` moves
// against all of them.
ThreatSearch unbounded() {
    ThreatLimits limits;
    limits.vctNodes = 0;
    return ThreatSearch(16, limits);
}

bool holdsAgainstEveryReply(Board& b, Colour attacker, int moves) {
    const Colour defender = opponent(attacker);
    if (b.fives(attacker).any()) return true;
    if (moves == 0) return false;
    ThreatSearch search = unbounded();
    int g;
    if (!search.vct(b, attacker, &g)) return false;
    b.place(g, attacker);
    bool holds = !b.fives(defender).any();
    geometry().points.forEach([&](int r) {
        if (!holds || !b.empty(r)) return;
        b.place(r, defender);
        const bool won =
            b.fiveAt(r) ? false
            : b.fives(attacker).any() || (b.openFours(attacker).any() && !b.fives(defender).any())
                ? true
                : holdsAgainstEveryReply(b, attacker, moves - 1);
        b.lift(r);
        holds = won;
    });
    b.lift(g);
    return holds;
}

TEST(ThreatSearch, FindsWinsAndOnlyWins) {
    struct Case {
        const char* moves;
        bool foursOnly;
        bool win;
    };
    const Case cases[] = {
        // continuous fours: c6 d6 e5 d4 k8 k10 k5 k6 j6
        {"g11 k11 i9 f6 f5 j5 i11 e6 f10 g7 e7 i7 f11 f9 j11 k9 j7 k7 h6 h9 i10 h8 h5 h11 h10 e11 "
         "e8 g6 g5",
         true, true},
        {"k5 f7 i10 f9 j11 h10 g8 g11 i9 e7 i6 g6 k11 j8", true, true},
        // open threes needed: f4 c6 d7 d2 e3 i7 f6 f5 g6
        {"h11 e8 h6 h9 f7 g10 e6 i10 k5 j8 j11 g8 g5 h7 f8 k7 e10 k8 i8 f9", false, true},
        {"h11 e8 h6 h9 f7 g10 e6 i10 k5 j8 j11 g8 g5 h7 f8 k7 e10 k8 i8 f9", true, false},
        {"h8 i9 i8 h10 j8 g8 i7 f9", false, true},
        {"h8 h9", false, false},
        {"h8 h9 i9 j10 i8", false, false},
    };
    for (const Case& c : cases) {
        Board b = played(c.moves);
        ThreatSearch search = unbounded();
        int move = -1;
        const bool win =
            c.foursOnly ? search.vcf(b, b.toMove(), &move) : search.vct(b, b.toMove(), &move);
        EXPECT_EQ(win, c.win) << c.moves;
        if (win) {
            EXPECT_TRUE(holdsAgainstEveryReply(b, b.toMove(), 12)) << c.moves;
        }
    }
}

TEST(ThreatSearch, ACounterFourRefutesADoubleThree) {
    // Black's i7 makes two open threes, but White has an open three of his
    // own: after i7 he makes an open four and wins first.
    Board b;
    for (const char* p : {"g7", "h7", "i9", "i10"}) b.place(at(p), kBlack);
    ThreatSearch search(16);
    int move;
    ASSERT_TRUE(search.vct(b, kBlack, &move));
    for (const char* p : {"b3", "b4", "b5"}) b.place(at(p), kWhite);
    EXPECT_FALSE(search.vct(b, kBlack, &move));
}

TEST(ThreatSearch, ClaimedWinsHoldAgainstEveryReply) {
    std::mt19937 rng(11);
    int checked = 0;
    for (int game = 0; game < 4000 && checked < 12; ++game) {
        Board b;
        const int stones = 12 + rng() % 16;
        bool over = false;
        for (int i = 0; i < stones && !over; ++i) {
            int p;
            do p = cellOf(4 + rng() % 7, 4 + rng() % 7);
            while (!b.empty(p));
            over = b.fives(b.toMove()).test(p);
            b.play(p);
        }
        const Colour a = b.toMove();
        if (over || b.fives(a).any() || b.fives(opponent(a)).any() || b.openFours(a).any())
            continue;
        ThreatSearch search(16);
        if (!search.vct(b, a)) continue;
        ++checked;
        EXPECT_TRUE(holdsAgainstEveryReply(b, a, 12)) << "game " << game;
    }
    EXPECT_GT(checked, 0);
}

TEST(ThreatSearch, TheZoneHoldsTheProof) {
    // Defender stones outside the zone leave the win standing.
    Board b = played("h8 i9 i8 h10 j8 g8 i7 f9");
    ThreatSearch search = unbounded();
    BitBoard zone;
    ASSERT_TRUE(search.vct(b, kBlack, nullptr, &zone));
    int added = 0;
    geometry().points.forEach([&](int p) {
        if (added < 6 && b.empty(p) && !zone.test(p) && !b.growing(kWhite).test(p)) {
            b.place(p, kWhite);
            ++added;
        }
    });
    EXPECT_TRUE(search.vct(b, kBlack));
}

TEST(Prover, ProvesAWinAndWalksItsProof) {
    ProverOptions o;
    o.hashMegabytes = 16;
    Prover prover(o);
    const Board b = played("h8 h9 i7 i8 g7 g9 h6 j9");
    const ProofResult r = prover.prove(b, kBlack);
    ASSERT_EQ(r.outcome, Outcome::Proved);
    EXPECT_TRUE(b.empty(r.move));
    const ProofTree tree = proofTree(prover, b, kBlack);
    EXPECT_TRUE(tree.complete);
    ASSERT_FALSE(tree.lines.empty());
    // Every line ends where Black has won: a five stands, or White faces two
    // completion points, or open fours that no one stone of his stops.
    for (const auto& line : tree.lines) {
        Board end;
        for (const int m : line) end.play(m);
        int replies[kCells];
        EXPECT_TRUE(end.fiveAt(end.lastMove()) || end.fives(kBlack).count() >= 2 ||
                    (end.toMove() == kBlack && end.fives(kBlack).any()) ||
                    (end.toMove() == kWhite && ThreatSearch::defences(end, kBlack, replies) == 0));
    }
}

TEST(Prover, OneThreadWithANodeBudgetIsDeterministic) {
    const Board b = played("h8 h9 i9 j10 i8");
    ProofResult first, second;
    for (ProofResult* r : {&first, &second}) {
        ProverOptions o;
        o.nodes = 30000;
        o.hashMegabytes = 16;
        Prover prover(o);
        *r = prover.prove(b, kBlack);
    }
    EXPECT_EQ(first.outcome, second.outcome);
    EXPECT_EQ(first.move, second.move);
    EXPECT_EQ(first.stats.nodes, second.stats.nodes);
    EXPECT_EQ(first.pn, second.pn);
}

TEST(Prover, SettlesLostPositionsExactly) {
    // White has an open four; Black cannot make five.
    ProverOptions o;
    o.hashMegabytes = 16;
    Prover prover(o);
    const Board b = played("a1 h8 a3 h9 a5 h10 c1 h11");
    const ProofResult r = prover.prove(b, kBlack);
    EXPECT_EQ(r.outcome, Outcome::Disproved);
    EXPECT_TRUE(r.exact);
}

TEST(Prover, AFinishedGameIsSettledAsItStands) {
    // White's five stands (and Black could make one next): no search, no move.
    const Board b = played("h8 h9 a1 i9 a2 j9 a3 k9 a4 l9");
    ProverOptions o;
    o.nodes = 1000;
    o.hashMegabytes = 4;
    Prover prover(o);
    const ProofResult black = prover.prove(b, kBlack), white = prover.prove(b, kWhite);
    EXPECT_EQ(black.outcome, Outcome::Disproved);
    EXPECT_TRUE(black.exact);
    EXPECT_EQ(white.outcome, Outcome::Proved);
    EXPECT_EQ(black.move, -1);
    EXPECT_EQ(white.move, -1);
    ThreatWinSearch wins;
    EXPECT_FALSE(wins.find(b, kBlack).win);
}

// The book's check finds a threat win in one eighth of the board; the
// engine must find it in whatever turn the game has. So the answer, even
// where a small budget runs out part of the way, is the same under all
// eight symmetries, and the move is the same point turned.
TEST(ThreatWinSearch, EveryTurnOfAPositionGetsTheSameAnswer) {
    const char* positions[] = {
        "h8 a1 i9 a2 j10 a15",                 // a four-three by fours
        "h8 i8 g7 h7 g9 i9 f8 i6 i7 fa e7 d6", // a win that needs threes
        "h8 h9 i9 g9",                         // an opening, no win
        "h8 h10 i9 f8 j10 g7 i8",              // White to move: Black's win after a pass
    };
    ThreatWinSearch search;
    for (const char* moves : positions) {
        const Board b = played(moves);
        for (const uint64_t nodes :
             {uint64_t{40}, uint64_t{400}, uint64_t{4000}, kThreatWinNodes}) {
            const ThreatWin first = search.find(b, kBlack, nodes);
            for (int s = 1; s < kSymmetries; ++s) {
                Board turned;
                for (int i = 0; i < b.stones(); ++i)
                    turned.play(geometry().symmetric[s][b.move(i)]);
                const ThreatWin w = search.find(turned, kBlack, nodes);
                EXPECT_EQ(w.win, first.win) << moves << " nodes " << nodes << " symmetry " << s;
                EXPECT_EQ(w.foursOnly, first.foursOnly) << moves << " symmetry " << s;
                if (first.win && w.win) {
                    EXPECT_EQ(w.move, geometry().symmetric[s][first.move])
                        << moves << " symmetry " << s;
                }
            }
        }
    }
}

TEST(Prover, ATurnedPositionFindsTheSameProof) {
    ProverOptions o;
    o.hashMegabytes = 16;
    Prover prover(o);
    const Board b = played("h8 h9 i7 i8 g7 g9 h6 j9");
    ASSERT_EQ(prover.prove(b, kBlack).outcome, Outcome::Proved);
    Board turned;
    for (int i = 0; i < b.stones(); ++i) turned.play(geometry().symmetric[4][b.move(i)]);
    int move;
    EXPECT_EQ(prover.known(turned, kBlack, &move), Outcome::Proved);
    EXPECT_TRUE(turned.empty(move));
}

TEST(ProofTable, KeepsSettledEntriesOverCheapOnes) {
    ProofTable table(1);
    const size_t slots = table.capacity();
    // Fill one bucket's worth of keys that share a bucket, settled first.
    ProofEntry settled;
    settled.key = 1;
    settled.pn = 0;
    settled.dn = kInfinity;
    settled.work = 5;
    table.store(settled);
    for (uint64_t k = 1; k <= 8; ++k) {
        ProofEntry open;
        open.key = 1 + k * slots; // same bucket: keys differ above its index bits
        open.work = 10;
        table.store(open);
    }
    ProofEntry out;
    ASSERT_TRUE(table.lookup(1, out));
    EXPECT_EQ(out.pn, 0u);
}

} // namespace
} // namespace zellmar::prover
