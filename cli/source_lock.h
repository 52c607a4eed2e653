#pragma once

#include <string>

namespace zellmar {

// An exclusive lock on a book source for each read-merge-write of it, so
// that builds and merges of one source side by side lose nothing. It is
// held on a file beside the source ("book.txt.lock"; for a symlink, beside
// the file it leads to), since the source itself is replaced by rename.
class SourceLock {
  public:
    explicit SourceLock(const std::string& source);
    ~SourceLock();
    SourceLock(const SourceLock&) = delete;
    SourceLock& operator=(const SourceLock&) = delete;

    // Waits for the lock, saying once on stderr that it waits; false after
    // the error when the lock file cannot be opened.
    bool acquire();
    void release();

  private:
    std::string source_;
    std::string path_;
    int fd_ = -1;
    bool toldWaiting_ = false;
};

} // namespace zellmar
