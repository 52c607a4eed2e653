#pragma once

#include <cstdint>

#include "prover/bitboard.h"
#include "prover/geometry.h"
#include "prover/pattern.h"
#include "prover/rule.h"

// The solvers' own board: a value type that keeps, as stones are placed and
// lifted, the line pattern of every empty point in every direction for both
// colours, what those patterns add up to at each point, the sets of points
// where each colour makes five, a four or an open three, and the Zobrist
// keys of the position in all eight orientations. Only the lines through the
// changed point are read again.
namespace zellmar::prover {

enum Colour : uint8_t { kEmptyCell = 0, kBlack = 1, kWhite = 2 };

constexpr Colour opponent(Colour c) {
    return c == kBlack ? kWhite : kBlack;
}
constexpr int colourIndex(Colour c) {
    return c - 1;
}

// What a stone at an empty point makes for one colour, all four lines taken
// together, strongest first in value.
enum Threat : uint8_t {
    kNoThreat,
    kTwo,         // some line becomes a two
    kClosedThree, // some line becomes a three that can only turn into a four
    kOpenThree,
    kDoubleThree,
    kFour,      // exactly one point completes five
    kFourThree, // a four and an open three
    kOpenFour,  // two or more points complete five (open four, double four)
    kMakesFive,
};

class Board {
  public:
    explicit Board(Rule rule = Rule::Freestyle);

    Rule rule() const { return rule_; }
    Colour toMove() const { return count_ % 2 == 0 ? kBlack : kWhite; }
    Colour at(int p) const { return static_cast<Colour>(cell_[p]); }
    bool empty(int p) const { return cell_[p] == kEmptyCell; }
    int stones() const { return count_; }
    int move(int i) const { return moves_[i]; }
    int lastMove() const { return count_ ? moves_[count_ - 1] : -1; }

    // Places a stone of the side to move on an empty point, and lifts the last one.
    void play(int p);
    void undo();
    // Places or lifts a stone of a given colour; the side to move does not
    // change. For trials such as filling the points a defender may take.
    void place(int p, Colour c);
    void lift(int p);

    uint64_t hash() const { return hash_; }
    // The keys of the position seen through each of the eight symmetries.
    void symmetricHashes(uint64_t out[kSymmetries]) const;
    // The smallest of the eight orientations' keys, so that turned and
    // mirrored positions meet; `symmetry` is the orientation that gives it.
    uint64_t canonicalHash(int& symmetry) const;
    // The same after a stone of the side to move on p, without placing it,
    // from the keys symmetricHashes() gave.
    uint64_t canonicalHashAfter(const uint64_t keys[kSymmetries], int p, int& symmetry) const;

    Threat threat(Colour c, int p) const { return static_cast<Threat>(threat_[colourIndex(c)][p]); }
    LineKind kind(Colour c, int p, int d) const {
        return static_cast<LineKind>((kinds_[p] >> (16 * colourIndex(c) + 3 * d)) & 7);
    }
    const LinePattern& pattern(int p, int d) const { return patterns_[key(p, d)]; }
    // The eight cells around p in direction d as a line key (see pattern.h),
    // and the patterns of any key under this board's rule.
    uint16_t lineKey(int p, int d) const { return key(p, d); }
    const LinePattern& patternOf(uint16_t key) const { return patterns_[key]; }

    const BitBoard& fives(Colour c) const { return five_[colourIndex(c)]; }
    // kFour and better, not five; kOpenFour; open and double threes.
    const BitBoard& fours(Colour c) const { return four_[colourIndex(c)]; }
    const BitBoard& openFours(Colour c) const { return openFour_[colourIndex(c)]; }
    const BitBoard& threes(Colour c) const { return three_[colourIndex(c)]; }
    // Points where a stone of c makes at least a closed three: the points from
    // which c can threaten a four within one more move.
    const BitBoard& growing(Colour c) const { return growing_[colourIndex(c)]; }
    const BitBoard& occupied() const { return occupied_; }
    const BitBoard& stonesOf(Colour c) const { return stones_[colourIndex(c)]; }

    // Whether a stone of `defender` on the empty point p would leave its
    // opponent no open-four point: what place, openFours().any() and lift
    // would say, without changing the board.
    bool stopsOpenFours(int p, Colour defender) const;

    // Whether the stone at p stands in a run of five or more of its colour.
    bool fiveAt(int p) const;
    // Whether some stone of c stands in a run of five: the game is over.
    bool hasFive(Colour c) const;

  private:
    uint16_t key(int p, int d) const;
    // The empty point q's kinds of both colours with direction d read from
    // `window`, its line around q.
    uint32_t kindsWith(int q, int d, uint64_t window) const;
    template <bool kRecord> void refreshLine(int p, int d);
    void refreshThreat(int ci, int p);
    void refreshAll(int p);
    void setStone(int p, Colour c);
    void clearStone(int p);

    Rule rule_;
    const LinePattern* patterns_;
    const uint8_t* kindTable_;
    const Geometry* geo_;
    int count_ = 0;
    uint8_t cell_[kCells];
    uint64_t line_[kDirections][32];
    // The four directions' kinds, three bits each: Black's in the low half,
    // White's in the high half.
    uint32_t kinds_[kCells];
    uint8_t threat_[2][kCells];
    BitBoard five_[2], four_[2], openFour_[2], three_[2], growing_[2];
    BitBoard occupied_, stones_[2];
    uint64_t hash_ = 0;
    uint8_t moves_[kCells];

    // What each stone changed, so that lifting the last one placed restores
    // the kinds it overwrote instead of reading its lines again. A stone
    // lifted out of turn, or a log too full for the next stone, empties it:
    // the stones placed before are then lifted by reading their lines.
    static constexpr int kLogSize = 4096;
    static constexpr int kMostChangesPerStone = kDirections * 9;
    struct Frame {
        uint8_t cell;
        uint16_t start;
    };
    Frame frames_[kCells];
    int frameCount_ = 0;
    int logCount_ = 0;
    uint8_t logCell_[kLogSize];
    uint32_t logKinds_[kLogSize];
};

} // namespace zellmar::prover
