/*
 * Implements Ed25519 signing and verification of releases through libsodium, together with the hex
 * and SHA-256 helpers they use. verifyRelease and signRelease both build the message through
 * releaseMessage. A signature therefore verifies only for the exact version text and executable
 * bytes it was made for. Key pairs are derived from a 32-byte seed only in keyPairOf, and both of
 * its callers wipe the expanded secret key afterwards.
 */
#include "update/release_signature.h"

#include <sodium.h>

namespace zellmar {

namespace {

constexpr std::string_view kMessageHeader = "zellmar-release\n";

// sodium_init may run any number of times and from any thread.
bool sodiumReady() {
    // A negative result means the library could not be initialised.
    return sodium_init() >= 0;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlank = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return {};
    // find_last_not_of is bound to succeed once a non-blank character exists. Example: "  ab\n"
    // gives "ab".
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

using SecretKey = std::array<unsigned char, crypto_sign_SECRETKEYBYTES>;

void keyPairOf(const SecretSeed& seed, PublicKey& publicKey, SecretKey& secretKey) {
    static_assert(kPublicKeyBytes == crypto_sign_PUBLICKEYBYTES);
    static_assert(kSecretSeedBytes == crypto_sign_SEEDBYTES);
    sodiumReady();
    // The seed fully determines both keys, so the same seed always yields the same pair.
    crypto_sign_seed_keypair(publicKey.data(), secretKey.data(), seed.data());
}

} // namespace

std::string toHex(std::span<const unsigned char> bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        // High nibble first, in lower case, so 0xA5 becomes "a5". This is the lower-case digest
        // form that the signed message uses.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

std::optional<std::string> fromHex(std::string_view text, size_t bytes) {
    text = trimmed(text);
    // The length is checked after trimming, so a 64-byte signature needs exactly 128 digits, with
    // blanks allowed only at the ends.
    if (text.size() != bytes * 2) return std::nullopt;
    std::string out(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) {
        const int high = hexDigit(text[2 * i]);
        const int low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // Any invalid digit rejects the whole text.
        out[i] = static_cast<char>(high * 16 + low);
    }
    return out;
}

std::string sha256Hex(std::span<const unsigned char> bytes) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), bytes.data(), bytes.size());
    return toHex(digest);
}

std::string releaseMessage(std::string_view version, std::span<const unsigned char> image) {
    std::string message(kMessageHeader);
    message.append(version).append("\n").append(sha256Hex(image)).append("\n");
    return message;
}

SignatureCheck verifyRelease(std::span<const unsigned char> image, std::string_view version,
                             std::string_view signatureText, const PublicKey& key) {
    const std::optional<std::string> signature = fromHex(signatureText, kSignatureBytes);
    // Malformed is decided before libsodium is involved, which keeps bad text apart from a
    // signature that does not match.
    if (!signature) return SignatureCheck::Malformed;
    // If libsodium cannot start, the signature counts as not verifying.
    if (!sodiumReady()) return SignatureCheck::Invalid;
    const std::string message = releaseMessage(version, image);
    // Zero from the detached check means the signature matches this exact message under `key`.
    const bool valid =
        crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->data()),
                                    reinterpret_cast<const unsigned char*>(message.data()),
                                    message.size(), key.data()) == 0;
    return valid ? SignatureCheck::Valid : SignatureCheck::Invalid;
}

std::string signRelease(std::span<const unsigned char> image, std::string_view version,
                        const SecretSeed& seed) {
    PublicKey publicKey{};
    SecretKey secretKey{};
    keyPairOf(seed, publicKey, secretKey);
    const std::string message = releaseMessage(version, image);
    std::array<unsigned char, kSignatureBytes> signature{};
    // A null length pointer is passed because a detached Ed25519 signature always has
    // kSignatureBytes bytes.
    crypto_sign_detached(signature.data(), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         secretKey.data());
    sodium_memzero(secretKey.data(), secretKey.size());
    return toHex(signature);
}

PublicKey publicKeyOf(const SecretSeed& seed) {
    PublicKey publicKey{};
    SecretKey secretKey{};
    keyPairOf(seed, publicKey, secretKey);
    sodium_memzero(secretKey.data(), secretKey.size());
    return publicKey;
}

bool newSecretSeed(SecretSeed& seed) {
    if (!sodiumReady()) return false;
    randombytes_buf(seed.data(), seed.size());
    return true;
}

} // namespace zellmar
