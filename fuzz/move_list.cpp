// Move lists as --moves, the book sources and the record texts take them.
#include "book/book_source.h"
#include "core/game_files.h"
#include "fuzz/fuzz_support.h"

using namespace zellmar;
using namespace zellmar::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = text(data, size);
    std::vector<Point> moves;
    std::string error;
    if (!parseMoveList(input, moves, error)) {
        require(!error.empty(), "a refused move list says why");
        return 0;
    }
    require(distinctOnBoard(moves), "an accepted move list holds distinct points of the board");

    // Both ways the program writes a move list read back to the same moves.
    for (const std::string& written : {writeMoveText(moves), sourceMoves(moves)}) {
        std::vector<Point> again;
        require(parseMoveList(written, again, error), "a written move list reads back");
        require(samePoints(again, moves), "a written move list reads back to the same moves");
    }
    return 0;
}
