/*
 * Prints the position reached by the given moves, either as a text diagram on standard output or,
 * with --svg, as a picture. The picture's title lists the moves played and then the side to move.
 */
#include <cstdio>

#include "cli/commands.h"
#include "cli/diagram.h"
#include "cli/picture_file.h"
#include "core/colour.h"
#include "core/point_text.h"

namespace zellmar {

namespace {

// The position on the board, its moves in the title.
BoardPicture positionPicture(const Position& pos) {
    BoardPicture picture;
    std::string title;
    for (const Point& p : pos.playedPoints()) {
        picture.moves.push_back(p);
        // Each point is followed by one space, so the side-to-move text comes after the last move;
        // with no moves the title is only that text.
        title += pointText(p.x, p.y) + " ";
    }
    picture.title = title + (pos.turn == blackchess ? "- Black to move" : "- White to move");
    return picture;
}

} // namespace

int cmdBoard(const Options& o, Reporter&) {
    std::vector<Point> moves;
    if (!loadMoves(o, moves)) return kExitBadInput;
    const Position pos = positionAfter(moves);
    // With --svg the command's status is writePicture's. Otherwise the diagram goes to standard
    // output.
    if (o.has("--svg")) return writePicture(o.value("--svg"), positionPicture(pos));
    std::fputs(boardDiagram(pos).c_str(), stdout);
    return 0;
}

} // namespace zellmar
