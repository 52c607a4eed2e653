#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "prover/bitboard.h"
#include "prover/board.h"

// Wins by threats for one colour: VCF (continuous fours) and VCT (fours and
// open threes), each checked against every defence before it is reported:
// at a four the one point that stops it, at an open three every point that
// keeps it from becoming an open four, and at each step every four the
// defender can make instead. The VCT is searched in two passes. First each
// threat after the first must build on the one before (lie on one of its
// lines within four), with the fewest threes first. Then, for combinations
// of independent threats, a threat-space search: the defender takes every
// point that stops a threat at once (its cost points), each later threat
// builds on an earlier gain point or, once per line, on none; a line that
// wins there is played out against each defence. When in doubt, no win.
namespace zellmar::prover {

struct ThreatLimits {
    int vcfDepth = 24;        // attacker fours in a VCF
    int vctThrees = 4;        // open threes in a VCT (fours are not counted)
    int spaceDepth = 16;      // threats of one line in threat space
    int spaceThrees = 4;      // of which open threes (0: no threat-space pass)
    int spaceIndependent = 1; // threats that build on no earlier one of the line
    uint64_t vcfNodes = 0;    // budget of one VCF search (0: none)
    uint64_t vctNodes = 500;  // of one VCT search: past it, no win is reported
};

class ThreatSearch {
public:
    explicit ThreatSearch(int tableBits = 18, ThreatLimits limits = {});

    // Whether `attacker` wins by continuous fours, whoever is to move on the
    // board (a defender to move is taken as having passed). `move` gets the
    // first move of the win; `zone`, if given, every point where a stone of
    // the defender could matter to the proof: the defender's replies, the
    // cells along the lines of each attacking stone and of every open-four
    // point he must stop, and at each defender turn the points where he
    // would make a three or more. With one defender stone added anywhere
    // outside the zone the proof still holds.
    bool vcf(Board& b, Colour attacker, int* move = nullptr, BitBoard* zone = nullptr);
    // Whether `attacker` wins by fours and threes; `budget` in nodes, 0 for
    // the limits' own.
    bool vct(Board& b, Colour attacker, int* move = nullptr, BitBoard* zone = nullptr,
             uint64_t budget = 0);

    // One line of a VCT win: the attacker's moves and, at each turn of the
    // defender, his first reply. Empty when vct() finds no win within
    // `budget` nodes a step (0: the limits' own).
    std::vector<int> principalLine(Board& b, Colour attacker, uint64_t budget = 0);

    // The defender's replies the attacker must answer at a defender turn of
    // a VCT: the block of a four, or the points that stop every open four
    // the attacker threatens, with the defender's own fours. -1 when the
    // attacker threatens nothing. The board is as it was afterwards.
    static int defences(Board& b, Colour attacker, int* out);

    uint64_t nodes() const { return nodes_; }
    void setStop(const std::atomic<bool>* stop) { stop_ = stop; }
    // Past the deadline a search stops and reports no win.
    void setDeadline(std::chrono::steady_clock::time_point deadline) { deadline_ = deadline; }
    // Whether the last search ran out of nodes or time, or was stopped.
    bool halted() const { return halted_; }
    // Forgets every result found so far.
    void clear();
    const ThreatLimits& limits() const { return limits_; }

private:

    struct Entry {
        uint64_t key;
        int8_t depth; // the depth searched; a win holds at every depth
        uint8_t win;
        uint8_t move;
        uint8_t pad[5];
    };
    Entry* probe(uint64_t key) { return &table_[key & mask_]; }

    bool vcfAttack(Board& b, int depth, int* move, BitBoard* zone);
    bool vctAttack(Board& b, int threes, int last, int* move, BitBoard* zone);
    bool combinedAttack(Board& b, int threes, int* move, BitBoard* zone);
    bool vctDefend(Board& b, int threes, int last, const int* plan, int planned, int next, BitBoard* zone);
    bool followPlan(Board& b, int threes, int last, const int* plan, int planned, int next,
                    BitBoard* zone);
    bool spaceStep(Board& b, int g, int depth, int threes, int independent, BitBoard gains);
    bool spaceAttack(Board& b, int depth, int threes, int independent, const BitBoard& gains);
    bool buildsOn(const Board& b, int g, const BitBoard& gains) const;
    BitBoard changingCells(const Board& b, int p, LineKind least, bool defence) const;
    BitBoard threatLines(const Board& b, int g) const;
    BitBoard openFourLines(const Board& b) const;
    void keepPath();
    bool stopped();
    void begin(Colour attacker, uint64_t budget);

    static constexpr int kMaxPlan = 32;
    int path_[kMaxPlan], pathLength_ = 0;   // the threat-space line being tried
    int found_[kMaxPlan], foundLength_ = 0; // the last one that won
    std::vector<Entry> table_;
    uint64_t mask_;
    ThreatLimits limits_;
    Colour att_ = kBlack, def_ = kWhite;
    uint64_t nodes_ = 0;
    uint64_t budgetEnd_ = ~uint64_t(0);
    const std::atomic<bool>* stop_ = nullptr;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    bool halted_ = false;
};

} // namespace zellmar::prover
