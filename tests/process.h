#pragma once

#include <string>
#include <vector>

namespace zellmar::testing {

struct ProcessResult {
    int status; // exit status, -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs a shell command line with the given standard input, capturing both outputs.
ProcessResult runProcess(const std::string& commandLine, const std::string& input = "");

// A path in the test temporary directory, named for this process so that
// test runs side by side keep apart; tempFile also writes `contents` there.
std::string tempPath(const std::string& name);
std::string tempFile(const std::string& name, const std::string& contents);

// The lines of a program's output, without their line ends.
std::vector<std::string> lines(const std::string& text);

} // namespace zellmar::testing
