#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/move_list.h"

// Game records on disk and on the clipboard: the Gomocup manager's ".psq"
// (a header line "Piskvorky 15x15, …", then one "x,y,time" line per move,
// 1-based) and plain move lists in point texts ("H8 Ia J7").
namespace zellmar {

// More than any record of one game: a full board is a few kilobytes in either form.
constexpr size_t kRecordTextLimit = 1024 * 1024;

struct GameFileError {
    int line = 0; // 1-based line of the fault, 0 when it concerns the whole text
    std::string what;
};

// Reads either form (a text whose first line starts with "Piskvorky" is a
// .psq); the moves must be distinct points of the 15x15 board.
bool readGameRecord(const std::string& text, std::vector<Point>& moves, GameFileError& error);
bool readPsq(const std::string& text, std::vector<Point>& moves, GameFileError& error);

std::string writePsq(const std::vector<Point>& moves);
std::string writeMoveText(const std::vector<Point>& moves); // "H8 Ia J7\n"

enum class RecordFormat { Psq, MoveText };

// The form a file name asks for: ".psq" in any case is the Gomocup record,
// every other name the move text.
RecordFormat recordFormatFor(const std::string& fileName);
std::string writeRecord(RecordFormat format, const std::vector<Point>& moves);

} // namespace zellmar
