/*
 * Runs a pbrain engine as a shell command whose standard input and output are pipes held by this
 * object. Lines are exchanged through send and readLine, which splits output into lines through
 * buffer_ under a deadline. The destructor asks the engine to END, then kills its process group.
 */
#include "cli/engine_process.h"

#include "core/write_all.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace zellmar {

EngineProcess::EngineProcess(const std::string& commandLine) {
    int in[2], out[2];
    // Both pipes are close-on-exec, and dup2 copies do not carry the flag, so the engine keeps
    // only its standard input and output. On any failure pid_ stays non-positive and started() is
    // false.
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        setpgid(0, 0); // its own group, so that the whole engine can be killed
        execl("/bin/sh", "sh", "-c", commandLine.c_str(), static_cast<char*>(nullptr));
        // Reached only when exec fails; _exit skips the parent's exit handlers and stdio buffers
        // copied into the child.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    if (pid_ < 0) {
        close(in[1]);
        close(out[0]);
        return;
    }
    toEngine_ = in[1];
    fromEngine_ = out[0];
    signal(SIGPIPE, SIG_IGN); // a dead engine must not kill the runner
}

EngineProcess::~EngineProcess() {
    if (pid_ <= 0) return;
    send("END");
    close(toEngine_);
    for (int i = 0; i < 25; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            close(fromEngine_);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The grace is 25 checks 20 ms apart, about half a second. The direct kill also reaches a
    // child that has not yet made its own group.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(fromEngine_);
}

bool EngineProcess::send(const std::string& line) {
    if (toEngine_ < 0) return false;
    return writeAll(toEngine_, line + "\n");
}

EngineProcess::Read EngineProcess::readLine(std::string& line, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        const size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            line = buffer_.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            buffer_.erase(0, end + 1);
            return Read::Line;
        }
        if (fromEngine_ < 0) return Read::Closed;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left comes from one fixed deadline, so retries after EINTR do not stretch the
        // wait. A line already buffered is returned first, even with no time given.
        if (left.count() <= 0) return Read::Timeout;
        pollfd pfd{fromEngine_, POLLIN, 0};
        const int ready = poll(&pfd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return Read::Timeout;
        char chunk[4096];
        const ssize_t n = read(fromEngine_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Read::Closed;
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

} // namespace zellmar
