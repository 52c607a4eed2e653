#pragma once

#include <cstddef>
#include <string>

// Reading input files whole without trusting them: a directory, a device or
// an endless file named by mistake gives a reason, never an endless read.
namespace zellmar {

// Reads a regular file of at most `limit` bytes into `text`. False, with the
// reason in `error` ("is a directory", "holds more than N bytes", ...), for
// anything else.
bool readRegularFile(const std::string& path, size_t limit, std::string& text, std::string& error);

// Reads an open descriptor (a pipe, a terminal, a file) to its end, at most
// `limit` bytes; false with the reason in `error` otherwise.
bool readDescriptor(int fd, size_t limit, std::string& text, std::string& error);

// The text quoted for a message, cut to its first `max` characters ("...")
// so that a huge bad token does not flood the error line.
std::string shortQuote(const std::string& text, size_t max = 32);

} // namespace zellmar
