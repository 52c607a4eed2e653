/*
 * Builds the table of what a line makes for each colour, for all 2^16 keys of the eight
 * surrounding cells. Seen by one colour, each key reduces to one of 3^8 lines of empty, own and
 * blocked cells. kindWithCentre classifies those lines by brute force: it places trial own stones
 * and counts the empty cells that then complete five. buildTable then maps every key to its two
 * colours' views, and lineKinds packs just the two kinds into one byte per key.
 */
#include "prover/pattern.h"

#include <array>
#include <vector>

namespace zellmar::prover {

namespace {

// A line seen by one colour: own stones, empty cells and cells it cannot use
// (the other colour's stones and the edge). Cell 4 is the point itself.
enum Seen : uint8_t { kEmpty, kOwn, kBlocked };
using Line = std::array<uint8_t, 9>;
constexpr int kCentre = 4;

// Cell i itself is counted whatever it holds, so callers place their trial stone there first.
int runThrough(const Line& l, int i) {
    int n = 1;
    for (int k = i - 1; k >= 0 && l[k] == kOwn; --k) ++n;
    for (int k = i + 1; k < 9 && l[k] == kOwn; ++k) ++n;
    return n;
}

// Used so that a five completed at i must include the centre stone.
bool inRun(const Line& l, int i, int j) {
    const int lo = i < j ? i : j, hi = i < j ? j : i;
    for (int k = lo; k <= hi; ++k)
        if (l[k] != kOwn) return false;
    return true;
}

// Empty cells that complete five or more through the centre stone.
uint16_t fivePoints(const Line& l) {
    uint16_t mask = 0;
    for (int i = 0; i < 9; ++i) {
        if (l[i] != kEmpty) continue;
        Line t = l;
        t[i] = kOwn;
        // Runs of six or more count as well, since only a length of at least five is required.
        if (runThrough(t, i) >= 5 && inRun(t, i, kCentre)) mask |= uint16_t(1u << i);
    }
    return mask;
}

int count(uint16_t mask) {
    return __builtin_popcount(mask);
}

// The best number of five points one more own stone gives: 2 means an open
// four can be made, 1 a four, 0 neither.
int bestFollowUp(const Line& l) {
    int best = 0;
    // The search stops as soon as an open-four follow-up is found, and counts above two are capped
    // at two.
    for (int j = 0; j < 9 && best < 2; ++j) {
        if (l[j] != kEmpty) continue;
        Line t = l;
        t[j] = kOwn;
        const int n = count(fivePoints(t));
        if (n > best) best = n > 2 ? 2 : n;
    }
    return best;
}

LineKind kindWithCentre(const Line& withCentre, int8_t& five, uint16_t& defence) {
    five = 0;
    defence = 0;
    // Classification goes from strongest to weakest: an existing five, then how many five points
    // there are, then what one more stone can make.
    if (runThrough(withCentre, kCentre) >= 5) return kFive;
    const uint16_t fives = fivePoints(withCentre);
    if (count(fives) >= 2) return kFlexFour;
    if (count(fives) == 1) {
        // The single five point's cell becomes an offset from the centre; for example, cell 7
        // gives offset 3.
        five = static_cast<int8_t>(__builtin_ctz(fives) - kCentre);
        return kBlockFour;
    }
    const int three = bestFollowUp(withCentre);
    if (three == 2) {
        for (int e = 0; e < 9; ++e) {
            if (withCentre[e] != kEmpty) continue;
            Line t = withCentre;
            t[e] = kBlocked;
            // A defence point is any empty cell where an opposing stone drops the best follow-up
            // below an open four.
            if (bestFollowUp(t) < 2) defence |= uint16_t(1u << e);
        }
        return kFlexThree;
    }
    if (three == 1) return kBlockThree;
    // This takes the best follow-up over one extra own stone: 2 means some stone makes an open
    // three, and 1 means only a closed three can be made.
    int two = 0;
    for (int j = 0; j < 9 && two < 2; ++j) {
        if (withCentre[j] != kEmpty) continue;
        Line t = withCentre;
        t[j] = kOwn;
        const int n = bestFollowUp(t);
        if (n > two) two = n;
    }
    return two == 2 ? kFlexTwo : two == 1 ? kBlockTwo : kNone;
}

constexpr int kSeenLines = 6561; // 3^8

struct SeenPattern {
    uint8_t kind;
    int8_t five;
    uint16_t defence;
};

std::vector<SeenPattern> seenPatterns() {
    std::vector<SeenPattern> out(kSeenLines);
    for (int code = 0; code < kSeenLines; ++code) {
        Line l{};
        int c = code;
        // Base-3 digits come least significant first, filling slots 0..3 into cells 0..3 and slots
        // 4..7 into cells 5..8, which skips the centre; for example, code 1 puts an own stone on
        // cell 0 and leaves the rest empty.
        for (int slot = 0; slot < 8; ++slot, c /= 3) l[slot < 4 ? slot : slot + 1] = uint8_t(c % 3);
        l[kCentre] = kOwn;
        SeenPattern& p = out[code];
        p.kind = kindWithCentre(l, p.five, p.defence);
    }
    return out;
}

std::vector<LinePattern> buildTable() {
    const std::vector<SeenPattern> seen = seenPatterns();
    std::vector<LinePattern> table(1u << 16);
    for (uint32_t key = 0; key < (1u << 16); ++key) {
        for (int colour = 1; colour <= 2; ++colour) {
            int code = 0;
            // The digits are read from slot 7 down, so slot 0 becomes the least significant digit,
            // as seenPatterns expects. Opposing stones and off-board cells (value 3) both map to
            // blocked.
            for (int slot = 7; slot >= 0; --slot) {
                const int cell = (key >> (2 * slot)) & 3;
                code = code * 3 + (cell == 0 ? kEmpty : cell == colour ? kOwn : kBlocked);
            }
            const SeenPattern& s = seen[code];
            LinePattern& p = table[key];
            p.kind[colour - 1] = s.kind;
            p.fivePoint[colour - 1] = s.five;
            p.defence[colour - 1] = s.defence;
        }
    }
    return table;
}

} // namespace

const LinePattern* linePatterns(Rule) {
    static const std::vector<LinePattern> freestyle = buildTable();
    return freestyle.data();
}

const uint8_t* lineKinds(Rule rule) {
    static const std::vector<uint8_t> freestyle = [rule] {
        const LinePattern* full = linePatterns(rule);
        std::vector<uint8_t> kinds(1u << 16);
        for (uint32_t key = 0; key < kinds.size(); ++key)
            kinds[key] = uint8_t(full[key].kind[0] | full[key].kind[1] << 4);
        return kinds;
    }();
    return freestyle.data();
}

} // namespace zellmar::prover
