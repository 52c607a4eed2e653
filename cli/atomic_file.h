#pragma once

#include <string>

namespace zellmar {

// Replaces the file with the data so that a crash at any moment leaves
// either the old or the new contents: a temporary file of a new name beside
// it, written and flushed to disk, then renamed over it. A path that is a
// symlink stays one: the file it leads to gets the data.
bool writeFileAtomically(const std::string& path, const std::string& data);

} // namespace zellmar
