#include "core/report.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace zellmar {

namespace {

class SilentReporter final : public Reporter {
  public:
    void appendLog(std::string_view) override {}
    void repaintBoard() override {}
    void setHint(std::string_view) override {}
    void messageBox(std::string_view, std::string_view, bool) override {}
    void beep() override {}
};

SilentReporter silent;
std::atomic<Reporter*> current{&silent};

} // namespace

void setReporter(Reporter* r) {
    current = r ? r : &silent;
}
Reporter& reporter() {
    return *current.load();
}

void AppendLog(std::string_view text) {
    reporter().appendLog(text);
}
void setHint(std::string_view text) {
    reporter().setHint(text);
}
void messageBox(std::string_view text, std::string_view caption, bool infoIcon) {
    reporter().messageBox(text, caption, infoIcon);
}
void errorBox(std::string_view text, long caption) {
    reporter().messageBox(text, std::to_string(caption), false);
}
void beep() {
    reporter().beep();
}

std::string format(const char* fmt, ...) {
    char small[512];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n), '\0');
    va_start(ap, fmt);
    std::vsnprintf(out.data(), out.size() + 1, fmt, ap);
    va_end(ap);
    return out;
}

} // namespace zellmar
