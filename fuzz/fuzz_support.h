#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/move_list.h"
#include "core/position.h"
#include "core/report.h"

// What every fuzz target shares: a property check that stops the run with a
// reproducer, a reporter that counts consistency boxes, and point helpers.
namespace zellmar::fuzz {

// A property that must hold: when it does not, the run stops as for a crash,
// and libFuzzer keeps the input that broke it.
inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

// Drops what the program says but counts the boxes, so that a target can
// tell a reader that accepted its input from one that reported a fault.
class CountingReporter final : public Reporter {
  public:
    void appendLog(std::string_view) override {}
    void repaintBoard() override {}
    void setHint(std::string_view) override {}
    void messageBox(std::string_view text, std::string_view caption, bool) override {
        ++boxes;
        lastBox = text;
        // A consistency report has a decimal number for its caption.
        if (!caption.empty() && caption.find_first_not_of("-0123456789") == std::string::npos) {
            ++faults;
            lastFault = std::string(text) + " (" + std::string(caption) + ")";
        }
    }
    void beep() override {}

    int boxes = 0;
    int faults = 0; // consistency reports among the boxes
    std::string lastBox;
    std::string lastFault;
};

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline bool samePoints(const std::vector<Point>& a, const std::vector<Point>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

// Distinct points of the 15x15 board, as every reader of positions promises.
inline bool distinctOnBoard(const std::vector<Point>& moves) {
    bool taken[kBoardSize][kBoardSize] = {};
    for (const Point& p : moves) {
        if (!onBoard(p.x, p.y) || taken[p.x][p.y]) return false;
        taken[p.x][p.y] = true;
    }
    return true;
}

// The lines of a text split at '\n', the last one counted even without it.
inline std::vector<std::string> splitAtNewlines(const std::string& s) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = s.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(s.substr(start, end - start));
    if (start < s.size()) lines.push_back(s.substr(start));
    return lines;
}

} // namespace zellmar::fuzz
