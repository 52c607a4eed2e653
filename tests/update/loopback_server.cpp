#include "tests/update/loopback_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace zellmar::testing {

namespace {

// Binds a listening TCP socket to 127.0.0.1. Port 0 lets the kernel pick a free port, and
// SO_REUSEADDR lets listen() rebind that same port right after close(). On failure it closes the
// socket before throwing, so no descriptor is left open.
int bindLoopback(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket");
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0) {
        ::close(fd);
        throw std::runtime_error("bind/listen on 127.0.0.1");
    }
    return fd;
}

// Reason phrase for the status line; only 200 and 404 have their own words, and every other status
// is sent as Other.
const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    default: return "Other";
    }
}

// Writes the whole string, looping over partial sends. MSG_NOSIGNAL keeps a client that hung up
// from raising SIGPIPE, and any error simply ends the attempt.
void sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

} // namespace

LoopbackServer::LoopbackServer() {
    listen();
}

LoopbackServer::~LoopbackServer() {
    close();
}

std::string LoopbackServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackServer::serve(const std::string& path, Response response) {
    std::lock_guard<std::mutex> lock(mutex_);
    responses_[path] = std::move(response);
}

int LoopbackServer::hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

void LoopbackServer::listen() {
    // A joinable thread means the server already listens, so a second call does nothing.
    if (thread_.joinable()) return;
    listener_ = bindLoopback(port_);
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    // port_ is 0 on the first call, so the kernel's choice is read back here; later calls bind
    // that same port again.
    port_ = ntohs(address.sin_port);
    // The pipe lets close() wake the poll in run(), which otherwise waits forever.
    if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    thread_ = std::thread([this, fd = listener_] { run(fd); });
}

void LoopbackServer::close() {
    if (!thread_.joinable()) return;
    const char stop = 1;
    (void)!::write(wake_[1], &stop, 1);
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
    listener_ = -1;
}

void LoopbackServer::run(int listener) {
    for (;;) {
        pollfd fds[2] = {{listener, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // A failed poll, as when a signal interrupts it, is simply retried.
        if (::poll(fds, 2, -1) < 0) continue;
        // An event on the wake pipe ends the loop even when a connection is waiting too.
        if (fds[1].revents) return;
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        // Connections are served one at a time, and each is closed after its single response.
        answer(connection);
        ::close(connection);
    }
}

void LoopbackServer::answer(int connection) {
    std::string request;
    char chunk[4096];
    // Reads until the blank line that ends the headers, capped at 64 KiB; a request body is never
    // read.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
        if (n <= 0) return;
        request.append(chunk, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    const size_t start = request.find(' ') + 1;
    // For "GET /a HTTP/1.1", start is 4 and the path is "/a"; a query string would stay part of
    // the path.
    const std::string path = request.substr(start, request.find(' ', start) - start);
    Response response{404, "not found"};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Every request is counted, unknown paths included, before the lookup.
        ++hits_[path];
        // The response is copied under the lock, so serve() may change the table while this one is
        // being sent.
        if (auto it = responses_.find(path); it != responses_.end()) response = it->second;
    }
    // Content-Length and Connection: close tell the client where the body ends.
    sendAll(connection, "HTTP/1.1 " + std::to_string(response.status) + " " +
                            reason(response.status) +
                            "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                            std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n" +
                            response.body);
}

} // namespace zellmar::testing
