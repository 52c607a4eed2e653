/*
 * Exercises the two download functions against a LoopbackServer that answers each path with a
 * chosen status and body. Download2mem is checked to accept only status 200 bodies that leave room
 * for a terminating NUL, to set the length to 0 on failure and not to write past the capacity it
 * is given. Download2file is checked to create or replace the target only on status 200 within the
 * byte limit, and to leave an existing file untouched otherwise.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/update/loopback_server.h"
#include "tests/update/update_test_support.h"
#include "update/http.h"

namespace zellmar::testing {
namespace {

// Capacity handed to Download2mem; a body fits only with one byte to spare, so 10239 bytes pass
// (10239 + 1 = 10240) and 10240 bytes fail.
constexpr size_t kCapacity = 10240;
// Inclusive size limit for Download2file: exactly 1048576 bytes succeed, one more fails.
constexpr size_t kFileLimit = 1048576;
constexpr char kGuard = '\x5A';

struct MemoryCase {
    int status;
    size_t bodySize;
    bool ok;
};

TEST(Download2mem, AcceptsStatus200BodiesThatFitWithTheirTerminator) {
    // Status 204 with an empty body fails: only 200 is accepted, whatever the body size.
    const MemoryCase cases[] = {
        {200, 0, true},      {200, 3, true},  {200, 10239, true}, {200, 10240, false},
        {200, 50000, false}, {404, 3, false}, {500, 3, false},    {204, 0, false},
    };
    LoopbackServer server;
    for (const MemoryCase& c : cases) {
        std::string body(c.bodySize, 'b');
        // Letters every 97 bytes make the body non-uniform, so a shifted or partial copy cannot
        // compare equal.
        for (size_t i = 0; i < body.size(); i += 97) body[i] = static_cast<char>('a' + i % 26);
        server.serve("/m", {c.status, body});
        // Guard bytes after the buffer catch any write past its end.
        std::vector<char> buffer(kCapacity + 64, kGuard);
        // Preset to a value no case expects, proving the call writes the length on every path, 0
        // when it fails.
        size_t length = 12345;
        SCOPED_TRACE(std::to_string(c.status) + " " + std::to_string(c.bodySize));

        EXPECT_EQ(Download2mem(server.base() + "/m", buffer.data(), kCapacity, length), c.ok);
        EXPECT_EQ(length, c.ok ? c.bodySize : 0);
        if (c.ok) {
            EXPECT_EQ(std::string(buffer.data(), length), body);
        }
        // On failure length is 0, so this also requires the first byte of the buffer to be
        // cleared.
        EXPECT_EQ(buffer[length], '\0');
        for (size_t i = kCapacity; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kGuard) << i;
    }
}

TEST(Download2mem, FailsWithoutAServerOrWithAForbiddenScheme) {
    LoopbackServer server;
    const std::string base = server.base();
    // Closing the listener leaves a base URL that nothing answers, so the request cannot connect.
    server.close();
    std::vector<char> buffer(kCapacity);
    size_t length = 1;
    EXPECT_FALSE(Download2mem(base + "/m", buffer.data(), buffer.size(), length));
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(Download2mem("file:///etc/hostname", buffer.data(), buffer.size(), length));
}

using FileDownload = UpdateTest;

TEST_F(FileDownload, CreatesTheFileOnlyOnStatus200) {
    struct Case {
        int status;
        std::string body;
        bool ok;
    };
    const Case cases[] = {
        {200, std::string(30000, 'x') + "end", true},
        {200, "", true},
        {404, "not here", false},
        {302, "elsewhere", false},
    };
    LoopbackServer server;
    const std::string dir = scratch();
    for (const Case& c : cases) {
        const std::string path = dir + "/fresh";
        // Removing any file from the previous case makes fileExists reflect this call alone.
        std::remove(path.c_str());
        server.serve("/f", {c.status, c.body});
        SCOPED_TRACE(c.status);
        EXPECT_EQ(Download2file(server.base() + "/f", path, kFileLimit), c.ok);
        EXPECT_EQ(fileExists(path), c.ok);
        if (c.ok) {
            EXPECT_EQ(readFile(path), c.body);
        }

        // A file already there is replaced on success and left alone otherwise.
        writeFile(dir + "/old", "old contents");
        // The result is not checked here; the file's contents show whether it was replaced.
        Download2file(server.base() + "/f", dir + "/old", kFileLimit);
        EXPECT_EQ(readFile(dir + "/old"), c.ok ? c.body : "old contents");
    }
}

TEST_F(FileDownload, FailsWhenTheFileCannotBeMadeOrNoServerListens) {
    LoopbackServer server;
    server.serve("/f", {200, "body"});
    const std::string dir = scratch();
    // Missing parent directories are not created, so the download fails.
    EXPECT_FALSE(Download2file(server.base() + "/f", dir + "/no/such/dir/file", kFileLimit));

    const std::string base = server.base();
    server.close();
    EXPECT_FALSE(Download2file(base + "/f", dir + "/file", kFileLimit));
    EXPECT_FALSE(fileExists(dir + "/file"));
}

TEST_F(FileDownload, ABodyPastTheLimitFailsAndLeavesNoFile) {
    struct Case {
        size_t size;
        bool ok;
    };
    // Eight times the limit checks that a far larger body is also stopped without leaving a
    // partial file.
    const Case cases[] = {{kFileLimit, true}, {kFileLimit + 1, false}, {8 * kFileLimit, false}};
    LoopbackServer server;
    const std::string path = scratch() + "/fresh";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        server.serve("/f", {200, std::string(c.size, 'x')});
        EXPECT_EQ(Download2file(server.base() + "/f", path, kFileLimit), c.ok);
        EXPECT_EQ(fileExists(path), c.ok);
        std::remove(path.c_str());
    }
}

} // namespace
} // namespace zellmar::testing
