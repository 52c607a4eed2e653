#pragma once

#include <mutex>

#include "core/report.h"

namespace zellmar {

// Log lines go to stderr (with plain line ends), each box becomes one
// stderr line "[caption] text"; nothing ever waits for the user.
class ConsoleReporter : public Reporter {
  public:
    void appendLog(std::string_view text) override;
    void repaintBoard() override {}
    void setHint(std::string_view text) override;
    void messageBox(std::string_view text, std::string_view caption, bool infoIcon) override;
    void beep() override {}

  protected:
    void write(std::string_view text);
    void writeLine(std::string_view label, std::string_view text);
    std::mutex mutex_;
};

} // namespace zellmar
