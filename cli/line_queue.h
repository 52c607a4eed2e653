#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <istream>
#include <mutex>
#include <string>

namespace zellmar {

// std::getline that keeps at most `limit` characters of a line and drops the
// rest, so that input without line ends cannot use up the memory.
inline bool getBoundedLine(std::istream& in, std::string& line, size_t limit = 65536) {
    line.clear();
    bool any = false;
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < limit) line.push_back(static_cast<char>(c));
    }
    return any;
}

// Lines handed from the thread that reads them to the one that acts on them,
// so that a stop or an end gets through while the computer thinks.
class LineQueue {
  public:
    void push(std::string line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(std::move(line));
        cv_.notify_all();
    }
    // No lines will follow: pop gives false once the queue is empty.
    void close() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        cv_.notify_all();
    }
    // The next line, waiting at most `wait` for one; false when none came
    // (or the queue is closed and empty).
    bool pop(std::string& line, std::chrono::milliseconds wait) {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait_for(lock, wait, [this] { return !lines_.empty() || closed_; });
        return take(line);
    }
    // The next line, waiting for it; false once the queue is closed and empty.
    bool pop(std::string& line) {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return !lines_.empty() || closed_; });
        return take(line);
    }

  private:
    bool take(std::string& line) {
        if (lines_.empty()) return false;
        line = std::move(lines_.front());
        lines_.pop_front();
        return true;
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::string> lines_;
    bool closed_ = false;
};

} // namespace zellmar
