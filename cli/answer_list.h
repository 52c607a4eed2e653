#pragma once

#include <string>
#include <vector>

#include "core/move_list.h"

namespace zellmar {

// The first answers listed in a file (book/proved_answers.txt): points of
// the book's eighth, any number a line, "#" starting a comment. False after
// printing the error.
bool readAnswerList(const std::string& path, std::vector<Point>& answers);

} // namespace zellmar
