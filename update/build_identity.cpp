/*
 * Names one executable file exactly and checks it against the size rule before naming it.
 * identifyExecutable opens, size-checks and reads the file, identifyImage compares the bytes read
 * with its size, and buildIdentityOf joins the MD5, the CRC and the two sizes into the identity
 * text. identifyOwnBuild applies this to the running program at start-up and stores the own path
 * and the identity in the update state.
 */
#include "update/build_identity.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/report.h"

namespace zellmar {

namespace {
constexpr const char* kSelfImage = "/proc/self/exe";
}

uint16_t crc16Xmodem(std::span<const unsigned char> bytes) {
    uint16_t crc = 0;
    for (unsigned char byte : bytes) {
        // Each byte enters the top eight bits; each of eight shifts then XORs the polynomial when
        // the top bit falls out.
        crc ^= static_cast<uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

std::string buildIdentityOf(std::span<const unsigned char> image) {
    const QByteArray md5 =
        QCryptographicHash::hash(QByteArrayView(image.data(), static_cast<qsizetype>(image.size())),
                                 QCryptographicHash::Md5);
    std::string text;
    for (char byte : md5) text += format("%02X", static_cast<unsigned char>(byte));
    // The size appears twice, once floored to whole KiB, so a 1,500-byte file ends in _1K_1500B.
    text += format("_%04X_%zuK_%zuB", crc16Xmodem(image), image.size() / 1024, image.size());
    return text;
}

ImageCheck identifyImage(uint64_t fileSize, std::span<const unsigned char> bytesRead) {
    // Fewer or more bytes than fstat reported both count as a short read, and no identity is
    // computed.
    if (bytesRead.size() != fileSize)
        return {ImageStatus::ShortRead,
                {},
                format("read %zu of its %llu bytes", bytesRead.size(),
                       static_cast<unsigned long long>(fileSize))};
    return {ImageStatus::Ok, buildIdentityOf(bytesRead), {}};
}

ImageCheck identifyExecutable(const std::string& path, std::vector<unsigned char>* bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {ImageStatus::Unreadable, {}, format("cannot open: %s", strerror(errno))};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {ImageStatus::Unreadable, {}, "not a regular file"};
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    if (size < kMinExecutableSize || size > kMaxExecutableSize) {
        ::close(fd);
        return {size < kMinExecutableSize ? ImageStatus::TooSmall : ImageStatus::TooLarge,
                {},
                format("its size of %llu bytes lies outside %zu to %zu bytes",
                       static_cast<unsigned long long>(size), kMinExecutableSize,
                       kMaxExecutableSize)};
    }
    // The buffer has the maximum size, so a file that grew after fstat is read only up to that
    // limit and then fails the size comparison.
    std::vector<unsigned char> image(kMaxExecutableSize);
    size_t got = 0;
    while (got < image.size()) {
        const ssize_t n = ::read(fd, image.data() + got, image.size() - got);
        // An interrupted read is retried; end of file or any other error ends the loop with what
        // was read so far.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    ImageCheck check = identifyImage(size, std::span<const unsigned char>(image.data(), got));
    if (bytes) {
        image.resize(got);
        *bytes = std::move(image);
    }
    return check;
}

std::string runningExecutablePath() {
    char path[PATH_MAX];
    // A failed or empty readlink gives an empty path.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    return std::string(path, static_cast<size_t>(n));
}

bool identifyOwnBuild(UpdateState& update, const std::string& image) {
    update.setOwnPath(runningExecutablePath());
    const ImageCheck check = identifyExecutable(image);
    if (check.status == ImageStatus::ShortRead)
        update.log().appendLog("!!!!!!(fsize!=dwRW)!!!!!!!!\r\n");
    if (check.status != ImageStatus::Ok) {
        // For the default image the message names the resolved path instead of /proc/self/exe.
        const std::string shown = image == kSelfImage ? update.ownPath() : image;
        std::fprintf(stderr, "zellmar: refusing to start, its executable %s: %s\n", shown.c_str(),
                     check.reason.c_str());
        return false;
    }
    update.setBuildIdentity(check.identity);
    return true;
}

void establishBuildIdentity(UpdateState& update, const std::string& image) {
    // std::exit runs static destructors, unlike the std::_Exit used when the window closes.
    if (!identifyOwnBuild(update, image)) std::exit(1);
}

} // namespace zellmar
