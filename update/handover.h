#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The new instance's side of an upgrade: started as "<new path> update <old
// path>", it waits until the old instance has gone, deletes the old
// executable and then starts as usual.
namespace zellmar {

constexpr auto kHandoverPoll = std::chrono::milliseconds(200);

// The old executable's path when the word after the program's own path is
// "update": the remaining arguments joined by blanks, so that a path with
// blanks arrives whole even from an unquoted command line.
std::optional<std::string> handoverOldPath(const std::vector<std::string>& arguments);

// Deleting is allowed only for a regular file (not a link) in the directory
// of the running executable, and never for the running executable itself.
bool mayDeleteOldExecutable(const std::string& oldPath, const std::string& ownPath);

// Waits, without a time limit, while `otherInstanceRunning` says the old
// instance is still there; then deletes the old executable if allowed.
// Failures are not reported: the new program runs either way.
void completeHandover(const std::string& oldPath, const std::string& ownPath,
                      const std::function<bool()>& otherInstanceRunning);

// Start-up's first step: the hand-over when the arguments ask for it. True
// when there was one. `arguments` are the whole command line, the program first.
bool runHandover(const std::vector<std::string>& arguments,
                 const std::function<bool()>& otherInstanceRunning);
bool runHandover(int argc, char** argv, const std::function<bool()>& otherInstanceRunning);

} // namespace zellmar
