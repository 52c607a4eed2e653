#pragma once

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
    void appendLog(std::string_view text) override;
    void repaintBoard() override;
    void setHint(std::string_view text) override;
    void messageBox(std::string_view text, std::string_view caption, bool infoIcon) override;
    void beep() override;

    std::string log() const;
    std::vector<std::string> logLines() const; // the log split after each "\r\n" or "\n"
    std::vector<Box> boxes() const;
    std::string hint() const;
    int repaints() const;
    int beeps() const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::string log_;
    std::vector<Box> boxes_;
    std::string hint_;
    int repaints_ = 0;
    int beeps_ = 0;
};

// A fresh engine for the running test, which engine() and game() name while
// the scope lasts; its proof-number searches driven step by step run as the
// solve command runs them.
class EngineScope {
  public:
    EngineScope();
    ~EngineScope();
    Engine engine;

  private:
    EngineScope* outer_;
};

// Installs a fresh RecordingReporter and a fresh engine for each test.
class ReporterScope {
  public:
    ReporterScope();
    ~ReporterScope();
    RecordingReporter reporter;

  private:
    Reporter* outer_;
    EngineScope engine_;
};

// The engine of the innermost scope of the running test, and its game.
Engine& engine();
Game& game();

} // namespace zellmar::testing
