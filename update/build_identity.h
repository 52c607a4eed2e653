#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "update/update_state.h"

// The build identity string names one executable file exactly:
// MD5 (32 hex digits) "_" CRC-16/XMODEM (4 hex digits) "_" size/1024 "K_" size "B".
// The update manifest announces the newest build in this form.
namespace zellmar {

constexpr size_t kMinExecutableSize = 1024;
constexpr size_t kMaxExecutableSize = 1048576;

// Polynomial 0x1021, initial value 0, most significant bit first, no
// reflection, no final XOR.
uint16_t crc16Xmodem(std::span<const unsigned char> bytes);

std::string buildIdentityOf(std::span<const unsigned char> image);

enum class ImageStatus { Ok, Unreadable, TooSmall, TooLarge, ShortRead };

struct ImageCheck {
    ImageStatus status = ImageStatus::Unreadable;
    std::string identity; // when Ok
    std::string reason;   // one line for the user otherwise
};

// Reads the file whole (within the size rule) and names its build; the bytes
// read go to `image` when it is given.
ImageCheck identifyExecutable(const std::string& path, std::vector<unsigned char>* image = nullptr);

// The outcome for a file of `fileSize` bytes of which `bytesRead` were read.
ImageCheck identifyImage(uint64_t fileSize, std::span<const unsigned char> bytesRead);

// Full path of the running executable.
std::string runningExecutablePath();

// Start-up: notes in `update` the own path and the build identity of the
// file at `image`. An executable outside the size rule, or one that cannot be read,
// gives false after one line on stderr; a short read also logs
// "!!!!!!(fsize!=dwRW)!!!!!!!!". The caller ends the process with status 1.
bool identifyOwnBuild(UpdateState& update, const std::string& image = "/proc/self/exe");

// identifyOwnBuild, ending the process with status 1 when it fails.
void establishBuildIdentity(UpdateState& update, const std::string& image = "/proc/self/exe");

} // namespace zellmar
