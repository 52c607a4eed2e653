#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zellmar {

// Runs an action once the time has passed, unless the deadline is dismissed
// (destroyed) first: the user's STOP after so many seconds, or the engine
// protocol's cut-off.
class Deadline {
  public:
    Deadline(std::chrono::milliseconds after, std::function<void()> action);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool dismissed_ = false;
    std::thread thread_;
};

} // namespace zellmar
