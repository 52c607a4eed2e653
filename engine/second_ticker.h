#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace zellmar {

class Engine;

// A thread that ticks an engine once a second while it lives, for front ends
// without a window timer. It ends at once when destroyed.
class SecondTicker {
  public:
    explicit SecondTicker(Engine& engine);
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
