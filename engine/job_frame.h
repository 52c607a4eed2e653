#pragma once

#include <cstdint>

#include "core/game_record.h"
#include "core/job_control.h"

namespace zellmar {

// What a job sets while it runs: the running flag and its code, with `stop`
// cleared at its start and at its end. The compute jobs and the front ends
// that run a search themselves (command line, engine protocol) share it.
class JobFrame {
  public:
    explicit JobFrame(int32_t code) {
        computing = 1;
        _5.stop = 0;
        computeCommand = code;
    }
    ~JobFrame() {
        computing = 0;
        computeCommand = 0;
        _5.stop = 0;
    }
    JobFrame(const JobFrame&) = delete;
    JobFrame& operator=(const JobFrame&) = delete;
};

} // namespace zellmar
