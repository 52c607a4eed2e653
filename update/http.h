#pragma once

#include <cstddef>
#include <string>

// HTTP GET through libcurl for the update thread. Both calls succeed only on
// status 200; they connect with a 2,000 ms time-out and retry a failed
// connection once.
namespace zellmar {

constexpr long kConnectTimeoutMs = 2000;
constexpr int kConnectRetries = 1;
constexpr size_t kReceiveChunk = 10240;
// A transfer slower than one byte a second for this long counts as failed, so
// a stalled server cannot hold the update thread for ever.
constexpr long kStallSeconds = 60;

// Reads the body into `buffer`. It must fit with room for a terminating zero,
// which is written after it; a larger body is a failed fetch. `length` is the
// number of body bytes, 0 after a failure.
bool Download2mem(const std::string& url, char* buffer, size_t capacity, size_t& length);

// Writes the body to `path` (through the one writer: the file appears whole,
// once the transfer has succeeded with status 200). A body of more than
// `limit` bytes is a failed transfer: reading stops there. A failed transfer
// leaves `path` as it was.
bool Download2file(const std::string& url, const std::string& path, size_t limit);

} // namespace zellmar
