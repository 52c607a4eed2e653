#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/events.h"

// Everything the game core and the search say to the user goes to a Reporter
// that its owner hands them: the window, the command-line front ends and the
// tests each provide their own, and each engine reports to the one it was
// made with. Every call may come from any thread.
namespace zellmar {

class Reporter {
  public:
    virtual ~Reporter() = default;
    // An event of the engine. By default its text (event_text.h) goes to the
    // hint, the log and a box, in that order, through the calls below; a
    // front end that wants the event itself overrides this.
    virtual void report(const Event& event);

    // Where the text goes. Appends one complete text (line ends included) to the log.
    virtual void appendLog(std::string_view text) = 0;
    // The board view snapshot changed: repaint the board.
    virtual void repaintBoard() = 0;
    // Replaces the text of the hint box under the board.
    virtual void setHint(std::string_view text) = 0;
    // Modal box with an OK button; blocks the calling thread only.
    virtual void messageBox(std::string_view text, std::string_view caption, bool infoIcon) = 0;
    virtual void beep() = 0;

    // A plain log line (a Note); its line end is added where the text is made.
    void note(std::string_view text, LineEnd end = LineEnd::CrLf);
    // Consistency report: the failed check and a number that tells where.
    void errorBox(std::string_view text, long code);
};

// Drops everything: for work whose reports nobody reads.
class SilentReporter final : public Reporter {
  public:
    void report(const Event&) override {}
    void appendLog(std::string_view) override {}
    void repaintBoard() override {}
    void setHint(std::string_view) override {}
    void messageBox(std::string_view, std::string_view, bool) override {}
    void beep() override {}
};

// printf-style formatting into a std::string, for log lines and boxes.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace zellmar
