/*
 * Builds the release public key into the executable from the configured hexadecimal text. The key
 * is placed right after a marker text inside one constant, and builtInReleaseKey reads it back at
 * run time.
 */
#include "update/release_key.h"

#include <algorithm>

namespace zellmar {

namespace {

// The build supplies this as a string literal. The static_assert below rejects, at compile time,
// any other length or any character that is not a hexadecimal digit.
constexpr std::string_view kConfiguredKey = ZELLMAR_UPDATE_PUBLIC_KEY;

constexpr int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr bool isKeyText(std::string_view text) {
    // Empty text is accepted and leaves the key bytes unset.
    if (text.empty()) return true;
    if (text.size() != 2 * kPublicKeyBytes) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return hexValue(c) >= 0; });
}
static_assert(isKeyText(kConfiguredKey),
              "ZELLMAR_UPDATE_PUBLIC_KEY must be empty or 64 hexadecimal digits");

struct KeySlot {
    // One byte longer than the marker, so the zero-initialised slot holds the terminating zero
    // between the marker and the key.
    char marker[kReleaseKeyMarker.size() + 1];
    unsigned char key[kPublicKeyBytes];
};

constexpr KeySlot makeSlot() {
    KeySlot slot{};
    std::copy(kReleaseKeyMarker.begin(), kReleaseKeyMarker.end(), slot.marker);
    if (!kConfiguredKey.empty())
        for (size_t i = 0; i < kPublicKeyBytes; ++i)
            slot.key[i] = static_cast<unsigned char>(hexValue(kConfiguredKey[2 * i]) * 16 +
                                                     hexValue(kConfiguredKey[2 * i + 1]));
    return slot;
}

// Read only through volatile, so that the bytes stay in the executable as
// they are and the compiler never folds the key it knows into the code.
const KeySlot kReleaseKeySlot = makeSlot();

} // namespace

std::optional<PublicKey> builtInReleaseKey() {
    const volatile unsigned char* bytes = kReleaseKeySlot.key;
    PublicKey key{};
    bool none = true;
    for (size_t i = 0; i < key.size(); ++i) {
        key[i] = bytes[i];
        none = none && key[i] == 0;
    }
    if (none) return std::nullopt;
    return key;
}

} // namespace zellmar
