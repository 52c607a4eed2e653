#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "book/book.h"
#include "book/program_book.h"
#include "cli/commands.h"
#include "cli/console_reporter.h"
#include "cli/diagram.h"
#include "cli/line_queue.h"
#include "control/commands.h"
#include "core/move_list.h"
#include "core/point_text.h"
#include "core/text_file.h"
#include "engine/engine.h"
#include "engine/second_ticker.h"
#include "search/move_policy.h"

namespace zellmar {

namespace {

constexpr const char* kPlayHelp = "  <point>   your stone, e.g. i9 (the computer answers)\n"
                                  "  go        let the computer move for the side to move\n"
                                  "  back      take back one stone      forward  replay one stone\n"
                                  "  solve     VCF/VCT solve for the side to move\n"
                                  "  stop      stop the computer's thinking\n"
                                  "  new       new game                 board    show the board\n"
                                  "  quit      end the game\n";

// Once quit is typed, how long the computer may still think about each
// command typed before it: the game ends well within a second.
constexpr std::chrono::milliseconds kThinkingBeforeQuit{200};

// The terminal's window: everything on stdout, the hint only when it changes.
class TerminalReporter : public ConsoleReporter {
  public:
    void appendLog(std::string_view text) override {
        std::string out;
        for (char c : text)
            if (c != '\r') out += c;
        emit(out);
    }
    void setHint(std::string_view text) override {
        {
            std::lock_guard<std::mutex> lock(hintMutex_);
            if (text == lastHint_) return;
            lastHint_ = text;
        }
        if (!text.empty()) emitLine("hint", text);
    }
    void messageBox(std::string_view text, std::string_view caption, bool) override {
        emitLine(caption, text);
    }

  private:
    void emit(const std::string& s) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::fwrite(s.data(), 1, s.size(), stdout);
        std::fflush(stdout);
    }
    void emitLine(std::string_view label, std::string_view text) {
        std::string line;
        line.append("[").append(label).append("] ");
        for (char c : text)
            if (c != '\r') line += c == '\n' ? ' ' : c;
        emit(line + "\n");
    }
    std::mutex hintMutex_;
    std::string lastHint_;
};

struct TerminalWindow : WindowServices {
    bool ended = false;
    bool newGameDialog() override { return true; }
    void helpDialog() override { std::printf("%s", kPlayHelp); }
    void aboutDialog() override { std::printf("Zellmar1.22\n"); }
    void endProgram() override { ended = true; }
    void forceUpdateCheck() override { std::printf("no update check in the terminal\n"); }
    void resetGameClock() override {}
};

// Lines of standard input, read on their own thread so that "stop" and
// "quit" get through while the computer thinks; the end of input is a quit.
class InputQueue {
  public:
    InputQueue() {
        std::thread([this] {
            std::string line;
            while (getBoundedLine(std::cin, line)) lines_.push(line);
            lines_.push("quit");
        }).detach();
    }
    bool pop(std::string& line, std::chrono::milliseconds wait) { return lines_.pop(line, wait); }

  private:
    LineQueue lines_;
};

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

bool isQuit(const std::string& cmd) {
    return cmd == "quit" || cmd == "exit" || cmd == "q";
}

void showBoard(const Position& pos) {
    std::printf("\n%s> ", boardDiagram(pos).c_str()), std::fflush(stdout);
}

} // namespace

int cmdPlay(const Options& o, Reporter&) {
    uint64_t memory = 0;
    EngineKind kind = EngineKind::Strong;
    if (!memoryOption(o, memory) || !engineOption(o, "--engine", kind)) return kExitBadInput;
    // The process ends with std::_Exit, so the engine's destructor never waits
    // for a job that quit has cut short.
    TerminalReporter terminal;
    Engine engine(terminal);
    engine.proofSearch().nodes().setMemory(memory);
    engine.setEngineKind(kind);
    buildProgramBook(engine.book(), terminal);
    TerminalWindow window;
    SecondTicker ticker(engine);
    InputQueue input;
    std::printf("Zellmar: you play White against the computer. Commands:\n%s", kPlayHelp);
    onCommand(engine, window, ID_NEW, kSkipNewGameDialog);

    std::deque<std::string> pending; // commands waiting for the computer to finish
    bool wasBusy = true;
    bool quitting = false; // a quit waits behind other commands
    using Clock = std::chrono::steady_clock;
    Clock::time_point thinkingSince = Clock::now(); // the last command given, or the quit
    while (!window.ended) {
        const bool busy = engine.jobsInFlight() > 0;
        if (wasBusy && !busy) showBoard(engine.game().position);
        wasBusy = busy;

        std::string line;
        if (input.pop(line, std::chrono::milliseconds(quitting ? 5 : 50))) {
            line = trim(line);
            if (line == "stop") {
                onCommand(engine, window, ID_STOP_COMPUTER);
                continue;
            }
            if (!line.empty()) pending.push_back(line);
            if (!quitting && isQuit(line)) {
                quitting = true;
                thinkingSince = Clock::now();
            }
        }
        // quit waits for the commands typed before it, but not for the computer.
        if (!pending.empty() && isQuit(pending.front())) {
            onCommand(engine, window, ID_STOP_COMPUTER);
            onCommand(engine, window, ID_EXIT);
            continue;
        }
        // Meanwhile what they set the computer thinking about is cut short
        // once it takes long, the threat searches too; quick answers (the
        // book, the threat ladder) come as they would.
        if (quitting && busy && Clock::now() - thinkingSince > kThinkingBeforeQuit) {
            engine.stop();
            engine.threatCutOff() = true;
        }
        if (pending.empty() || busy) continue;

        engine.threatCutOff() = false;
        thinkingSince = std::max(thinkingSince, Clock::now());
        const std::string cmd = pending.front();
        pending.pop_front();
        wasBusy = true; // show the board once this command has settled
        if (cmd == "new") {
            onCommand(engine, window, ID_NEW, kSkipNewGameDialog);
        } else if (cmd == "back") {
            onCommand(engine, window, ID_PRE);
        } else if (cmd == "forward") {
            onCommand(engine, window, ID_FORW);
        } else if (cmd == "solve") {
            onCommand(engine, window, ID_VCFVCT_SOLVE);
        } else if (cmd == "go") {
            onCommand(engine, window, ID_PLAY);
        } else if (cmd == "board") {
        } else if (cmd == "help") {
            onCommand(engine, window, ID_HELP);
        } else {
            std::vector<Point> points;
            std::string error;
            if (!parseMoveList(cmd, points, error) || points.size() != 1) {
                std::printf("not a point or command: %s (help lists the commands)\n",
                            shortQuote(cmd).c_str());
            } else if (engine.game().position.cell(points[0].x, points[0].y) != 0) {
                std::printf("%s is taken\n", pointText(points[0].x, points[0].y).c_str());
            } else {
                onBoardLeftClick(engine, points[0].x, points[0].y);
            }
        }
    }
    // Give a stopped search a moment to end; the process ends either way.
    for (int i = 0; i < 100 && engine.jobsInFlight() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace zellmar
