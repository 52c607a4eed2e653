#include "engine/clock.h"

#include <chrono>

#include "core/job_control.h"
#include "core/report.h"

namespace zellmar {

void secondTimerTick() {
    if (computing) {
        ++busySeconds;
        secondTick = 1;
    } else {
        busySeconds = 0;
        setHint("[提示]轮到玩家下子或者执行命令，，");
    }
}

SecondTicker::SecondTicker() {
    thread_ = std::thread([this] {
        auto next = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        std::unique_lock<std::mutex> lock(mutex_);
        // Woken at once when the ticker ends: a quick move must not wait for a tick.
        while (!wake_.wait_until(lock, next, [this] { return !running_; })) {
            next += std::chrono::seconds(1);
            lock.unlock();
            secondTimerTick();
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
