/*
 * Keeps an incrementally updated threat map: for each empty point and direction it stores the line
 * kind read from a nine-cell window, packed per colour into kinds_, and folds the kinds into one
 * Threat per colour, held in threat_ and mirrored in the five, four, open-four, three and growing
 * bitboards. Placing a stone rescans only the empty points within four of it and logs the kinds it
 * overwrites in a frame, so lifting the latest stone replays that log backwards; lifting any other
 * stone drops all frames and recomputes. Zobrist keys under every symmetry give canonical hashes.
 */
#include "prover/board.h"

#include <cstring>

namespace zellmar::prover {

namespace {

// Counts the kinds of the packed directions and picks the strongest result: blocked fours in two
// directions rank as an open four, and one blocked four with one open three gives kFourThree.
Threat combine(unsigned packed) {
    int five = 0, flexFour = 0, four = 0, flexThree = 0, three = 0, two = 0;
    for (int d = 0; d < kDirections; ++d) {
        switch ((packed >> (3 * d)) & 7) {
        case kFive: ++five; break;
        case kFlexFour: ++flexFour; break;
        case kBlockFour: ++four; break;
        case kFlexThree: ++flexThree; break;
        case kBlockThree: ++three; break;
        case kFlexTwo:
        case kBlockTwo: ++two; break;
        default: break;
        }
    }
    if (five) return kMakesFive;
    if (flexFour || four >= 2) return kOpenFour;
    if (four) return flexThree ? kFourThree : kFour;
    if (flexThree >= 2) return kDoubleThree;
    if (flexThree) return kOpenThree;
    if (three) return kClosedThree;
    return two ? kTwo : kNoThreat;
}

// Which of the threat sets a point belongs to, by its threat.
enum SetBit { kInFives = 1, kInFours = 2, kInOpenFours = 4, kInThrees = 8, kInGrowing = 16 };

// The ranges rely on the enum's order: every threat from kFour to kOpenFour counts as a four,
// every one from kClosedThree up as growing.
uint8_t membership(Threat t) {
    return uint8_t((t == kMakesFive ? kInFives : 0) |
                   (t >= kFour && t <= kOpenFour ? kInFours : 0) |
                   (t == kOpenFour ? kInOpenFours : 0) |
                   (t == kOpenThree || t == kDoubleThree ? kInThrees : 0) |
                   (t >= kClosedThree ? kInGrowing : 0));
}

// What four line kinds add up to, for every packing of them, and the sets
// each threat belongs to.
struct ThreatTable {
    uint8_t of[1 << 12];
    uint8_t sets[16];
    uint32_t spread[256]; // a kinds byte as the two halves of a packed word
    ThreatTable() {
        for (unsigned i = 0; i < (1u << 12); ++i) of[i] = combine(i);
        for (int t = 0; t < 16; ++t) sets[t] = t <= kMakesFive ? membership(Threat(t)) : 0;
        // A kinds byte holds one colour's kind in each nibble; the low nibble goes to bits 0..3
        // and the high one to bits 16..19, so shifting by 3 * d puts both in place for direction
        // d.
        for (unsigned k = 0; k < 256; ++k) spread[k] = (k & 15) | (k >> 4) << 16;
    }
};
const ThreatTable kThreats;

// The key of a nine-cell window starting at bit 0 of w: its four cells
// either side of the centre, two bits each, the centre left out.
inline uint16_t windowKey(uint64_t w) {
    // Bits 0..7 are the four cells before the centre, bits 8..9 the centre, which is dropped, and
    // bits 10..17 the four after, moved down to 8..15.
    return static_cast<uint16_t>((w & 0xFF) | ((w >> 2) & 0xFF00));
}

} // namespace

Board::Board(Rule rule)
    : rule_(rule), patterns_(linePatterns(rule)), kindTable_(lineKinds(rule)), geo_(&geometry()) {
    std::memset(cell_, 0, sizeof cell_);
    std::memcpy(line_, geo_->initialLine, sizeof line_);
    std::memset(kinds_, 0, sizeof kinds_);
    std::memset(threat_, 0, sizeof threat_);
    std::memset(moves_, 0, sizeof moves_);
    geo_->points.forEach([&](int p) { refreshAll(p); });
}

void Board::refreshAll(int p) {
    uint32_t packed = 0;
    for (int d = 0; d < kDirections; ++d)
        packed |= kThreats.spread[kindTable_[key(p, d)]] << (3 * d);
    kinds_[p] = packed;
    refreshThreat(0, p);
    refreshThreat(1, p);
}

uint16_t Board::key(int p, int d) const {
    // shift[d][p] puts the start of p's window at bit 0; p itself then sits at bits 8..9, where
    // setStone writes its stone.
    const uint64_t w = line_[d][geo_->line[d][p]] >> geo_->shift[d][p];
    return windowKey(w);
}

void Board::refreshThreat(int ci, int p) {
    // An occupied point has no threat for either colour; otherwise this colour's 12-bit half of
    // kinds_ indexes the table.
    const uint8_t t = cell_[p] ? uint8_t(kNoThreat) : kThreats.of[(kinds_[p] >> (16 * ci)) & 0xFFF];
    const uint8_t old = threat_[ci][p];
    if (t == old) return;
    threat_[ci][p] = t;
    // Set bits are toggled with XOR, so each bitboard stays right only while every change of
    // threat_ goes through here.
    const unsigned changed = kThreats.sets[t] ^ kThreats.sets[old];
    if (!changed) return;
    const uint64_t bit = uint64_t(1) << (p & 63);
    const int w = p >> 6;
    if (changed & kInFives) five_[ci].w[w] ^= bit;
    if (changed & kInFours) four_[ci].w[w] ^= bit;
    if (changed & kInOpenFours) openFour_[ci].w[w] ^= bit;
    if (changed & kInThrees) three_[ci].w[w] ^= bit;
    if (changed & kInGrowing) growing_[ci].w[w] ^= bit;
}

uint32_t Board::kindsWith(int q, int d, uint64_t window) const {
    const unsigned shift = 3 * d;
    // For d = 2 this clears bits 6..8 and 22..24 and writes the new kinds there, keeping the other
    // directions.
    const uint32_t keep = ~((7u << shift) | (7u << (shift + 16)));
    return (kinds_[q] & keep) | kThreats.spread[kindTable_[windowKey(window)]] << shift;
}

// Reads again the kinds, in direction d, of the empty points within four
// of p: the only ones whose window in that line holds p. kRecord logs the
// kinds it overwrites, for the stone just placed on p.
template <bool kRecord> void Board::refreshLine(int p, int d) {
    const Geometry& g = *geo_;
    const uint64_t word = line_[d][g.line[d][p]];
    const Geometry::Neighbour* n = g.reach[d][p];
    for (int i = 0, count = g.reachCount[d][p]; i < count; ++i) {
        const int q = n[i].cell;
        // Occupied points keep stale kinds; refreshThreat gives them no threat whatever their
        // kinds hold.
        if (cell_[q]) continue;
        const uint32_t old = kinds_[q];
        const uint32_t packed = kindsWith(q, d, word >> n[i].shift);
        if (packed == old) continue;
        if constexpr (kRecord) {
            logCell_[logCount_] = static_cast<uint8_t>(q);
            logKinds_[logCount_++] = old;
        }
        kinds_[q] = packed;
        if ((packed ^ old) & 0xFFFF) refreshThreat(0, q);
        if ((packed ^ old) >> 16) refreshThreat(1, q);
    }
}

void Board::setStone(int p, Colour c) {
    const Geometry& g = *geo_;
    // When the log could overflow, every frame is dropped, so lifting any earlier stone takes the
    // slow path in clearStone.
    if (logCount_ + kMostChangesPerStone > kLogSize) frameCount_ = logCount_ = 0;
    frames_[frameCount_++] = {static_cast<uint8_t>(p), static_cast<uint16_t>(logCount_)};
    cell_[p] = c;
    occupied_.set(p);
    stones_[colourIndex(c)].set(p);
    hash_ ^= g.zobrist[0][colourIndex(c)][p];
    refreshThreat(0, p);
    refreshThreat(1, p);
    for (int d = 0; d < kDirections; ++d) {
        // The stone must be in the line word before refreshLine reads the neighbours' windows.
        line_[d][g.line[d][p]] |= uint64_t(c) << (g.shift[d][p] + 8);
        refreshLine<true>(p, d);
    }
}

void Board::clearStone(int p) {
    const Geometry& g = *geo_;
    const Colour c = at(p);
    cell_[p] = kEmptyCell;
    occupied_.reset(p);
    stones_[colourIndex(c)].reset(p);
    hash_ ^= g.zobrist[0][colourIndex(c)][p];
    for (int d = 0; d < kDirections; ++d)
        line_[d][g.line[d][p]] &= ~(uint64_t(3) << (g.shift[d][p] + 8));
    if (frameCount_ > 0 && frames_[frameCount_ - 1].cell == p) {
        // The last stone placed: every kind it changed goes back. Its own
        // kinds were left alone while it stood, and so still hold.
        const int start = frames_[--frameCount_].start;
        while (logCount_ > start) {
            --logCount_;
            const int q = logCell_[logCount_];
            const uint32_t now = kinds_[q];
            const uint32_t before = logKinds_[logCount_];
            kinds_[q] = before;
            if ((now ^ before) & 0xFFFF) refreshThreat(0, q);
            if ((now ^ before) >> 16) refreshThreat(1, q);
        }
        refreshThreat(0, p);
        refreshThreat(1, p);
        return;
    }
    // p is not the latest stone, so the logged kinds no longer match the board: all frames go, and
    // p and its lines are read afresh.
    frameCount_ = logCount_ = 0;
    refreshAll(p);
    for (int d = 0; d < kDirections; ++d) refreshLine<false>(p, d);
}

// play takes the colour from toMove and records p in moves_, which undo pops; place and lift leave
// that record alone.
void Board::play(int p) {
    const Colour c = toMove();
    moves_[count_++] = static_cast<uint8_t>(p);
    setStone(p, c);
}

void Board::undo() {
    clearStone(moves_[--count_]);
}

bool Board::stopsOpenFours(int p, Colour defender) const {
    const int ai = colourIndex(opponent(defender));
    const BitBoard& open = openFour_[ai];
    // Only the empty points whose windows hold p change: every other
    // open-four point stays one, and none of them may become one.
    int left = open.count() - (open.test(p) ? 1 : 0);
    if (left == 0) return true;
    const Geometry& g = *geo_;
    for (int d = 0; d < kDirections; ++d) {
        // The defender's stone is added to a copy of the line word only, so the board itself is
        // not changed.
        const uint64_t word = line_[d][g.line[d][p]] | uint64_t(defender) << (g.shift[d][p] + 8);
        const Geometry::Neighbour* n = g.reach[d][p];
        for (int i = 0, count = g.reachCount[d][p]; i < count; ++i) {
            const int q = n[i].cell;
            if (q == p || cell_[q]) continue;
            const uint32_t packed = kindsWith(q, d, word >> n[i].shift);
            if (kThreats.of[(packed >> (16 * ai)) & 0xFFF] == kOpenFour) return false;
            if (open.test(q)) --left;
        }
    }
    // True only if every open-four point other than p was met and no longer reads as one.
    return left == 0;
}

void Board::place(int p, Colour c) {
    setStone(p, c);
}

void Board::lift(int p) {
    clearStone(p);
}

// hash_ is kept incrementally for the identity; the other symmetries are rebuilt from every stone.
void Board::symmetricHashes(uint64_t out[kSymmetries]) const {
    const Geometry& g = *geo_;
    out[0] = hash_;
    for (int s = 1; s < kSymmetries; ++s) {
        uint64_t h = 0;
        for (int ci = 0; ci < 2; ++ci)
            stones_[ci].forEach([&](int p) { h ^= g.zobrist[s][ci][p]; });
        out[s] = h;
    }
}

uint64_t Board::canonicalHash(int& symmetry) const {
    uint64_t keys[kSymmetries];
    symmetricHashes(keys);
    symmetry = 0;
    for (int s = 1; s < kSymmetries; ++s)
        if (keys[s] < keys[symmetry]) symmetry = s;
    return keys[symmetry];
}

// Expects keys from symmetricHashes on the current position; one more stone of the side to move is
// one more XOR per symmetry, so the key after p comes without playing it.
uint64_t Board::canonicalHashAfter(const uint64_t keys[kSymmetries], int p, int& symmetry) const {
    const Geometry& g = *geo_;
    const int ci = colourIndex(toMove());
    symmetry = 0;
    uint64_t best = keys[0] ^ g.zobrist[0][ci][p];
    for (int s = 1; s < kSymmetries; ++s) {
        const uint64_t h = keys[s] ^ g.zobrist[s][ci][p];
        if (h < best) best = h, symmetry = s;
    }
    return best;
}

bool Board::fiveAt(int p) const {
    const Geometry& g = *geo_;
    const uint8_t c = cell_[p];
    if (!c) return false;
    for (int d = 0; d < kDirections; ++d) {
        int run = 1;
        // along[d][p] holds nine cells with p at index 4; both walks stop at -1, off the board, or
        // at a cell of another colour. p with three like stones on one side and one on the other
        // gives run = 5; a run of six also counts.
        for (int k = 3; k >= 0 && g.along[d][p][k] >= 0 && cell_[g.along[d][p][k]] == c; --k) ++run;
        for (int k = 5; k < 9 && g.along[d][p][k] >= 0 && cell_[g.along[d][p][k]] == c; ++k) ++run;
        if (run >= 5) return true;
    }
    return false;
}

bool Board::hasFive(Colour c) const {
    bool five = false;
    // After the first five the short-circuit skips further fiveAt calls, though forEach still
    // visits every stone.
    stonesOf(c).forEach([&](int p) { five = five || fiveAt(p); });
    return five;
}

} // namespace zellmar::prover
