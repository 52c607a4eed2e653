#pragma once

#include <string>

namespace zellmar {

// Why no file can be written at `path`: it exists and is no regular file
// (a device, a FIFO, a socket, a directory), or it is a symlink that leads
// to none. Empty when it can. Looked up without opening anything, so that
// a FIFO never blocks.
std::string outputFileProblem(const std::string& path);

// Replaces the file with the data so that a crash at any moment leaves
// either the old or the new contents: a temporary file of a new name beside
// it, written and flushed to disk, then renamed over it. A symlink to a
// regular file stays one: the file it leads to gets the data. False with
// the reason in `why` (the problem above, or the failing call's error); the
// temporary file is gone then.
bool writeFileAtomically(const std::string& path, const std::string& data, std::string& why);

// The command line's output file: written as above, or `error: cannot write
// "<path>": <why>` on stderr. Gives the exit status.
int writeOutputFile(const std::string& path, const std::string& data);
// The same refusal before any work is done: 0 when the file can be written.
int checkOutputFile(const std::string& path);

} // namespace zellmar
