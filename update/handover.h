#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The new instance's side of an upgrade: started as "<new path> update <old
// path>", it waits until the old instance has gone, deletes the old
// executable and then starts as usual.
namespace zellmar {

constexpr auto kHandoverPoll = std::chrono::milliseconds(200);

// What the old instance notes in the settings just before it starts the new
// one. Only such a note makes "update FILE" delete FILE: a start by hand
// deletes nothing.
struct PendingHandover {
    std::string oldPath;   // exactly as it follows "update"
    std::string oldBuild;  // build identity string of the old executable
    int64_t oldPid = 0;    // the old instance's process
    int64_t startedAt = 0; // seconds since the epoch
};

// A note older than this when the new instance starts was left by a start
// that failed.
constexpr int64_t kHandoverLifetimeSeconds = 600;

// Whether `note`, found at `now`, is the hand-over from `oldPath`.
bool handsOverFrom(const PendingHandover& note, const std::string& oldPath, int64_t now);

// True while process `pid` runs the executable file at `path`.
bool processRuns(int64_t pid, const std::string& path);

// The old executable's path when the word after the program's own path is
// "update": the remaining arguments joined by blanks, so that a path with
// blanks arrives whole even from an unquoted command line.
std::optional<std::string> handoverOldPath(const std::vector<std::string>& arguments);

// Deleting is allowed only for a regular file (not a link) in the directory
// of the running executable, and never for the running executable itself.
bool mayDeleteOldExecutable(const std::string& oldPath, const std::string& ownPath);

// Waits, without a time limit, while `otherInstanceRunning` says the old
// instance is still there or its process still runs the old executable; then
// deletes the old executable if allowed and it is still the noted build.
// Failures are not reported: the new program runs either way.
void completeHandover(const PendingHandover& note, const std::string& ownPath,
                      const std::function<bool()>& otherInstanceRunning);

// Start-up's first step when the arguments ask for a hand-over (true then):
// with the settings' note for the old path, the hand-over, and the note is
// used up; without one, a line on stderr and nothing deleted. `arguments`
// are the whole command line, the program first; `ownPath` is the running
// executable's.
bool runHandover(const std::vector<std::string>& arguments, const std::string& ownPath,
                 const std::function<bool()>& otherInstanceRunning);
bool runHandover(int argc, char** argv, const std::function<bool()>& otherInstanceRunning);

} // namespace zellmar
