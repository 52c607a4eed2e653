#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "book/book.h"
#include "book/program_book.h"
#include "cli/line_queue.h"
#include "cli/pbrain.h"
#include "core/report.h"

using namespace zellmar;

namespace {

constexpr std::chrono::milliseconds kEndGrace{700};

std::mutex outMutex;

void sendLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(outMutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string oneLine(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != '\r') s += c == '\n' ? ' ' : c;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

bool isEnd(const std::string& line) {
    const size_t a = line.find_first_not_of(" \t\r");
    if (a == std::string::npos) return false;
    std::string word = line.substr(a, line.find_last_not_of(" \t\r") - a + 1);
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word == "END";
}

// The engine's log goes to stderr; progress and boxes reach the manager as
// MESSAGE lines, never as bare text it would take for a move.
class ManagerReporter : public Reporter {
  public:
    void appendLog(std::string_view text) override {
        std::lock_guard<std::mutex> lock(outMutex);
        for (char c : text)
            if (c != '\r') std::fputc(c, stderr);
    }
    void repaintBoard() override {}
    void setHint(std::string_view text) override {
        if (!text.empty()) sendLine("MESSAGE " + oneLine(text));
    }
    void messageBox(std::string_view text, std::string_view caption, bool) override {
        sendLine("MESSAGE [" + oneLine(caption) + "] " + oneLine(text));
    }
    void beep() override {}
};

} // namespace

int main() {
    ManagerReporter reporter;
    PbrainSession session(reporter, sendLine);
    buildProgramBook(session.engine().book(), reporter);
    LineQueue lines;
    std::atomic<bool> done{false};
    // The session works on a thread of its own, so that END gets through
    // while it thinks.
    std::thread([&] {
        std::string line;
        while (lines.pop(line) && session.handle(line)) {
        }
        done = true;
    }).detach();
    std::string line;
    while (getBoundedLine(std::cin, line) && !isEnd(line)) lines.push(line);
    lines.close();
    // END, or the end of input: the manager wants the engine gone within a
    // second. What came before is still answered, each move within a short
    // budget, and a search still running after it is cut short; what is not
    // done after the grace is dropped.
    session.hurry();
    const auto ended = std::chrono::steady_clock::now();
    while (!done && std::chrono::steady_clock::now() < ended + kEndGrace) {
        if (std::chrono::steady_clock::now() > ended + std::chrono::milliseconds(kHurriedMoveMs))
            session.cutShort();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard<std::mutex> lock(outMutex); // never end inside a reply
    std::fflush(stdout);
    std::_Exit(0);
}
