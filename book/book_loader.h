#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "book/book.h"
#include "core/report.h"

// The stages of loading the book, for the tests: expansion of the bytes into
// the bracketed text, coordinate characters, and deep copies of a tree.
namespace zellmar {

// Reads a book file; false when it is no regular file, cannot be read or
// holds more bytes than the expanded text could take.
bool readBookFile(const std::string& path, std::vector<uint8_t>& bytes);

// The expanded text of the input's book bytes, or null after an error box.
std::unique_ptr<char[]> expandedBookText(const BookInput& input, Reporter& report);

// Coordinate of an expanded character: kind 1 a column, kind 2 a row; 0 for
// a bad character, with an error box to `report` when one is given.
int8_t bookCoordinate(char c, int kind, Reporter* report = nullptr);

// Copy of the node, its answers and its later alternatives in nodes of
// `nodes`, `back` links set, each point turned by orientation `type` (1 keeps
// them as they are).
BookNode* copyBookTree(BookNodes& nodes, const BookNode* node, BookNode* back, Reporter& report,
                       int type = 1);

} // namespace zellmar
