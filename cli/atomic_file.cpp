#include "cli/atomic_file.h"

#include "cli/write_all.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace zellmar {

namespace {

std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path stands for: a symlink's target (through any chain of
// links, even to a file not yet there), so that the new contents replace
// the target and the link stays a link.
std::string targetOf(const std::string& path) {
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {
        char link[PATH_MAX];
        const ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
        if (n < 0) return target;
        link[n] = '\0';
        target = link[0] == '/' ? std::string(link) : directoryOf(target) + "/" + link;
    }
    return target;
}

// A new temporary file beside `target`, created here and nowhere else: a
// name nobody else has (O_EXCL), never a link someone left in its place.
int createTemporary(const std::string& target, std::string& temp) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".tmp.%d.%08x", static_cast<int>(getpid()),
                      static_cast<unsigned>(random()));
        temp = target + suffix;
        const int fd =
            open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

bool writeFileAtomically(const std::string& path, const std::string& data) {
    const std::string target = targetOf(path);
    std::string temp;
    const int fd = createTemporary(target, temp);
    if (fd < 0) return false;
    // The new contents keep the permissions of the file they replace.
    struct stat old {};
    if (stat(target.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
    const bool written = writeAll(fd, data) && fsync(fd) == 0;
    if (close(fd) != 0 || !written || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the directory.
    const int dir = open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

} // namespace zellmar
