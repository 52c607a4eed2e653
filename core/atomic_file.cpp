#include "core/atomic_file.h"

#include "core/text_file.h"
#include "core/write_all.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>

namespace zellmar {

namespace {

std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "a special file";
}

// The regular file that `path` stands for: itself (existing or not yet), or
// the end of its chain of symlinks, which must exist. `mode` gets the
// permissions of an existing file, -1 for a new one.
bool targetOf(const std::string& path, std::string& target, int& mode, std::string& why) {
    target = path;
    mode = -1;
    bool linked = false;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(target.c_str(), &st) != 0) {
            if (errno == ENOENT && !linked) return true;
            why = errno == ENOENT ? "it is a symlink to nothing" : std::strerror(errno);
            return false;
        }
        if (S_ISREG(st.st_mode)) {
            mode = static_cast<int>(st.st_mode & 07777);
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            why = std::string(linked ? "it is a symlink to " : "it is ") + kindOf(st.st_mode) +
                  ", not " + (linked ? "to " : "") + "a regular file";
            return false;
        }
        char link[PATH_MAX];
        const ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
        if (n < 0) {
            why = std::strerror(errno);
            return false;
        }
        link[n] = '\0';
        target = link[0] == '/' ? std::string(link) : directoryOf(target) + "/" + link;
        linked = true;
    }
    why = std::strerror(ELOOP);
    return false;
}

// A new temporary file beside `target`, created here and nowhere else: a
// name nobody else has (O_EXCL), never a link someone left in its place.
int createTemporary(const std::string& target, mode_t mode, std::string& temp) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".tmp.%d.%08x", static_cast<int>(getpid()),
                      static_cast<unsigned>(random()));
        temp = target + suffix;
        const int fd =
            open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

std::string outputFileProblem(const std::string& path) {
    std::string target, why;
    int mode = -1;
    targetOf(path, target, mode, why);
    return why;
}

AtomicFile::~AtomicFile() {
    discard();
}

bool AtomicFile::open(const std::string& path, std::string& why, mode_t newMode, bool replace) {
    discard();
    int mode = -1;
    if (!targetOf(path, target_, mode, why)) return false;
    if (!replace && mode >= 0) {
        why = std::strerror(EEXIST);
        return false;
    }
    fd_ = createTemporary(target_, newMode, temp_);
    // The new contents keep the permissions of the file they replace.
    if (fd_ < 0 || (mode >= 0 && fchmod(fd_, static_cast<mode_t>(mode)) != 0)) {
        why = std::strerror(errno);
        discard();
        return false;
    }
    replace_ = replace;
    error_ = 0;
    return true;
}

bool AtomicFile::write(std::string_view data) {
    if (fd_ < 0) return false;
    if (!error_ && !writeAll(fd_, data)) error_ = errno ? errno : EIO;
    return !error_;
}

bool AtomicFile::commit(std::string& why) {
    if (fd_ < 0) {
        why = std::strerror(EBADF);
        return false;
    }
    int error = error_;
    if (!error && fsync(fd_) != 0) error = errno;
    if (close(fd_) != 0 && !error) error = errno;
    fd_ = -1;
    // Without replacing, the new name is a link that cannot be made over an
    // existing file; the temporary name then goes.
    if (!error && (replace_ ? std::rename(temp_.c_str(), target_.c_str())
                            : link(temp_.c_str(), target_.c_str())) != 0)
        error = errno;
    if (error || !replace_) std::remove(temp_.c_str());
    temp_.clear();
    if (error) {
        why = std::strerror(error);
        return false;
    }
    // The rename itself reaches the disk with the directory.
    const int dir = ::open(directoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

void AtomicFile::discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temp_.empty()) std::remove(temp_.c_str());
    temp_.clear();
}

bool writeFileAtomically(const std::string& path, const std::string& data, std::string& why) {
    AtomicFile file;
    if (!file.open(path, why)) return false;
    file.write(data); // a failed write is reported by commit
    return file.commit(why);
}

bool appendFileAtomically(const std::string& path, std::string_view text, std::string& why) {
    std::string target;
    int mode = -1;
    if (!targetOf(path, target, mode, why)) return false;
    std::string data;
    constexpr size_t kLargest = size_t(1) << 30;
    if (mode >= 0 && !readRegularFile(target, kLargest, data, why)) return false;
    data += text;
    return writeFileAtomically(path, data, why);
}

} // namespace zellmar
