/*
 * Prints one line per board point and colour after the position from the given moves (with
 * --forbid passed to positionAfter). Each line holds the shape counts valuePoint reports for
 * placing that colour there, its value, and shapeScore.
 */
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "core/colour.h"
#include "core/line_analysis.h"
#include "core/point_text.h"
#include "core/report.h"
#include "search/point_values.h"

namespace zellmar {

int cmdAnalyse(const Options& o, Reporter&) {
    std::vector<Point> moves;
    if (int status; !loadPositionMoves(o, moves, status)) return status;
    const Position pos = positionAfter(moves, o.flags.count("--forbid") != 0);
    std::string out;
    // The reserve only sizes the buffer in advance; the string grows beyond it if the lines run
    // longer.
    out.reserve(450 * 96);
    // x runs in the outer loop, so the lines go column by column, with black before white at each
    // point.
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            for (int colour : {blackchess, whitechess}) {
                const PointValuation v = valuePoint(pos, x, y, colour);
                const PointAnalysis& a = v.own;
                out += format("%s %s gook=%u K6=%d KL4=%d K4=%d K3=%d KS3=%d K2=%d value=%d "
                              "shape=%d\n",
                              pointText(x, y).c_str(), colour == blackchess ? "black" : "white",
                              unsigned{a.code}, a.overlines, a.liveFours, a.fours, a.threes,
                              a.sleepingThrees, a.liveTwos, v.value, shapeScore(pos, x, y, colour));
            }
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

} // namespace zellmar
