#pragma once

#include <algorithm>
#include <string>

#include "update/release_key.h"
#include "update/release_signature.h"

namespace zellmar::testing {

// A copy of a program's bytes with `key` as its built-in release key; empty
// when the program does not hold exactly one key slot.
inline std::string withReleaseKey(std::string image, const PublicKey& key) {
    const std::string marker(kReleaseKeyMarker.data(), kReleaseKeyMarker.size() + 1);
    const size_t at = image.find(marker);
    if (at == std::string::npos || image.find(marker, at + 1) != std::string::npos ||
        at + marker.size() + key.size() > image.size())
        return {};
    std::copy(key.begin(), key.end(),
              image.begin() + static_cast<std::ptrdiff_t>(at + marker.size()));
    return image;
}

} // namespace zellmar::testing
