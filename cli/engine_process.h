#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace zellmar {

// A pbrain engine started from a shell command line, talked to through its
// standard input and output. A crash or hang never takes the caller with it.
class EngineProcess {
  public:
    explicit EngineProcess(const std::string& commandLine);
    ~EngineProcess(); // ends the engine: END, a short grace, then SIGKILL
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    bool started() const { return pid_ > 0; }
    bool send(const std::string& line);

    enum class Read { Line, Timeout, Closed };
    // Next line of the engine's output (without its line end) within the time given.
    Read readLine(std::string& line, std::chrono::milliseconds within);

  private:
    pid_t pid_ = -1;
    int toEngine_ = -1;
    int fromEngine_ = -1;
    std::string buffer_;
};

} // namespace zellmar
