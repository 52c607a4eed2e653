/*
 * Holds a set of up to 256 points as four 64-bit words: point p is bit p & 63 of word p >> 6, so
 * point 70 is bit 6 of word 1. No index is bounds-checked; callers must pass 0 to 255.
 */
#pragma once

#include <cstdint>

// A set of points of the board, one bit per cell index (x * 16 + y).
namespace zellmar::prover {

struct BitBoard {
    uint64_t w[4] = {0, 0, 0, 0};

    void set(int p) { w[p >> 6] |= uint64_t(1) << (p & 63); }
    void reset(int p) { w[p >> 6] &= ~(uint64_t(1) << (p & 63)); }
    bool test(int p) const { return (w[p >> 6] >> (p & 63)) & 1; }
    bool any() const { return (w[0] | w[1] | w[2] | w[3]) != 0; }
    int count() const {
        // count, first and forEach rely on GCC/Clang builtins for population count and trailing
        // zeros.
        return __builtin_popcountll(w[0]) + __builtin_popcountll(w[1]) +
               __builtin_popcountll(w[2]) + __builtin_popcountll(w[3]);
    }
    // The lowest point, or -1 for the empty set.
    int first() const {
        for (int i = 0; i < 4; ++i)
            if (w[i]) return i * 64 + __builtin_ctzll(w[i]);
        return -1;
    }
    BitBoard& operator|=(const BitBoard& o) {
        for (int i = 0; i < 4; ++i) w[i] |= o.w[i];
        return *this;
    }
    BitBoard& operator&=(const BitBoard& o) {
        for (int i = 0; i < 4; ++i) w[i] &= o.w[i];
        return *this;
    }
    friend BitBoard operator|(BitBoard a, const BitBoard& b) { return a |= b; }
    friend BitBoard operator&(BitBoard a, const BitBoard& b) { return a &= b; }
    // Flips all 256 bits, so the result also holds indices that are no cell of the board.
    BitBoard operator~() const {
        BitBoard r;
        for (int i = 0; i < 4; ++i) r.w[i] = ~w[i];
        return r;
    }
    bool operator==(const BitBoard& o) const {
        return w[0] == o.w[0] && w[1] == o.w[1] && w[2] == o.w[2] && w[3] == o.w[3];
    }

    // Visits the points in increasing order.
    template <class F> void forEach(F&& f) const {
        // b &= b - 1 clears the lowest set bit each step: b = 0b1010 visits 1, then 3.
        for (int i = 0; i < 4; ++i)
            for (uint64_t b = w[i]; b; b &= b - 1) f(i * 64 + __builtin_ctzll(b));
    }
};

} // namespace zellmar::prover
