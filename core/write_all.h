#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace zellmar {

// Whether all of `data` reached the file descriptor (short writes and
// interrupted calls are retried).
inline bool writeAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace zellmar
