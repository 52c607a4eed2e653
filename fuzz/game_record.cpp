// Game records: the .psq and move-text files of 打开棋谱 and --psq, and the
// clipboard text of 粘贴棋谱, which takes the same path into the game.
#include <algorithm>

#include "control/record_commands.h"
#include "core/game_files.h"
#include "fuzz/fuzz_support.h"

using namespace zellmar;
using namespace zellmar::fuzz;

namespace {

CountingReporter boxes;

bool blank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = text(data, size);
    // Lines end with "\n", "\r\n" or a lone "\r": at most one line per line end, and one more.
    const size_t lineCount = static_cast<size_t>(std::count(input.begin(), input.end(), '\n') +
                                                 std::count(input.begin(), input.end(), '\r')) +
                             1;

    std::vector<Point> moves;
    GameFileError error;
    const bool read = readGameRecord(input, moves, error);
    if (!read) {
        require(!error.what.empty(), "a refused record says why");
        require(error.line >= 0 && static_cast<size_t>(error.line) <= lineCount,
                "a refused record names one of its lines");
    } else {
        require(distinctOnBoard(moves), "an accepted record holds distinct points of the board");
        // Saved in either form, the game reads back as it was.
        for (RecordFormat f : {RecordFormat::Psq, RecordFormat::MoveText}) {
            std::vector<Point> again;
            GameFileError e;
            require(readGameRecord(writeRecord(f, moves), again, e), "a saved record reads back");
            require(samePoints(again, moves), "a saved record reads back to the same moves");
        }
    }

    // Pasting (or opening) the text: the game becomes the record's moves, or,
    // refused, stays as it was.
    Engine engine(boxes);
    const std::vector<Point> before{{7, 7}, {8, 6}};
    engine.game().setUp(before);
    boxes.boxes = 0;
    const bool taken = takeRecord(engine, input, "fuzz", "FUZZ");
    require(taken == (read && !blank(input)), "the paste path takes exactly the records read");
    require(boxes.boxes == (taken ? 0 : 1), "a refused paste shows one box, a taken one none");
    require(samePoints(engine.game().position.playedPoints(), taken ? moves : before),
            "a taken record stands on the board, a refused one changes nothing");
    return 0;
}
