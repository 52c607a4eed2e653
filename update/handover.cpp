#include "update/handover.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

#include "update/auto_upgrade.h"
#include "update/build_identity.h"

namespace zellmar {

namespace {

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
    for (size_t i = 3; i < arguments.size(); ++i) path += " " + arguments[i];
    return path;
}

bool mayDeleteOldExecutable(const std::string& oldPath, const std::string& ownPath) {
    struct stat old {};
    struct stat own {};
    if (::lstat(oldPath.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return false;
    if (::stat(ownPath.c_str(), &own) == 0 && own.st_dev == old.st_dev && own.st_ino == old.st_ino)
        return false;
    const std::string directory = canonicalDirectoryOf(oldPath);
    return !directory.empty() && directory == canonicalDirectoryOf(ownPath);
}

void completeHandover(const std::string& oldPath, const std::string& ownPath,
                      const std::function<bool()>& otherInstanceRunning) {
    while (otherInstanceRunning()) std::this_thread::sleep_for(kHandoverPoll);
    if (mayDeleteOldExecutable(oldPath, ownPath)) std::remove(oldPath.c_str());
}

bool runHandover(const std::vector<std::string>& arguments,
                 const std::function<bool()>& otherInstanceRunning) {
    const std::optional<std::string> oldPath = handoverOldPath(arguments);
    if (!oldPath) return false;
    completeHandover(*oldPath, runningExecutablePath(), otherInstanceRunning);
    return true;
}

bool runHandover(int argc, char** argv, const std::function<bool()>& otherInstanceRunning) {
    return runHandover(std::vector<std::string>(argv, argv + argc), otherInstanceRunning);
}

} // namespace zellmar
