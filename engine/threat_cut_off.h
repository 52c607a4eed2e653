#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zellmar {

// The cut-off of threat searches that know no clock (the classic ones): it
// rises at the end of their share of the move's time, or as soon as the
// job's own cut-off rises. Without an end it is the job's cut-off itself.
class ThreatCutOff {
  public:
    ThreatCutOff(std::chrono::steady_clock::time_point end, const std::atomic<bool>* job);
    ~ThreatCutOff();
    ThreatCutOff(const ThreatCutOff&) = delete;
    ThreatCutOff& operator=(const ThreatCutOff&) = delete;

    const std::atomic<bool>* flag() const { return timed_ ? &raised_ : job_; }

  private:
    void watch(std::chrono::steady_clock::time_point end);

    const std::atomic<bool>* job_;
    const bool timed_;
    std::atomic<bool> raised_{false};
    std::mutex mutex_;
    std::condition_variable dismissed_;
    bool done_ = false;
    std::thread thread_;
};

} // namespace zellmar
