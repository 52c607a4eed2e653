#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "prover/board.h"
#include "prover/proof_walk.h"
#include "prover/prover.h"
#include "prover/replies.h"
#include "prover/threat_search.h"
#include "tests/prover_helpers.h"

// What the prover claims must hold against every legal move, checked
// against searches that try every move.
namespace zellmar::prover {
namespace {

using testing::played;

ThreatSearch unboundedThreats() {
    ThreatLimits limits;
    limits.vctNodes = 0;
    return ThreatSearch(16, limits);
}

// A board whose only free points form a small region in the middle: every
// other point holds a stone in a pattern that has no two stones of a colour
// in a row beyond pairs, so the filling makes no threat by itself (it may
// lend a region line a stone or two at its ends). On it an exhaustive search
// of every legal move is cheap.
constexpr int kRegionLow = 5, kRegionHigh = 9; // columns and rows 5..9

bool inRegion(int x, int y) {
    return x >= kRegionLow && x <= kRegionHigh && y >= kRegionLow && y <= kRegionHigh;
}

Colour fillerColour(int x, int y) {
    return (x + 2 * y) % 4 < 2 ? kBlack : kWhite;
}

// Game values for the side to move, over the free points only, with every
// move tried: a five wins, a full board is a draw.
class Exhaustive {
public:
    explicit Exhaustive(const Board& b) {
        std::mt19937_64 rng(5);
        for (int p = 0; p < kCells; ++p) {
            cell_[p] = geometry().points.test(p) ? b.at(p) : 3;
            keys_[p][0] = rng();
            keys_[p][1] = rng();
            if (geometry().points.test(p) && b.empty(p)) free_.push_back(p);
        }
    }

    // 1: the side to move wins, 0: draw, -1: loses.
    int value(Colour mover) {
        const auto found = memo_.find(key_);
        if (found != memo_.end()) return found->second;
        const int v = search(mover);
        memo_[key_] = int8_t(v);
        return v;
    }

private:
    bool makesFive(int p, Colour c) const {
        const int x = xOf(p), y = yOf(p);
        static constexpr int kSteps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
        for (const auto& s : kSteps) {
            int run = 1;
            for (int k = 1; onBoard(x + k * s[0], y + k * s[1]) && cell_[cellOf(x + k * s[0], y + k * s[1])] == c; ++k)
                ++run;
            for (int k = 1; onBoard(x - k * s[0], y - k * s[1]) && cell_[cellOf(x - k * s[0], y - k * s[1])] == c; ++k)
                ++run;
            if (run >= 5) return true;
        }
        return false;
    }

    int search(Colour mover) {
        const Colour other = opponent(mover);
        std::vector<int> empty;
        for (const int p : free_)
            if (cell_[p] == kEmptyCell) empty.push_back(p);
        if (empty.empty()) return 0;
        std::vector<int> theirs;
        for (const int p : empty) {
            if (makesFive(p, mover)) return 1;
            if (makesFive(p, other)) theirs.push_back(p);
        }
        if (theirs.size() >= 2) return -1;
        if (theirs.size() == 1) empty = theirs;
        int best = -1;
        for (const int p : empty) {
            play(p, mover);
            const int v = -value(other);
            play(p, kEmptyCell);
            if (v > best) best = v;
            if (best == 1) break;
        }
        return best;
    }

    void play(int p, Colour c) {
        const Colour was = Colour(cell_[p]);
        if (was != kEmptyCell) key_ ^= keys_[p][colourIndex(was)];
        cell_[p] = c;
        if (c != kEmptyCell) key_ ^= keys_[p][colourIndex(c)];
    }

