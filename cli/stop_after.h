/*
 * Starts a thread at construction that waits up to the given number of seconds; if done_ is still
 * false when the time runs out, it sets stop. The destructor sets done_ under the mutex, wakes the
 * thread and joins it, so stop can no longer be set once it returns.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/game_record.h"

namespace zellmar {

// Sets `stop` after the given number of seconds, as the user's STOP would.
class StopAfter {
  public:
    explicit StopAfter(int seconds)
        : thread_([this, seconds] {
              std::unique_lock<std::mutex> lock(mutex_);
              // With the predicate, spurious wakeups are checked again, and false means the time
              // ran out with done_ still false.
              if (!cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; }))
                  _5.stop = 1;
          }) {}
    ~StopAfter() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    StopAfter(const StopAfter&) = delete;
    StopAfter& operator=(const StopAfter&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    // Declared last, so the mutex, condition variable and done_ exist before the thread starts
    // using them.
    std::thread thread_;
};

} // namespace zellmar
