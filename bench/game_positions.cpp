/*
 * Reads recorded games, one per line, into the distinct positions they pass through, and turns
 * cells back into move text. A '#' starts a comment, and a line holding only blanks, tabs,
 * carriage returns and commas is skipped. Each other line is one game, numbered from 1. A position
 * is kept with the moves that led to it and the game's next move only if it holds a stone and its
 * canonical hash is new across the whole file. A game's final position has no next move and so is
 * never kept.
 */
#include "bench/game_positions.h"

#include <fstream>
#include <sstream>
#include <unordered_set>

#include "core/move_list.h"
#include "prover/board.h"

namespace zellmar {

bool readGamePositions(const std::string& path, std::vector<GamePosition>& positions,
                       std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    std::unordered_set<uint64_t> seen;
    std::string line;
    int number = 0, game = 0;
    while (std::getline(in, line)) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        if (line.find_first_not_of(" \t\r,") == std::string::npos) continue;
        std::vector<Point> points;
        std::string why;
        if (!parseMoveList(line, points, why)) {
            error = path + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        ++game;
        prover::Board board;
        std::vector<int> played;
        for (const Point& p : points) {
            const int cell = prover::cellOf(p.x, p.y);
            if (board.stones() > 0 && board.fiveAt(board.lastMove())) {
                error = path + ":" + std::to_string(number) + ": a move after a five";
                return false;
            }
            int symmetry = 0;
            if (board.stones() > 0 && seen.insert(board.canonicalHash(symmetry)).second)
                positions.push_back({played, cell, game});
            board.play(cell);
            played.push_back(cell);
        }
    }
    return true;
}

std::string movesText(const std::vector<int>& moves) {
    std::ostringstream s;
    for (size_t i = 0; i < moves.size(); ++i) {
        if (i) s << ' ';
        // Columns are letters from 'a', and rows count down from 15, so the cell at x 0, y 0
        // prints as a15.
        s << static_cast<char>('a' + prover::xOf(moves[i])) << 15 - prover::yOf(moves[i]);
    }
    return s.str();
}

} // namespace zellmar
