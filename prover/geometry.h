#pragma once

#include <cstdint>

#include "prover/bitboard.h"

// The fixed facts of the 15 x 15 board that every solver shares: cell
// indices, the four line directions, the eight symmetries and the Zobrist
// keys. Built once, read only.
namespace zellmar::prover {

constexpr int kSize = 15;
constexpr int kCells = 256; // cell index x * 16 + y; y = 15 is never a point
constexpr int kDirections = 4;
constexpr int kSymmetries = 8;

constexpr int cellOf(int x, int y) {
    return x * 16 + y;
}
constexpr int xOf(int p) {
    return p >> 4;
}
constexpr int yOf(int p) {
    return p & 15;
}
constexpr bool onBoard(int x, int y) {
    return x >= 0 && x < kSize && y >= 0 && y < kSize;
}

struct Geometry {
    BitBoard points;                   // every point of the board
    int8_t line[kDirections][kCells];  // the line through a cell in a direction
    int8_t shift[kDirections][kCells]; // the bit where its nine-cell window starts
    int16_t along[kDirections][kCells][9]; // cells at offsets -4..4, -1 off the board
    // The points within four of a cell in a direction, the cell itself
    // included, with the shift of each one's window in the line word.
    struct Neighbour {
        uint8_t cell;
        uint8_t shift;
    };
    Neighbour reach[kDirections][kCells][9];
    uint8_t reachCount[kDirections][kCells];
    BitBoard lineReach[kCells];        // cells within four along the four lines
    BitBoard square2[kCells];          // cells within two in both coordinates
    uint8_t symmetric[kSymmetries][kCells]; // the cell under each symmetry
    uint8_t inverse[kSymmetries];           // the symmetry that undoes each
    uint64_t zobrist[kSymmetries][2][kCells]; // key of a stone seen through a symmetry
    uint64_t initialLine[kDirections][32];    // empty lines with the edges as walls
};

const Geometry& geometry();

// A set of points seen through one of the symmetries.
BitBoard transformed(const BitBoard& set, int symmetry);

} // namespace zellmar::prover
