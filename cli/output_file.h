#pragma once

#include <string>

namespace zellmar {

// The command line's output file, written through the one writer
// (writeFileAtomically), or `error: cannot write "<path>": <why>` on stderr.
// Gives the exit status.
int writeOutputFile(const std::string& path, const std::string& data);
// The same refusal before any work is done: 0 when the file can be written.
int checkOutputFile(const std::string& path);

} // namespace zellmar
