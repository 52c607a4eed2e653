/*
 * RecordingReporter stores every call under one mutex, so engine threads can report while a test
 * reads; each getter returns a copy. EngineScope objects form a stack through innermost:
 * construction pushes, destruction waits for the engine's jobs and pops, and engine() and game()
 * use the top. ReporterScope declares reporter, relay and engine in that order, so the engine is
 * built last and reports through the relay.
 */
#include "tests/recording_reporter.h"

namespace zellmar::testing {

// The lock is released before the base class runs, because Reporter::report may call back into
// appendLog or other overrides. Those lock the same non-recursive mutex and would deadlock.
void RecordingReporter::report(const Event& event) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(event);
    }
    Reporter::report(event);
}
void RecordingReporter::appendLog(std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    log_ += text;
}
void RecordingReporter::repaintBoard() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++repaints_;
}
void RecordingReporter::setHint(std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    hint_ = text;
}
void RecordingReporter::messageBox(std::string_view text, std::string_view caption, bool icon) {
    std::lock_guard<std::mutex> lock(mutex_);
    boxes_.push_back({std::string(text), std::string(caption), icon});
}
void RecordingReporter::beep() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++beeps_;
}

std::string RecordingReporter::log() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

// Each line keeps its own '\n', and any '\r' before it. A final unterminated piece becomes a line
// of its own, so "a\r\nb" gives "a\r\n" and "b", and an empty log gives no lines. The split works
// on the copy from log(), so no lock is held during it.
std::vector<std::string> RecordingReporter::logLines() const {
    const std::string text = log();
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        current += text[i];
        if (text[i] == '\n') {
            lines.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

std::vector<Box> RecordingReporter::boxes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
}
std::vector<Event> RecordingReporter::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}
std::string RecordingReporter::hint() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hint_;
}
int RecordingReporter::repaints() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return repaints_;
}
int RecordingReporter::beeps() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return beeps_;
}
void RecordingReporter::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
    boxes_.clear();
    events_.clear();
    hint_.clear();
    repaints_ = beeps_ = 0;
}

namespace {
// The tests of one binary run one at a time, each in its own scopes.
EngineScope* innermost = nullptr;
} // namespace

// The outer scope is remembered for the destructor. The proof-number search is given the run used
// by the solve command before engine() can name this scope.
EngineScope::EngineScope(Reporter& report) : engine(report), outer_(innermost) {
    engine.proofSearch().setRun(engine.searchRun(false));
    innermost = this;
}
// Jobs are waited for while this engine is still the one engine() names and still alive. Scopes
// must end in the reverse order of their creation.
EngineScope::~EngineScope() {
    engine.waitForJobs();
    innermost = outer_;
}

ReporterScope::ReporterScope() = default;
// The wait happens here, while the relay and the reporter still exist. Members are destroyed after
// the destructor body, engine_ first.
ReporterScope::~ReporterScope() {
    engine_.engine.waitForJobs();
}

// Names the most recently created EngineScope that is still alive; this needs at least one.
Engine& engine() {
    return innermost->engine;
}
Game& game() {
    return innermost->engine.game();
}

} // namespace zellmar::testing
