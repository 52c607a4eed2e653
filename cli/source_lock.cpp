/*
 * Serialises updates of a book source with flock on a ".lock" file beside it. The lock path is
 * fixed at construction. acquire opens the file once, tries a non-blocking lock, then blocks,
 * saying once per object that it waits. release unlocks but keeps the descriptor for the next
 * acquire; the destructor closes it, which also drops any lock still held.
 */
#include "cli/source_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/options.h"

namespace zellmar {

namespace {

std::string lockPath(const std::string& source) {
    std::error_code error;
    // canonical resolves symlinks but fails for a missing path; then the name is used as given, so
    // "book.txt" becomes "book.txt.lock" either way.
    const std::filesystem::path target = std::filesystem::canonical(source, error);
    return (error ? source : target.string()) + ".lock";
}

} // namespace

SourceLock::SourceLock(const std::string& source) : source_(source), path_(lockPath(source)) {}

SourceLock::~SourceLock() {
    if (fd_ >= 0) close(fd_);
}

bool SourceLock::acquire() {
    if (fd_ < 0) {
        // A regular file of our own making: a link planted at its name is not followed.
        fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        struct stat st {};
        // A lock path that is not a regular file is rejected with EINVAL, so the error message has
        // a reason to print.
        if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            close(fd_);
            fd_ = -1;
            errno = EINVAL;
        }
        if (fd_ < 0) {
            fail("cannot open the lock file \"" + path_ + "\": " + std::strerror(errno));
            return false;
        }
    }
    // The uncontended path prints nothing.
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    if (!toldWaiting_) {
        std::fprintf(stderr, "waiting for another build of %s\n", source_.c_str());
        toldWaiting_ = true;
    }
    // A blocking flock interrupted by a signal is retried; any other error gives up.
    while (flock(fd_, LOCK_EX) != 0)
        if (errno != EINTR) {
            fail("cannot lock \"" + path_ + "\": " + std::strerror(errno));
            return false;
        }
    return true;
}

void SourceLock::release() {
    // The descriptor stays open, so the next acquire skips the open and its checks.
    if (fd_ >= 0) flock(fd_, LOCK_UN);
}

} // namespace zellmar
