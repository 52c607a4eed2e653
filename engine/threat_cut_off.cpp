/*
 * Runs a watcher thread that raises its own flag once the end passes or the job's flag rises,
 * checking at least every 5 ms; the destructor wakes and joins it. With no end, no thread starts
 * and flag() returns the job's pointer.
 */
#include "engine/threat_cut_off.h"

#include <algorithm>

namespace zellmar {

namespace {

// How soon the job's cut-off is seen: well within the protocol's grace.
constexpr std::chrono::milliseconds kPoll{5};

} // namespace

ThreatCutOff::ThreatCutOff(std::chrono::steady_clock::time_point end, const std::atomic<bool>* job)
    : job_(job), timed_(end != std::chrono::steady_clock::time_point::max()) {
    if (timed_) thread_ = std::thread([this, end] { watch(end); });
}

ThreatCutOff::~ThreatCutOff() {
    if (!timed_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    dismissed_.notify_all();
    thread_.join();
}

void ThreatCutOff::watch(std::chrono::steady_clock::time_point end) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end || (job_ && job_->load(std::memory_order_relaxed))) {
            raised_ = true;
            return;
        }
        // The job's flag wakes nothing, so each wait ends by kPoll at most; a true return means
        // the destructor dismissed the watcher.
        if (dismissed_.wait_until(lock, std::min(end, now + kPoll), [this] { return done_; }))
            return;
    }
}

} // namespace zellmar
