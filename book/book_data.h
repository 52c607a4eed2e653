#pragma once

#include <cstddef>

// The book in the byte format, compiled into the program from the book file
// chosen at configure time (book/embed_book.cmake writes the definition).
namespace zellmar {

extern const unsigned char kBookData[];
extern const std::size_t kBookDataSize;

} // namespace zellmar
