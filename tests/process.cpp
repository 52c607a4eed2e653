/*
 * Helpers for tests that run programs and handle files. runProcess writes the input into a fresh
 * directory under /tmp, runs the command through the shell with all three standard streams sent to
 * files there, then reads the outputs back and deletes everything. tempPath and tempFile build
 * names inside the gtest temporary directory, and lines splits captured output.
 */
#include "tests/process.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zellmar::testing {

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

ProcessResult runProcess(const std::string& commandLine, const std::string& input) {
    char dir[] = "/tmp/zellmar-proc-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so after this call dir holds the real directory name.
    // If it fails, the result carries status -1 and the message in err.
    if (!mkdtemp(dir)) return {-1, "", "mkdtemp failed"};
    const std::string base = dir;
    const std::string in = base + "/in", out = base + "/out", err = base + "/err";
    std::ofstream(in, std::ios::binary) << input;
    // The parentheses make the redirections apply to the whole command line, even when it holds
    // pipes or several commands.
    const std::string cmd = "(" + commandLine + ") <" + in + " >" + out + " 2>" + err;
    const int raw = std::system(cmd.c_str());
    // std::system returns a wait status rather than the exit code. A normal exit 3 gives 3, and a
    // process killed by a signal gives -1.
    ProcessResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(err.c_str());
    // rmdir only succeeds on an empty directory, which is why the three files are removed first.
    rmdir(dir);
    return r;
}

std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + "/zellmar-" + std::to_string(getpid()) + "-" + name;
}

std::string tempFile(const std::string& name, const std::string& contents) {
    const std::string path = tempPath(name);
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // getline drops the '\n' but keeps any '\r'. A final newline does not add an empty last line.
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

} // namespace zellmar::testing
