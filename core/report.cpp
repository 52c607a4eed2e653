/*
 * Routes engine events to a Reporter's outputs and builds printf-style strings.
 */
#include "core/report.h"

#include <cstdarg>
#include <cstdio>

#include "core/event_text.h"

namespace zellmar {

void Reporter::report(const Event& event) {
    // Each part of the text is optional: a missing hint or box and an empty log text are skipped.
    const EventText text = eventText(event);
    if (text.hint) setHint(*text.hint);
    if (!text.log.empty()) appendLog(text.log);
    if (text.box) messageBox(text.box->text, text.box->caption, text.box->infoIcon);
}

void Reporter::note(std::string_view text, LineEnd end) {
    report(Note{std::string(text), end});
}

void Reporter::errorBox(std::string_view text, long code) {
    report(ConsistencyReport{std::string(text), code});
}

std::string format(const char* fmt, ...) {
    char small[512];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    if (n < 0) return {};
    // Most texts fit the 512-byte buffer. A longer one is formatted again into a string of exact
    // length, with the argument list restarted because the first pass used it up.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n), '\0');
    va_start(ap, fmt);
    std::vsnprintf(out.data(), out.size() + 1, fmt, ap);
    va_end(ap);
    return out;
}

} // namespace zellmar
