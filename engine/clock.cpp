/*
 * Counts busy seconds and flags a progress request during a job; otherwise it resets the count and
 * shows the idle hint.
 */
#include "engine/clock.h"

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

} // namespace zellmar
