/*
 * Reads untrusted input whole under a byte limit and quotes text for error messages.
 * readRegularFile opens the path and refuses directories, non-regular files and files already
 * reported as too large; then it hands the descriptor to readDescriptor. readDescriptor checks the
 * limit again on every chunk, because the file may grow after fstat and pipes report no size.
 * shortQuote shortens long text for a message without splitting a UTF-8 character.
 */
#include "core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zellmar {

namespace {

// Exact multiples of a mebibyte read as MB: 2097152 gives "2 MB" and 1000 gives "1000 bytes". Zero
// also takes the first branch and gives "0 MB".
std::string sizeText(size_t bytes) {
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

bool readDescriptor(int fd, size_t limit, std::string& text, std::string& error) {
    text.clear();
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "it is a directory";
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        // The limit is checked before appending, so text never grows past it. On overflow text is
        // cleared, so the caller never holds part of a file.
        if (text.size() + static_cast<size_t>(n) > limit) {
            error = "it holds more than " + sizeText(limit);
            text.clear();
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
}

bool readRegularFile(const std::string& path, size_t limit, std::string& text, std::string& error) {
    text.clear();
    // Non-blocking, so that opening a FIFO without a writer does not hang
    // before it is refused; regular files ignore the flag.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = false;
    if (fstat(fd, &st) != 0) {
        error = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        error = "it is a directory";
    } else if (!S_ISREG(st.st_mode)) {
        error = "it is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > limit) {
        error = "it holds more than " + sizeText(limit);
    } else {
        ok = readDescriptor(fd, limit, text, error);
    }
    close(fd);
    return ok;
}

std::string shortQuote(const std::string& text, size_t max) {
    size_t cut = text.size();
    if (cut > max) {
        // Never end inside a UTF-8 sequence.
        cut = max;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    }
    std::string out(1, '"');
    out.append(text, 0, cut);
    if (cut < text.size()) out.append("...");
    out.push_back('"');
    return out;
}

} // namespace zellmar
