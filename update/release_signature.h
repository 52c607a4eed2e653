#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Releases are signed with Ed25519 (libsodium). The signed message is the text
//   "zellmar-release\n" <version> "\n" <SHA-256 of the executable> "\n"
// with the version as the manifest announces it and the digest as 64
// lower-case hexadecimal digits. The signature is served beside the
// executable as 128 hexadecimal digits (either case; blanks and line ends
// around them are ignored).
namespace zellmar {

constexpr size_t kPublicKeyBytes = 32;
constexpr size_t kSecretSeedBytes = 32;
constexpr size_t kSignatureBytes = 64;

using PublicKey = std::array<unsigned char, kPublicKeyBytes>;
using SecretSeed = std::array<unsigned char, kSecretSeedBytes>;

std::string toHex(std::span<const unsigned char> bytes);
// Exactly `bytes` bytes as hexadecimal digits, surrounding white space
// allowed; nothing otherwise.
std::optional<std::string> fromHex(std::string_view text, size_t bytes);

std::string sha256Hex(std::span<const unsigned char> bytes);

// The message a release signature covers.
std::string releaseMessage(std::string_view version, std::span<const unsigned char> image);

enum class SignatureCheck { Valid, Malformed, Invalid };

// Whether `signatureText` is a signature by `key` of `image` released as `version`.
SignatureCheck verifyRelease(std::span<const unsigned char> image, std::string_view version,
                             std::string_view signatureText, const PublicKey& key);

// The signature text of `image` released as `version`, and the public key
// that goes with a secret seed.
std::string signRelease(std::span<const unsigned char> image, std::string_view version,
                        const SecretSeed& seed);
PublicKey publicKeyOf(const SecretSeed& seed);

// A fresh random seed; false when libsodium cannot start.
bool newSecretSeed(SecretSeed& seed);

} // namespace zellmar
