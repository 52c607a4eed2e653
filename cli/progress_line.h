#pragma once

#include <cstdio>
#include <string>
#include <unistd.h>

// A progress line on stderr: rewritten in place on a terminal, one line
// per report otherwise (a log file keeps every report).
namespace zellmar {

class ProgressLine {
public:
    ProgressLine() : terminal_(isatty(STDERR_FILENO)) {}
    explicit ProgressLine(bool terminal) : terminal_(terminal) {}

    void show(const std::string& line) {
        if (terminal_)
            std::fprintf(stderr, "\r%s\033[K", line.c_str());
        else
            std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        shown_ = true;
    }
    // Ends a line left open on a terminal.
    void finish() {
        if (terminal_ && shown_) std::fprintf(stderr, "\n");
        shown_ = false;
    }

private:
    bool terminal_;
    bool shown_ = false;
};

} // namespace zellmar
