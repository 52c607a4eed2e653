/*
 * Builds the shared Geometry on the first call to geometry() and hands out a read-only reference
 * afterwards. build() first fills every table with off-board markers. It then walks each board
 * point: for each direction it finds the point's line and position, clears that position's wall
 * bits in the line word, and records the on-board neighbours within four. It also fills the 5 x 5
 * square around the point, the cell under each symmetry and the Zobrist keys. Last, it finds each
 * symmetry's inverse.
 */
#include "prover/geometry.h"

#include <memory>

namespace zellmar::prover {

namespace {

// The x and y step of each direction, in the order the line numbering below uses: along x, along
// y, the diagonal and the anti-diagonal.
constexpr int kStep[kDirections][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

// The line of a point in a direction, and its position along that line.
void linePosition(int d, int x, int y, int& line, int& pos) {
    switch (d) {
    case 0: line = y, pos = x; break;
    case 1: line = x, pos = y; break;
    case 2: line = x - y + kSize - 1, pos = x < y ? x : y; break;
    default: line = x + y, pos = x - (x + y >= kSize ? x + y - (kSize - 1) : 0); break;
    }
}

// Cases 1 to 3 turn the board and cases 4 to 7 mirror it, giving all eight symmetries of the
// square.
void transform(int s, int x, int y, int& tx, int& ty) {
    const int m = kSize - 1;
    switch (s) {
    case 0: tx = x, ty = y; break;
    case 1: tx = m - y, ty = x; break;
    case 2: tx = m - x, ty = m - y; break;
    case 3: tx = y, ty = m - x; break;
    case 4: tx = m - x, ty = y; break;
    case 5: tx = x, ty = m - y; break;
    case 6: tx = y, ty = x; break;
    default: tx = m - y, ty = m - x; break;
    }
}

// The SplitMix64 step: it advances the state and mixes it into one 64-bit output.
uint64_t splitmix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::unique_ptr<Geometry> build() {
    auto g = std::make_unique<Geometry>();
    for (int d = 0; d < kDirections; ++d)
        for (uint64_t& w : g->initialLine[d]) w = ~uint64_t(0);
    for (int p = 0; p < kCells; ++p)
        for (int d = 0; d < kDirections; ++d) {
            g->line[d][p] = -1;
            g->shift[d][p] = 0;
            g->reachCount[d][p] = 0;
            for (int k = 0; k < 9; ++k) g->along[d][p][k] = -1;
        }
    // A fixed seed gives the same keys in every run.
    uint64_t seed = 0x5A11A4C0FFEEull;
    uint64_t base[2][kCells];
    for (auto& colour : base)
        for (uint64_t& k : colour) k = splitmix(seed);

    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y) {
            const int p = cellOf(x, y);
            g->points.set(p);
            for (int d = 0; d < kDirections; ++d) {
                int line, pos;
                linePosition(d, x, y, line, pos);
                g->line[d][p] = static_cast<int8_t>(line);
                // Cell pos sits at bit 2 * (pos + 4), so its window of offsets -4..4 starts at 2 *
                // pos; at pos 0 that window holds four walls and then cells 0..4.
                g->shift[d][p] = static_cast<int8_t>(2 * pos);
                // Position pos is kept at bits 2 * (pos + 4): four walls before it.
                g->initialLine[d][line] &= ~(uint64_t(3) << (2 * (pos + 4)));
                for (int k = -4; k <= 4; ++k) {
                    const int qx = x + k * kStep[d][0], qy = y + k * kStep[d][1];
                    if (!onBoard(qx, qy)) continue;
                    g->along[d][p][k + 4] = static_cast<int16_t>(cellOf(qx, qy));
                    g->lineReach[p].set(cellOf(qx, qy));
                    // Only on-board neighbours are recorded, so reachCount ranges from 5, at an
                    // end of a line, to 9.
                    g->reach[d][p][g->reachCount[d][p]++] = {static_cast<uint8_t>(cellOf(qx, qy)),
                                                             static_cast<uint8_t>(2 * (pos + k))};
                }
            }
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy)
                    if (onBoard(x + dx, y + dy)) g->square2[p].set(cellOf(x + dx, y + dy));
            for (int s = 0; s < kSymmetries; ++s) {
                int tx, ty;
                transform(s, x, y, tx, ty);
                const int q = cellOf(tx, ty);
                g->symmetric[s][p] = static_cast<uint8_t>(q);
                // Each stone's key under s is the base key of its transformed cell, so XOR-ing a
                // position's keys under s gives the identity-orientation key of the transformed
                // position, and orientations can be compared directly.
                for (int c = 0; c < 2; ++c) g->zobrist[s][c][p] = base[c][q];
            }
        }
    // t undoes s when their composition brings both test points back; only the identity fixes
    // (3,1), so exactly one t matches.
    for (int s = 0; s < kSymmetries; ++s)
        for (int t = 0; t < kSymmetries; ++t)
            if (g->symmetric[t][g->symmetric[s][cellOf(3, 1)]] == cellOf(3, 1) &&
                g->symmetric[t][g->symmetric[s][cellOf(1, 5)]] == cellOf(1, 5))
                g->inverse[s] = static_cast<uint8_t>(t);
    return g;
}

} // namespace

BitBoard transformed(const BitBoard& set, int symmetry) {
    const Geometry& g = geometry();
    BitBoard out;
    set.forEach([&](int p) { out.set(g.symmetric[symmetry][p]); });
    return out;
}

const Geometry& geometry() {
    // A function-local static is built on the first call, and C++ makes that initialisation
    // thread-safe.
    static const std::unique_ptr<Geometry> g = build();
    return *g;
}

} // namespace zellmar::prover
