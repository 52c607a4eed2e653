// The release signature the update downloads beside the new program.
#include <vector>

#include "fuzz/fuzz_support.h"
#include "update/release_signature.h"

using namespace zellmar;
using namespace zellmar::fuzz;

namespace {

constexpr std::string_view kVersion = "1.23";
// The smallest program an update may bring.
const std::vector<unsigned char> kImage(1024, 'z');
// The release key of the seeds: a fixed seed, so that the seed corpus can
// hold the one valid signature.
constexpr SecretSeed kSeed = {7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5, 9, 0, 4, 5, 2,
                              3, 5, 3, 6, 0, 2, 8, 7, 4, 7, 1, 3, 5, 2, 6, 6};

PublicKey key;
std::string valid;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    key = publicKeyOf(kSeed);
    valid = signRelease(kImage, kVersion, kSeed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string signature = text(data, size);
    const std::optional<std::string> bytes = fromHex(signature, kSignatureBytes);
    const SignatureCheck check = verifyRelease(kImage, kVersion, signature, key);
    require((check == SignatureCheck::Malformed) == !bytes,
            "a signature text is malformed exactly when it is not 128 hexadecimal digits");
    require((check == SignatureCheck::Valid) == (bytes && bytes == fromHex(valid, kSignatureBytes)),
            "only the release's own signature is valid");
    if (bytes) {
        const std::string digits = toHex(std::span(
            reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()));
        require(fromHex(digits, kSignatureBytes) == bytes, "a signature reads back from its text");
    }
    return 0;
}
