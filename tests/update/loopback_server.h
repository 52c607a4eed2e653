#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace zellmar::testing {

// A tiny HTTP/1.1 server on 127.0.0.1, on a free port, for the update tests:
// it answers GET requests from a table of paths and counts them. Unknown
// paths get 404.
class LoopbackServer {
  public:
    struct Response {
        int status = 200;
        std::string body;
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string base() const;
    void serve(const std::string& path, Response response);
    int hits(const std::string& path) const;

    // Stops listening, so connections to the port are refused; listen()
    // takes the same port again.
    void close();
    void listen();

  private:
    void run(int listener);
    void answer(int connection);

    uint16_t port_ = 0;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Response> responses_;
    std::map<std::string, int> hits_;
};

} // namespace zellmar::testing
