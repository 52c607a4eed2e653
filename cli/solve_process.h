#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace zellmar {

// A program run with arguments (no shell), its standard output collected;
// its standard error goes to /dev/null. It dies with the process that
// started it, so an interrupted build leaves no searches running.
class SolveProcess {
  public:
    SolveProcess(const std::string& program, const std::vector<std::string>& args);
    ~SolveProcess(); // kills it if it still runs
    SolveProcess(const SolveProcess&) = delete;
    SolveProcess& operator=(const SolveProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The pipe to poll; -1 once its output has ended.
    int outputFd() const { return fd_; }
    // Reads what is there; at the end of the output waits for the process
    // and records its exit status.
    void readAvailable();
    bool finished() const { return fd_ < 0 && pid_ <= 0; }
    int status() const { return status_; } // exit status, -1 if it did not exit normally
    const std::string& output() const { return output_; }

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
    int status_ = -1;
    std::string output_;
};

// The path of the running program, for starting more of itself (a
// SolveProcess of it runs the same file even after it was replaced there).
std::string ownExecutable();

} // namespace zellmar

namespace zellmar {

// Runs the program once per argument list, at most `jobs` at a time, and
// calls `done` with the index of each run as it ends (in any order).
// False when a run could not be started.
bool runEach(const std::string& program, const std::vector<std::vector<std::string>>& runs, int jobs,
             const std::function<void(size_t, const SolveProcess&)>& done);

} // namespace zellmar
