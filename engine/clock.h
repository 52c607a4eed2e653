#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// The engine's side of the window's one-second timer: the running job's
// clock, the search's progress request, and the idle hint.
namespace zellmar {

// One tick: during a job busySeconds grows and secondTick asks the search for
// a progress line; otherwise busySeconds returns to 0 and the hint box shows
// the idle text.
void secondTimerTick();

// A thread that ticks once a second, for front ends without a window timer.
class SecondTicker {
  public:
    SecondTicker();
    ~SecondTicker();
    SecondTicker(const SecondTicker&) = delete;
    SecondTicker& operator=(const SecondTicker&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool running_ = true;
    std::thread thread_;
};

} // namespace zellmar
