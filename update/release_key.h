#pragma once

#include <optional>
#include <string_view>

#include "update/release_signature.h"

// The public key that release signatures must verify against, built into
// the program: the CMake cache variable ZELLMAR_UPDATE_PUBLIC_KEY (64
// hexadecimal digits, from `zellmar-sign keygen`). A build without one never
// installs an update.
namespace zellmar {

// In the executable the key's 32 bytes follow this text and its terminating
// zero, so that a copy of the program can be given another key (the tests
// give theirs a key of their own).
constexpr std::string_view kReleaseKeyMarker = "ZELLMAR-RELEASE-KEY-V1:";

std::optional<PublicKey> builtInReleaseKey();

} // namespace zellmar
