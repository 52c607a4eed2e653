#include "engine/second_ticker.h"

#include <chrono>

#include "engine/engine.h"

namespace zellmar {

SecondTicker::SecondTicker(Engine& engine) {
    thread_ = std::thread([this, &engine] {
        auto next = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        std::unique_lock<std::mutex> lock(mutex_);
        // Woken at once when the ticker ends: a quick move must not wait for a tick.
        while (!wake_.wait_until(lock, next, [this] { return !running_; })) {
            next += std::chrono::seconds(1);
            lock.unlock();
            engine.tick();
            lock.lock();
        }
    });
}

SecondTicker::~SecondTicker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
    }
    wake_.notify_all();
    thread_.join();
}

} // namespace zellmar
