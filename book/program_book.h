#pragma once

#include <string>
#include <vector>

#include "book/book.h"
#include "core/report.h"

// Which book the program plays from. A book too large for the embedded
// buffer ships as a file beside the programs; every front end loads the
// same one through here.
namespace zellmar {

// Where the book file may lie, relative to the running program: the
// installed data folder (../share/zellmar/zellmar_book.bin from bin/), then
// beside the program, as in the build tree.
std::vector<std::string> bookFileCandidates();

// Builds `book` from the first candidate that exists when it is a sound
// book, else from the embedded book; a log note says which book is in use
// and why a file was passed over. A file that fails while it loads leaves
// nothing of itself behind.
void buildProgramBook(Book& book, Reporter& report,
                      const std::vector<std::string>& candidates = bookFileCandidates());

} // namespace zellmar
