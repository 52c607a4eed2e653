/*
 * Runs child programs with their standard output on a pipe, collecting it until it ends and then
 * reaping the exit status. The constructor forks and execs; the child is killed when its parent
 * dies. Callers poll outputFd and call readAvailable when it is readable; the end of output closes
 * the pipe, waits for the child and makes finished true. runEach keeps up to jobs children running
 * at once, polling all their pipes together. The destructor kills and reaps any child still
 * running.
 */
#include "cli/solve_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <string_view>

namespace zellmar {

SolveProcess::SolveProcess(const std::string& program, const std::vector<std::string>& args) {
    int out[2];
    // Both ends are close-on-exec, so other children do not inherit this pipe; dup2 below gives
    // the child a stdout copy without that flag, which is the only copy left after exec.
    if (pipe2(out, O_CLOEXEC) != 0) return;
    // argv is built before fork, so the child allocates nothing; argv[0] is the program as given
    // even when /proc/self/exe is executed.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // This program itself is started through /proc/self/exe: the very file
    // that runs, even when an upgrade has put another one at its path.
    const bool self = program == ownExecutable();
    // Taken before fork so the child can tell whether its parent has already died.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127); // the parent died before prctl took hold
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        // When /dev/null cannot be opened, the child keeps the parent's standard error.
        if (null >= 0) dup2(null, STDERR_FILENO);
        execv(self ? "/proc/self/exe" : program.c_str(), argv.data());
        // A failed exec exits with 127, which the parent later sees as the run's status.
        _exit(127);
    }
    // The parent closes the write end, even when fork failed, so that end of file arrives once the
    // child exits.
    close(out[1]);
    // On fork failure fd_ stays -1 and started() is false.
    if (pid_ < 0) {
        close(out[0]);
        return;
    }
    fd_ = out[0];
}

SolveProcess::~SolveProcess() {
    // The pipe is closed first, then the child is killed and reaped so that no zombie is left.
    if (fd_ >= 0) close(fd_);
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void SolveProcess::readAvailable() {
    if (fd_ < 0) return;
    char chunk[65536];
    // One read of up to 64 KiB per call; more output waits for the next poll round.
    const ssize_t n = read(fd_, chunk, sizeof chunk);
    // Interrupted or not-ready reads are simply tried again later; any other error is treated like
    // the end of output.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n > 0) {
        output_.append(chunk, static_cast<size_t>(n));
        return;
    }
    close(fd_);
    fd_ = -1;
    int wstatus = 0;
    // waitpid is retried when interrupted so that the status is always collected.
    while (waitpid(pid_, &wstatus, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal records -1.
    status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    pid_ = -1;
}

std::string ownExecutable() {
    char path[PATH_MAX];
    // readlink does not terminate the string, so the string is built from n bytes.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // Empty on failure, and no real program path compares equal to that.
    if (n <= 0) return {};
    std::string own(path, static_cast<size_t>(n));
    // The kernel marks a file replaced or removed since it was started.
    constexpr std::string_view kGone = " (deleted)";
    if (own.ends_with(kGone)) own.resize(own.size() - kGone.size());
    return own;
}

} // namespace zellmar

namespace zellmar {

bool runEach(const std::string& program, const std::vector<std::vector<std::string>>& runs, int jobs,
             const std::function<void(size_t, const SolveProcess&)>& done) {
    // Slots are indexed by run, so done receives each run's original index whatever order runs end
    // in.
    std::vector<std::unique_ptr<SolveProcess>> running(runs.size());
    size_t next = 0, finished = 0;
    int active = 0;
    while (finished < runs.size()) {
        // A failed start returns false at once; the unique_ptrs then kill and reap the runs
        // already going.
        while (active < jobs && next < runs.size()) {
            running[next] = std::make_unique<SolveProcess>(program, runs[next]);
            if (!running[next]->started()) return false;
            ++next, ++active;
        }
        std::vector<pollfd> fds;
        std::vector<size_t> which;
        // The poll set is rebuilt every round; which maps each pollfd back to its run.
        for (size_t i = 0; i < running.size(); ++i)
            if (running[i] && running[i]->outputFd() >= 0) {
                fds.push_back({running[i]->outputFd(), POLLIN, 0});
                which.push_back(i);
            }
        // A failed poll, such as one interrupted by a signal, just repeats the round.
        if (!fds.empty() && poll(fds.data(), fds.size(), -1) < 0) continue;
        for (size_t k = 0; k < fds.size(); ++k) {
            // POLLHUP at the end of output also sets revents, so a run that has ended is read and
            // finished here.
            if (!fds[k].revents) continue;
            SolveProcess& p = *running[which[k]];
            p.readAvailable();
            if (!p.finished()) continue;
            done(which[k], p);
            // The child has already been reaped, so resetting only frees the slot.
            running[which[k]].reset();
            --active, ++finished;
        }
    }
    return true;
}

} // namespace zellmar
