#include "cli/console_reporter.h"

#include <cstdio>
#include <string>

namespace zellmar {

namespace {

// Drops carriage returns so "\r\n" log lines read well on a terminal.
std::string plainLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

} // namespace

void ConsoleReporter::write(std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void ConsoleReporter::appendLog(std::string_view text) {
    write(plainLineEnds(text));
}

// One stderr line "[label] text", inner line breaks folded into blanks.
void ConsoleReporter::writeLine(std::string_view label, std::string_view text) {
    std::string line;
    line.append("[").append(label).append("] ").append(plainLineEnds(text));
    for (char& c : line)
        if (c == '\n') c = ' ';
    line.push_back('\n');
    write(line);
}

void ConsoleReporter::setHint(std::string_view text) {
    if (!text.empty()) writeLine("hint", text);
}

void ConsoleReporter::messageBox(std::string_view text, std::string_view caption, bool) {
    writeLine(caption, text);
}

} // namespace zellmar