    std::array<uint8_t, kCells> cell_{};
    uint64_t keys_[kCells][2];
    uint64_t key_ = 0;
    std::vector<int> free_;
    std::unordered_map<uint64_t, int8_t> memo_;
};

// A random position on the filled board: `stones` moves played in the
// region, none of them a five. False when the game ended on the way.
bool regionPosition(std::mt19937& rng, int stones, Board& b) {
    b = Board();
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y)
            if (!inRegion(x, y)) b.place(cellOf(x, y), fillerColour(x, y));
    for (int i = 0; i < stones; ++i) {
        int p;
        do p = cellOf(kRegionLow + int(rng() % 5), kRegionLow + int(rng() % 5));
        while (!b.empty(p));
        if (b.fives(b.toMove()).test(p)) return false;
        b.play(p);
    }
    return true;
}

// The region's rows, top first, and whom the verdict was for.
std::string regionText(const Board& b, Colour attacker) {
    std::string s = attacker == kBlack ? "Black" : "White";
    s += b.toMove() == kBlack ? ", Black to move:\n" : ", White to move:\n";
    for (int y = kRegionHigh; y >= kRegionLow; --y) {
        for (int x = kRegionLow; x <= kRegionHigh; ++x) s += ".XO"[b.at(cellOf(x, y))];
        s += '\n';
    }
    return s;
}

// The prover against the exact game value, both ways: no proof where the
// defender holds, no disproof where the attacker wins.
TEST(ProverSoundness, AgreesWithAnExhaustiveSearchOnSmallRegions) {
    std::mt19937 rng(23);
    int proved = 0, disproved = 0;
    for (int trial = 0; trial < 200; ++trial) {
        Board b;
        if (!regionPosition(rng, 8 + int(rng() % 3), b)) continue;
        // Positions settled by a five or an open four next say little.
        if (b.fives(kBlack).any() || b.fives(kWhite).any() || b.openFours(b.toMove()).any()) continue;
        for (const Colour attacker : {b.toMove(), opponent(b.toMove())}) {
            ProverOptions o;
            o.nodes = 20000;
            o.hashMegabytes = 4;
            Prover prover(o);
            const ProofResult r = prover.prove(b, attacker);
            if (r.outcome == Outcome::Open || (r.outcome == Outcome::Disproved && !r.exact)) continue;
            Exhaustive reference(b);
            const int v = reference.value(b.toMove());
            const bool attackerWins = b.toMove() == attacker ? v == 1 : v == -1;
            if (r.outcome == Outcome::Proved) {
                ++proved;
                EXPECT_TRUE(attackerWins) << "proved for " << regionText(b, attacker);
            } else {
                ++disproved;
                EXPECT_FALSE(attackerWins) << "disproved for " << regionText(b, attacker);
            }
        }
    }
    // The sample must hold both kinds of verdict to say anything.
    EXPECT_GT(proved, 5);
    EXPECT_GT(disproved, 5);
}

// A game of `stones` random moves in the middle of the board; false when it
// ended in a five on the way.
bool randomGame(std::mt19937& rng, int stones, Board& b) {
    for (int i = 0; i < stones; ++i) {
        int p;
        do p = cellOf(4 + int(rng() % 7), 4 + int(rng() % 7));
        while (!b.empty(p));
        if (b.fives(b.toMove()).test(p)) return false;
        b.play(p);
    }
    return true;
}

// Random middle games where the side that is not to move would win by
// threats after a pass: every defence left out of the replies must lose to
// a threat win again. The threat search checks that, with a budget of a few
// times what the first win took (a stone outside the zone changes nothing
// of that win, so it is found again within it).
TEST(ProverSoundness, RepliesLeftOutLoseToAThreatWin) {
    std::mt19937 rng(41);
    int positions = 0;
    for (int game = 0; game < 3000 && positions < 16; ++game) {
        Board b;
        if (!randomGame(rng, 10 + int(rng() % 14), b)) continue;
        const Colour defender = b.toMove(), attacker = opponent(defender);
        ThreatLimits limits;
        limits.vctNodes = 20000;
        ThreatSearch tss(16, limits);
        const Replies replies = defenderReplies(b, tss, attacker, 0);
        if (replies.kind != ReplyKind::Threatened) continue;
        ++positions;
        limits.vctNodes = 4 * tss.nodes() + 10000;
        geometry().points.forEach([&](int x) {
            if (!b.empty(x) || replies.moves.test(x)) return;
            b.place(x, defender);
            ThreatSearch again(16, limits);
            EXPECT_TRUE(again.vct(b, attacker)) << "game " << game << ": the reply at cell " << x
                                                << " was left out but holds";
            b.lift(x);
        });
    }
    EXPECT_GT(positions, 10);
}

// Walks every line of a proof: at each position where the defender is to
// move he must have no threat win of his own, which would refute it. Gives
// whether there was a proof.
bool expectNoDefenderWinInProof(const Board& b, uint64_t nodes, const std::string& what) {
    const Colour attacker = b.toMove();
    ProverOptions o;
    o.nodes = nodes;
    o.hashMegabytes = 64;
    Prover prover(o);
    const ProofResult r = prover.prove(b, attacker);
    if (r.outcome != Outcome::Proved) return false;
    const ProofTree tree = proofTree(prover, b, attacker);
    ThreatLimits limits;
    limits.vctNodes = 200000;
    ThreatSearch tss(16, limits);
    std::unordered_set<uint64_t> seen;
    for (const std::vector<int>& line : tree.lines) {
        Board walk = b;
        for (size_t i = b.stones(); i < line.size(); ++i) {
            const int m = line[i];
            walk.play(m);
            if (walk.fiveAt(m) || walk.toMove() == attacker) continue;
            if (!seen.insert(walk.hash()).second) continue;
            EXPECT_FALSE(tss.vct(walk, opponent(attacker))) << what << ": the proof passes a won position";
        }
    }
    return true;
}

TEST(ProverSoundness, ProofsPassNoPositionTheDefenderWins) {
    // White's J7 looked won while Black's own threes were never tried after
    // J7 K7 J8; there Black wins by threats.
    Board refuted = played("h8 g8 i10 i7 j9 h7 f9 g7 f7 j7 k7 j8");
    ThreatSearch tss = unboundedThreats();
    EXPECT_TRUE(tss.vct(refuted, kBlack));
    for (const char* moves : {"h8 g8 i10 i7 j9 h7 f9 g7 f7", "h8 h9 i7 i8 g7 g9 h6 j9", "h8 h9 i9 j10 i8",
                              "h8 i9 i8 h10 j8 g8 i7 f9"})
        expectNoDefenderWinInProof(played(moves), 200000, moves);
    // And random middle games with threats on both sides.
    std::mt19937 rng(7);
    int proofs = 0;
    for (int game = 0; game < 40; ++game) {
        Board b;
        if (!randomGame(rng, 8 + int(rng() % 12), b) || b.fives(b.toMove()).any() ||
            b.openFours(b.toMove()).any())
            continue;
        ThreatSearch quick;
        if (quick.vct(b, b.toMove())) continue; // a plain threat win proves nothing of the replies
        proofs += expectNoDefenderWinInProof(b, 100000, "game " + std::to_string(game));
    }
    EXPECT_GT(proofs, 3);
}

} // namespace
} // namespace zellmar::prover
