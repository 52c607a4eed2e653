#pragma once

#include <cstdint>

#include "core/line_analysis.h"

// How good an empty point is: room for fives (W), what a stone there makes at
// once (A), both mixed for attack and defence (V), the local shape (S), and
// the candidate points the proof-number search expands.
namespace zellmar {

// Room for fives of colour c through (x, y): the scores of the up to twenty
// five-cell windows that contain the point.
int windowScore(const Position& pos, int c, int x, int y);

// Pattern score of what a stone makes: 0 when blocked, 100 for a five,
// else its counters weighed; of a stone of colour c at (x, y).
int patternScore(const PointAnalysis& made);
int patternScore(const Position& pos, int c, int x, int y);

// Value of (x, y) for the side c to move (0 for an occupied point), with
// what a stone of c and one of the other colour would make there.
struct PointValuation {
    int value;
    PointAnalysis own;
    PointAnalysis other;
};
PointValuation valuePoint(const Position& pos, int x, int y, int c);
int pointValue(const Position& pos, int x, int y, int c);

// Whether the position's rule forbids a stone of colour c at the empty
// (x, y): Black's overline, double four or double three.
bool forbiddenFor(const Position& pos, int x, int y, int c);

// Local shape score over the eight neighbours, 0..32.
int shapeScore(const Position& pos, int x, int y, int c);

// The search width of a new engine.
constexpr int kDefaultWidth = 30;

struct Candidates {
    int count;
    uint8_t x[225];
    uint8_t y[225];
};

// The points the search weighs for side c: the best-valued prefix of the
// ranking (at least five, the rest at or above the average of the first
// `width`), then every other point where either colour makes a four.
// Equal values keep board order (x outer, y inner); occupied points, and
// points forbidden to c, rank after all others and are never delivered.
void selectCandidates(const Position& pos, int c, int width, Candidates& out);

} // namespace zellmar
