/*
 * Builds the benchmarks' shared middle game by parsing a fixed list of 30 moves and returning the
 * position after them.
 */
#include "bench/bench_positions.h"

#include <string>
#include <vector>

#include "core/move_list.h"

namespace zellmar::bench {

Position middleGame() {
    std::vector<Point> moves;
    std::string error;
    parseMoveList("h8 i9 i7 g9 j8 k9 h9 j10 h7 h6 g8 f8 j6 k5 i6 g6 k7 l8 j7 l7 i8 g10 f11 e10 "
                  "f10 d9 e8 c8 j5 j4",
                  moves, error);
    return positionAfter(moves);
}

} // namespace zellmar::bench
