#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "book/book.h"
#include "cli/pbrain.h"
#include "core/game_record.h"
#include "core/report.h"

using namespace zellmar;

namespace {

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
    setReporter(&reporter);
    initGameRecord();
    iniqp();
    PbrainSession session(sendLine);
    std::string line;
    while (std::getline(std::cin, line))
        if (!session.handle(line)) break;
    setReporter(nullptr);
    std::fflush(stdout);
    std::_Exit(0);
}
