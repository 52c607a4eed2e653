#include "update/http.h"

#include <algorithm>
#include <cstdio>
#include <curl/curl.h>
#include <mutex>
#include <string_view>

#include "core/atomic_file.h"

namespace zellmar {

namespace {

constexpr long kStatusOk = 200;

// libcurl's global set-up is the process's, not any one object's: it must run
// once per process before the first handle, whichever thread fetches first.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long statusOf(CURL* curl) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

bool isConnectFailure(CURLcode rc) {
    // Without an overall time limit a time-out can only be the connect's own.
    return rc == CURLE_COULDNT_CONNECT || rc == CURLE_OPERATION_TIMEDOUT;
}

// One GET with the shared client settings. `restart` runs before each
// attempt so that the sink starts empty again after a failed connection.
template <typename Sink, typename Restart>
bool get(const std::string& url, Sink& sink, Restart restart) {
    initCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, static_cast<long>(kReceiveChunk));
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Sink::write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    sink.curl = curl;
    CURLcode rc = CURLE_OK;
    for (int attempt = 0; attempt <= kConnectRetries; ++attempt) {
        restart();
        rc = curl_easy_perform(curl);
        if (!isConnectFailure(rc)) break;
    }
    const bool ok = rc == CURLE_OK && statusOf(curl) == kStatusOk;
    curl_easy_cleanup(curl);
    return ok;
}

struct MemorySink {
    CURL* curl = nullptr;
    char* buffer;
    size_t capacity;
    size_t length = 0;

    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto& sink = *static_cast<MemorySink*>(self);
        const size_t n = size * count;
        if (statusOf(sink.curl) != kStatusOk) return 0;
        // Keep a byte for the terminator; a longer body aborts the transfer.
        if (sink.capacity == 0 || n > sink.capacity - 1 - sink.length) return 0;
        std::copy(data, data + n, sink.buffer + sink.length);
        sink.length += n;
        return n;
    }
};

struct FileSink {
    CURL* curl = nullptr;
    std::string path;
    size_t limit = 0;
    AtomicFile file;
    bool opened = false;
    size_t written = 0;

    bool open() {
        std::string why;
        if (!opened) opened = file.open(path, why);
        return opened;
    }
    void restart() {
        file.discard();
        opened = false;
        written = 0;
    }
    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto& sink = *static_cast<FileSink*>(self);
        const size_t n = size * count;
        if (statusOf(sink.curl) != kStatusOk || n > sink.limit - sink.written || !sink.open())
            return 0;
        if (!sink.file.write(std::string_view(data, n))) return 0;
        sink.written += n;
        return n;
    }
};

} // namespace

bool Download2mem(const std::string& url, char* buffer, size_t capacity, size_t& length) {
    MemorySink sink{nullptr, buffer, capacity};
    const bool ok = get(url, sink, [&] { sink.length = 0; });
    length = ok ? sink.length : 0;
    if (capacity > 0) buffer[length] = '\0';
    return ok;
}

bool Download2file(const std::string& url, const std::string& path, size_t limit) {
    FileSink sink;
    sink.path = path;
    sink.limit = limit;
    bool ok = get(url, sink, [&] { sink.restart(); });
    // An empty body still makes a file; a failed download leaves none.
    std::string why;
    if (ok) ok = sink.open() && sink.file.commit(why);
    return ok;
}

} // namespace zellmar
