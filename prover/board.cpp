#include "prover/board.h"

#include <cstring>

namespace zellmar::prover {

namespace {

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

// What four line kinds add up to, for every packing of them.
struct ThreatTable {
    uint8_t of[1 << 12];
    ThreatTable() {
        for (unsigned i = 0; i < (1u << 12); ++i) of[i] = combine(i);
    }
};
const ThreatTable kThreats;

} // namespace

Board::Board(Rule rule)
    : rule_(rule), patterns_(linePatterns(rule)), kindTable_(lineKinds(rule)), geo_(&geometry()) {
    std::memset(cell_, 0, sizeof cell_);
    std::memcpy(line_, geo_->initialLine, sizeof line_);
    std::memset(kinds_, 0, sizeof kinds_);
    std::memset(threat_, 0, sizeof threat_);
    std::memset(hash_, 0, sizeof hash_);
    std::memset(moves_, 0, sizeof moves_);
    geo_->points.forEach([&](int p) { refreshAll(p); });
}

void Board::refreshAll(int p) {
    unsigned packed[2] = {0, 0};
    for (int d = 0; d < kDirections; ++d) {
        const uint8_t k = kindTable_[key(p, d)];
        packed[0] |= unsigned(k & 15) << (3 * d);
        packed[1] |= unsigned(k >> 4) << (3 * d);
    }
    kinds_[0][p] = uint16_t(packed[0]);
    kinds_[1][p] = uint16_t(packed[1]);
    refreshThreat(0, p);
    refreshThreat(1, p);
}

uint16_t Board::key(int p, int d) const {
    const uint64_t w = line_[d][geo_->line[d][p]] >> geo_->shift[d][p];
    return static_cast<uint16_t>((w & 0xFF) | ((w >> 2) & 0xFF00));
}

void Board::refreshThreat(int ci, int p) {
    const Threat t = cell_[p] ? kNoThreat : static_cast<Threat>(kThreats.of[kinds_[ci][p]]);
    if (t == threat_[ci][p]) return;
    threat_[ci][p] = t;
    auto put = [p](BitBoard& b, bool on) { on ? b.set(p) : b.reset(p); };
    put(five_[ci], t == kMakesFive);
    put(four_[ci], t >= kFour && t <= kOpenFour);
    put(openFour_[ci], t == kOpenFour);
    put(three_[ci], t == kOpenThree || t == kDoubleThree);
}

void Board::refresh(int p, int d) {
    const uint8_t k = kindTable_[key(p, d)];
    const unsigned shift = 3 * d, mask = ~(7u << shift);
    for (int ci = 0; ci < 2; ++ci) {
        const unsigned packed = (kinds_[ci][p] & mask) | (unsigned(ci ? k >> 4 : k & 15) << shift);
        if (packed == kinds_[ci][p]) continue;
        kinds_[ci][p] = uint16_t(packed);
        refreshThreat(ci, p);
    }
}

void Board::setStone(int p, Colour c) {
    const Geometry& g = *geo_;
    cell_[p] = c;
    occupied_.set(p);
    stones_[colourIndex(c)].set(p);
    for (int s = 0; s < kSymmetries; ++s) hash_[s] ^= g.zobrist[s][colourIndex(c)][p];
    for (int d = 0; d < kDirections; ++d)
        line_[d][g.line[d][p]] |= uint64_t(c) << (g.shift[d][p] + 8);
    refreshThreat(0, p);
    refreshThreat(1, p);
    for (int d = 0; d < kDirections; ++d)
        for (int k = 0; k < 9; ++k) {
            const int q = g.along[d][p][k];
            if (q >= 0 && !cell_[q]) refresh(q, d);
        }
}

void Board::clearStone(int p) {
    const Geometry& g = *geo_;
    const Colour c = at(p);
    cell_[p] = kEmptyCell;
    occupied_.reset(p);
    stones_[colourIndex(c)].reset(p);
    for (int s = 0; s < kSymmetries; ++s) hash_[s] ^= g.zobrist[s][colourIndex(c)][p];
    for (int d = 0; d < kDirections; ++d)
        line_[d][g.line[d][p]] &= ~(uint64_t(3) << (g.shift[d][p] + 8));
    refreshAll(p);
    for (int d = 0; d < kDirections; ++d)
        for (int k = 0; k < 9; ++k) {
            const int q = g.along[d][p][k];
            if (q >= 0 && q != p && !cell_[q]) refresh(q, d);
        }
}

void Board::play(int p) {
    const Colour c = toMove();
    moves_[count_++] = static_cast<uint8_t>(p);
    setStone(p, c);
}

void Board::undo() {
    clearStone(moves_[--count_]);
}

void Board::place(int p, Colour c) {
    setStone(p, c);
}

void Board::lift(int p) {
    clearStone(p);
}

uint64_t Board::canonicalHash(int& symmetry) const {
    symmetry = 0;
    uint64_t best = hash_[0];
    for (int s = 1; s < kSymmetries; ++s)
        if (hash_[s] < best) best = hash_[s], symmetry = s;
    return best;
}

uint64_t Board::canonicalHashAfter(int p, int& symmetry) const {
    const Geometry& g = *geo_;
    const int ci = colourIndex(toMove());
    symmetry = 0;
    uint64_t best = hash_[0] ^ g.zobrist[0][ci][p];
    for (int s = 1; s < kSymmetries; ++s) {
        const uint64_t h = hash_[s] ^ g.zobrist[s][ci][p];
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
        for (int k = 3; k >= 0 && g.along[d][p][k] >= 0 && cell_[g.along[d][p][k]] == c; --k) ++run;
        for (int k = 5; k < 9 && g.along[d][p][k] >= 0 && cell_[g.along[d][p][k]] == c; ++k) ++run;
        if (run >= 5) return true;
    }
    return false;
}

} // namespace zellmar::prover
