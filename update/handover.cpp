/*
 * Runs the new instance's half of an upgrade hand-over. runHandover recognises the "update"
 * arguments and checks the pending note in the settings against the old path and the current time.
 * It clears the note once it is used or stale. completeHandover then polls until neither the old
 * instance nor its process remains. It removes the old file only when mayDeleteOldExecutable
 * allows it and the file's build identity still matches the note.
 */
#include "update/handover.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <thread>

#include "update/auto_upgrade.h"
#include "update/build_identity.h"
#include "update/settings_store.h"

namespace zellmar {

namespace {

// Resolves the directory part of `path` through realpath, so links and "." components compare
// equal. "a" resolves the current directory, "/a" gives "/", and a directory that cannot be
// resolved gives an empty string.
std::string canonicalDirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string directory =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    char* resolved = ::realpath(directory.c_str(), nullptr);
    if (!resolved) return {};
    std::string result(resolved);
    std::free(resolved);
    return result;
}

} // namespace

std::optional<std::string> handoverOldPath(const std::vector<std::string>& arguments) {
    if (arguments.size() < 3 || arguments[1] != kHandoverWord) return std::nullopt;
    std::string path = arguments[2];
    // Example: {"zellmar", "update", "/opt/My", "App"} gives "/opt/My App". Each gap between
    // arguments becomes exactly one blank.
    for (size_t i = 3; i < arguments.size(); ++i) path += " " + arguments[i];
    return path;
}

bool mayDeleteOldExecutable(const std::string& oldPath, const std::string& ownPath) {
    struct stat old {};
    struct stat own {};
    // lstat rather than stat, so a symbolic link at oldPath is refused instead of being followed
    // to its target.
    if (::lstat(oldPath.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return false;
    // Same device and inode means the same file, so a hard link to the running executable, or
    // another spelling of its path, is never deleted.
    if (::stat(ownPath.c_str(), &own) == 0 && own.st_dev == old.st_dev && own.st_ino == old.st_ino)
        return false;
    const std::string directory = canonicalDirectoryOf(oldPath);
    // The empty check matters because two failed resolutions would both give an empty string and
    // compare equal.
    return !directory.empty() && directory == canonicalDirectoryOf(ownPath);
}

bool handsOverFrom(const PendingHandover& note, const std::string& oldPath, int64_t now) {
    // Rejects notes dated in the future. With a lifetime of 600, a note started at 1000 is
    // accepted up to now == 1600.
    return !oldPath.empty() && note.oldPath == oldPath && now >= note.startedAt &&
           now - note.startedAt <= kHandoverLifetimeSeconds;
}

bool processRuns(int64_t pid, const std::string& path) {
    if (pid <= 0) return false;
    struct stat running {};
    struct stat file {};
    // A process that has ended, even one not yet reaped, has no executable here.
    const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
    return ::stat(exe.c_str(), &running) == 0 && ::stat(path.c_str(), &file) == 0 &&
           running.st_dev == file.st_dev && running.st_ino == file.st_ino;
}

void completeHandover(const PendingHandover& note, const std::string& ownPath,
                      const std::function<bool()>& otherInstanceRunning) {
    // Both conditions must be false in the same pass before deletion is considered.
    while (otherInstanceRunning() || processRuns(note.oldPid, note.oldPath))
        std::this_thread::sleep_for(kHandoverPoll);
    if (!mayDeleteOldExecutable(note.oldPath, ownPath)) return;
    const ImageCheck old = identifyExecutable(note.oldPath);
    // Because the build identity must match, a different file placed at that path after the note
    // was written is kept.
    if (old.status == ImageStatus::Ok && old.identity == note.oldBuild)
        std::remove(note.oldPath.c_str());
}

bool runHandover(const std::vector<std::string>& arguments, const std::string& ownPath,
                 const std::function<bool()>& otherInstanceRunning) {
    const std::optional<std::string> oldPath = handoverOldPath(arguments);
    if (!oldPath) return false;
    const std::optional<PendingHandover> note = pendingHandover();
    const auto now = static_cast<int64_t>(std::time(nullptr));
    const bool ours = note && handsOverFrom(*note, *oldPath, now);
    // A note that is not ours stays for its own new instance, unless it is stale.
    if (note && (ours || !handsOverFrom(*note, note->oldPath, now))) clearPendingHandover();
    if (!ours) {
        std::fprintf(stderr, "zellmar: no upgrade hands over from %s; it is left in place\n",
                     oldPath->c_str());
        return true;
    }
    completeHandover(*note, ownPath, otherInstanceRunning);
    return true;
}

bool runHandover(int argc, char** argv, const std::function<bool()>& otherInstanceRunning) {
    // Turns argv into strings and takes the running executable's path as ownPath.
    return runHandover(std::vector<std::string>(argv, argv + argc), runningExecutablePath(),
                       otherInstanceRunning);
}

} // namespace zellmar
