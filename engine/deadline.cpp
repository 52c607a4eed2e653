/*
 * A helper thread waits for the given time unless dismissed_ turns true; only a timeout runs the
 * action. The destructor sets dismissed_ and joins, so no action runs after destruction.
 */
#include "engine/deadline.h"

namespace zellmar {

Deadline::Deadline(std::chrono::milliseconds after, std::function<void()> action)
    : thread_([this, after, action = std::move(action)] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!cv_.wait_for(lock, after, [this] { return dismissed_; })) action();
      }) {}

Deadline::~Deadline() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dismissed_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

} // namespace zellmar
