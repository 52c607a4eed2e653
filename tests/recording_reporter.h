#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "core/report.h"
#include "engine/engine.h"

namespace zellmar::testing {

struct Box {
    std::string text;
    std::string caption;
    bool infoIcon;
};

// Keeps everything the program says, for the tests to read back.
class RecordingReporter : public Reporter {
  public:
    // Keeps the event, then shows its text as every front end does.
    void report(const Event& event) override;
    void appendLog(std::string_view text) override;
    void repaintBoard() override;
    void setHint(std::string_view text) override;
    void messageBox(std::string_view text, std::string_view caption, bool infoIcon) override;
    void beep() override;

    std::string log() const;
    std::vector<std::string> logLines() const; // the log split after each "\r\n" or "\n"
    std::vector<Box> boxes() const;
    std::vector<Event> events() const;
    std::string hint() const;
    int repaints() const;
    int beeps() const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::string log_;
    std::vector<Box> boxes_;
    std::vector<Event> events_;
    std::string hint_;
    int repaints_ = 0;
    int beeps_ = 0;
};

// Hands every report on to a target that a test may change while it runs.
class Relay final : public Reporter {
  public:
    explicit Relay(Reporter& target) : target_(&target) {}
    void setTarget(Reporter& target) { target_ = &target; }
    void report(const Event& event) override { target_.load()->report(event); }
    void appendLog(std::string_view text) override { target_.load()->appendLog(text); }
    void repaintBoard() override { target_.load()->repaintBoard(); }
    void setHint(std::string_view text) override { target_.load()->setHint(text); }
    void messageBox(std::string_view text, std::string_view caption, bool infoIcon) override {
        target_.load()->messageBox(text, caption, infoIcon);
    }
    void beep() override { target_.load()->beep(); }

  private:
    std::atomic<Reporter*> target_;
};

// A fresh engine for the running test, reporting to `report`, which engine()
// and game() name while the scope lasts; its proof-number searches driven
// step by step run as the solve command runs them.
class EngineScope {
  public:
    explicit EngineScope(Reporter& report);
    ~EngineScope();
    Engine engine;

  private:
    EngineScope* outer_;
};

// A fresh RecordingReporter and a fresh engine that reports to it, for each
// test; divert() sends the engine's reports elsewhere for a while.
class ReporterScope {
  public:
    ReporterScope();
    ~ReporterScope();
    RecordingReporter reporter;
    void divert(Reporter& other) { relay_.setTarget(other); }
    void restore() { relay_.setTarget(reporter); }

  private:
    Relay relay_{reporter};
    EngineScope engine_{relay_};
};

// The engine of the innermost scope of the running test, and its game.
Engine& engine();
Game& game();

} // namespace zellmar::testing
