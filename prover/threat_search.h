#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "prover/bitboard.h"
#include "prover/board.h"

// Wins by threats for one colour: VCF (continuous fours) and VCT (fours and
// open threes). A win is only reported once it has been followed against
// every defence: at each four the one point that stops it, at each three
// every point that keeps it from becoming an open four, and every four the
// defender can make in between. Candidate threats are first tried in threat
// space, where the defender takes every point that stops a threat at once
// and each new threat must build on an earlier one (or combine with one
// independent line of threats); a line that wins there is then played out
// against each defence in turn. When in doubt, no win.
namespace zellmar::prover {

struct ThreatLimits {
    int vcfDepth = 24;        // attacker fours in a VCF
    int vctDepth = 14;        // attacker threats (fours and threes) in a VCT
    int spaceDepth = 9;       // threats of one line in threat space
    int spaceThrees = 4;      // of which open threes
    int spaceIndependent = 1; // threats that build on no earlier one of the line
    uint64_t vcfNodes = 0;    // budget of one VCF search (0: none)
    uint64_t vctNodes = 20000; // of one VCT search: past it, no win is reported
};

class ThreatSearch {
public:
    explicit ThreatSearch(int tableBits = 18, ThreatLimits limits = {});

    // Whether `attacker` wins by continuous fours, whoever is to move on the
    // board (a defender to move is taken as having passed). `move` gets the
    // first move of the win; `zone`, if given, every point the proof uses:
    // the defender's replies and the cells along the lines of each attacking
    // stone. A defender stone outside the zone changes none of its threats.
    bool vcf(Board& b, Colour attacker, int* move = nullptr, BitBoard* zone = nullptr);
    // Whether `attacker` wins by fours and threes.
    bool vct(Board& b, Colour attacker, int* move = nullptr, BitBoard* zone = nullptr);

    // One line of a VCT win: the attacker's moves and, at each turn of the
    // defender, his first reply. Empty when vct() finds no win.
    std::vector<int> principalLine(Board& b, Colour attacker);

    // The defender's replies the attacker must answer at a defender turn of
    // a VCT: the block of a four, or the points that can stop every open four
    // the attacker threatens, with the defender's own fours. -1 when the
    // attacker threatens nothing.
    static int defences(const Board& b, Colour attacker, int* out);

    uint64_t nodes() const { return nodes_; }
    void setStop(const std::atomic<bool>* stop) { stop_ = stop; }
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
    bool vctAttack(Board& b, int depth, int* move, BitBoard* zone);
    bool vctDefend(Board& b, int depth, const int* plan, int planned, int next, BitBoard* zone);
    bool followPlan(Board& b, int depth, const int* plan, int planned, int next, BitBoard* zone);
    bool spaceStep(Board& b, int g, int depth, int threes, int independent, BitBoard gains);
    bool spaceAttack(Board& b, int depth, int threes, int independent, const BitBoard& gains);
    bool buildsOn(const Board& b, int g, const BitBoard& gains) const;
    BitBoard threatLines(const Board& b, int g) const;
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
    bool halted_ = false;
};

} // namespace zellmar::prover
