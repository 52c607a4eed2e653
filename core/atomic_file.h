#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// The one way this program writes a file: a temporary file of a new name
// beside the target, written and flushed to disk, then renamed over it, so
// that a crash at any moment leaves the old contents or the new, and only
// ever to a regular file.
namespace zellmar {

// Why no file can be written at `path`: it exists and is no regular file
// (a device, a FIFO, a socket, a directory), or it is a symlink that leads
// to none. Empty when it can. Looked up without opening anything, so that
// a FIFO never blocks.
std::string outputFileProblem(const std::string& path);

// A file being written: nothing is at the target until commit(), and a file
// destroyed without one leaves the target as it was.
class AtomicFile {
  public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // Starts the file that is to replace `path` (a symlink to a regular file
    // stays one: the file it leads to gets the data). A new file gets
    // `newMode`, a replaced one keeps its permissions. With `replace` false
    // an existing file is never replaced, not even one made meanwhile.
    // False with the reason in `why`.
    bool open(const std::string& path, std::string& why, mode_t newMode = 0644,
              bool replace = true);
    bool write(std::string_view data);
    // Flushes the data to disk and puts the file in the target's place.
    bool commit(std::string& why);
    // Drops what was written; the target stays as it was.
    void discard();

  private:
    int fd_ = -1;
    int error_ = 0;
    bool replace_ = true;
    std::string target_;
    std::string temp_;
};

// Replaces the file at `path` with `data` as above. False with the reason.
bool writeFileAtomically(const std::string& path, const std::string& data, std::string& why);

// Adds `text` at the end of the regular file at `path` (made if missing),
// the whole file written anew as above.
bool appendFileAtomically(const std::string& path, std::string_view text, std::string& why);

} // namespace zellmar
