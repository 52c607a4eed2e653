/*
 * Checks the build identity, which joins an uppercase MD5, a CRC-16/XMODEM, whole kilobytes and
 * the byte count with underscores. Also checks the 1024 to 1048576 byte size rule for executables
 * and the statuses for short or unreadable input. Last comes the start-up step, which records the
 * identity and own path or ends the process with status 1.
 */
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/update/update_test_support.h"
#include "update/build_identity.h"
#include "update/update_state.h"

namespace zellmar::testing {
namespace {

// The image the reference values below were computed for, independently of
// this code: byte i is (7i + 3) mod 251.
std::string patternImage(size_t size) {
    std::string image(size, '\0');
    // For i = 36 the byte is 255 mod 251 = 4; the modulus keeps every value below 251.
    for (size_t i = 0; i < size; ++i) image[i] = static_cast<char>((i * 7 + 3) % 251);
    return image;
}

TEST(BuildIdentity, Crc16XmodemMatchesTheCatalogue) {
    // The usual check string gives 0x31C3; empty input leaves the initial value 0.
    EXPECT_EQ(crc16Xmodem(bytesOf("123456789")), 0x31C3);
    EXPECT_EQ(crc16Xmodem(bytesOf("A")), 0x58E5);
    EXPECT_EQ(crc16Xmodem(bytesOf("")), 0x0000);
}

TEST(BuildIdentity, StringIsMd5CrcKilobytesAndBytes) {
    // 1500 bytes give 1K because kilobytes are rounded down (1500 / 1024 = 1); 1048576 bytes give
    // exactly 1024K.
    EXPECT_EQ(buildIdentityOf(bytesOf(patternImage(1500))),
              "77807AE5CD2ED863098DCBE3D74D4123_B0EC_1K_1500B");
    EXPECT_EQ(buildIdentityOf(bytesOf(patternImage(1048576))),
              "BAC259E6F14C8B831C02F85042E13805_05B6_1024K_1048576B");
}

using ExecutableFile = UpdateTest;

TEST_F(ExecutableFile, SizeRuleAdmits1024To1048576Bytes) {
    struct Case {
        size_t size;
        ImageStatus status;
    };
    // Both edges of the rule: 1023 and 1048577 are refused, while 1024 and 1048576 pass.
    const Case cases[] = {
        {0, ImageStatus::TooSmall}, {1023, ImageStatus::TooSmall}, {1024, ImageStatus::Ok},
        {1500, ImageStatus::Ok},    {1048576, ImageStatus::Ok},    {1048577, ImageStatus::TooLarge},
    };
    const std::string dir = scratch();
    for (const Case& c : cases) {
        // The same path is overwritten for every case.
        const std::string path = dir + "/image";
        writeFile(path, patternImage(c.size));
        const ImageCheck check = identifyExecutable(path);
        EXPECT_EQ(check.status, c.status) << c.size;
        // A refused size must be named in the reason, as in "1023 bytes".
        if (c.status == ImageStatus::Ok)
            EXPECT_EQ(check.identity, buildIdentityOf(bytesOf(patternImage(c.size))));
        else
            EXPECT_NE(check.reason.find(std::to_string(c.size) + " bytes"), std::string::npos)
                << check.reason;
    }
    // A missing path and a directory both count as unreadable, not as size failures.
    EXPECT_EQ(identifyExecutable(dir + "/missing").status, ImageStatus::Unreadable);
    EXPECT_EQ(identifyExecutable(dir).status, ImageStatus::Unreadable);
}

TEST(BuildIdentity, AShortReadIsNoIdentity) {
    const std::string image = patternImage(1500);
    // identifyImage compares the expected size with the bytes read: 1600 expected but 1500 read is
    // a short read.
    EXPECT_EQ(identifyImage(1600, bytesOf(image)).status, ImageStatus::ShortRead);
    EXPECT_EQ(identifyImage(1500, bytesOf(image)).identity,
              "77807AE5CD2ED863098DCBE3D74D4123_B0EC_1K_1500B");
}

TEST_F(ExecutableFile, StartUpNotesOwnPathAndIdentity) {
    const std::string path = scratch() + "/image";
    writeFile(path, patternImage(1500));
    // The identity comes from the given file, while the own path is taken from /proc/self/exe, the
    // running test binary.
    establishBuildIdentity(update, path);
    EXPECT_EQ(update.buildIdentity(), "77807AE5CD2ED863098DCBE3D74D4123_B0EC_1K_1500B");
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self);
    ASSERT_GT(n, 0);
    EXPECT_EQ(update.ownPath(), std::string(self, static_cast<size_t>(n)));
}

TEST_F(ExecutableFile, StartUpEndsWithStatusOneAndSaysWhy) {
    const std::string dir = scratch();
    writeFile(dir + "/small", patternImage(1023));
    writeFile(dir + "/large", patternImage(1048577));
    // EXPECT_EXIT runs the call in a child process; the pattern must match its error output, which
    // names the file, its size and the admitted range.
    EXPECT_EXIT(establishBuildIdentity(update, dir + "/small"), ::testing::ExitedWithCode(1),
                "small: its size of 1023 bytes lies outside 1024 to 1048576 bytes");
    EXPECT_EXIT(establishBuildIdentity(update, dir + "/large"), ::testing::ExitedWithCode(1),
                "1048577 bytes");
    EXPECT_EXIT(establishBuildIdentity(update, dir + "/missing"), ::testing::ExitedWithCode(1),
                "missing: cannot open");
}

} // namespace
} // namespace zellmar::testing
