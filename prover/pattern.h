#pragma once

#include <cstdint>

#include "prover/rule.h"

// What one line through an empty point makes for a colour that plays there,
// read off the four cells on each side of it. Lines are keyed by those eight
// cells, two bits each (0 empty, 1 Black, 2 White, 3 off the board), in
// order along the line: offsets -4..-1 in bits 0..7, offsets 1..4 in bits 8..15.
namespace zellmar::prover {

enum LineKind : uint8_t {
    kNone,
    kBlockTwo,   // one more stone makes a closed three
    kFlexTwo,    // one more stone makes an open three
    kBlockThree, // one more stone makes a four
    kFlexThree,  // one more stone makes an open four
    kBlockFour,  // one point left to complete five
    kFlexFour,   // two or more points complete five: unstoppable in this line
    kFive,
};

// Offsets along a line, -4..4, are stored as bit (offset + 4) of a mask.
constexpr int kReach = 4;

struct LinePattern {
    uint8_t kind[2];      // by colour: [0] Black, [1] White
    int8_t fivePoint[2];  // kBlockFour: the offset where the five is completed
    uint16_t defence[2];  // kFlexThree: offsets where a stone of the other colour
                          // leaves no open four in this line
};

// The patterns of every line key under one rule; built once, read by any
// number of threads.
const LinePattern* linePatterns(Rule rule);

// The kinds alone, Black's in the low four bits and White's in the high
// four: a table small enough to stay in the cache.
const uint8_t* lineKinds(Rule rule);

} // namespace zellmar::prover
