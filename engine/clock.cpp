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
        using namespace std::chrono;
        auto next = steady_clock::now() + seconds(1);
        while (running_) {
            // Sleep in short steps so that the destructor never waits long.
            std::this_thread::sleep_for(milliseconds(20));
            if (steady_clock::now() < next) continue;
            next += seconds(1);
            if (running_) secondTimerTick();
        }
    });
}

SecondTicker::~SecondTicker() {
    running_ = false;
    thread_.join();
}

} // namespace zellmar
