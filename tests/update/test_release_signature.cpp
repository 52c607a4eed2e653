/*
 * Tests release signing end to end. releaseMessage builds the text that is signed from a version
 * and a file's SHA-256, verifyRelease checks a hex signature for a file and version under a public
 * key, and withReleaseKey writes a key into a copy of the host program. The separate signing tool
 * is run as a child process through the sign helper to make keys, sign and verify, and its output
 * is cross-checked with verifyRelease. TestReleaseKey objects supply key pairs whose sign method
 * produces the signatures.
 */
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cctype>
#include <gtest/gtest.h>
#include <string>

#include "tests/update/release_key_patch.h"
#include "tests/update/update_test_support.h"
#include "update/release_key.h"
#include "update/release_signature.h"

namespace zellmar::testing {
namespace {

TEST(ReleaseSignature, TheSignedMessageIsVersionAndSha256) {
    // SHA-256 of "abc" from FIPS 180-2.
    EXPECT_EQ(releaseMessage("1.23", bytesOf("abc")),
              "zellmar-release\n1.23\n"
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n");
}

TEST(ReleaseSignature, VerifiesOnlyTheSignedFileAndVersionUnderItsKey) {
    const TestReleaseKey key;
    const TestReleaseKey other;
    const std::string image(5000, 'z');
    const std::string good = key.sign(image, "1.23");
    std::string upper = good;
    // Hex digits in upper case, with spaces before and CR LF after, must still verify.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string flipped = good;
    // '0' and '1' differ only in their lowest bit, so this hex digit changes by exactly one bit.
    flipped[10] = flipped[10] == '0' ? '1' : '0';
    struct Case {
        const char* what;
        std::string image, version, signature;
        PublicKey key;
        SignatureCheck expected;
    };
    // Changes to the file, version, key or signature bits give Invalid, while a signature that
    // cannot be decoded at all, short, non-hex or empty, gives Malformed.
    const Case cases[] = {
        {"as signed", image, "1.23", good, key.publicKey, SignatureCheck::Valid},
        {"upper case, CR LF", image, "1.23", "  " + upper + "\r\n", key.publicKey,
         SignatureCheck::Valid},
        {"another version", image, "1.24", good, key.publicKey, SignatureCheck::Invalid},
        {"one byte more", image + "x", "1.23", good, key.publicKey, SignatureCheck::Invalid},
        {"another key", image, "1.23", good, other.publicKey, SignatureCheck::Invalid},
        {"a bit flipped", image, "1.23", flipped, key.publicKey, SignatureCheck::Invalid},
        {"cut short", image, "1.23", good.substr(0, 120), key.publicKey, SignatureCheck::Malformed},
        {"not hex", image, "1.23", std::string(128, 'x'), key.publicKey, SignatureCheck::Malformed},
        {"empty", image, "1.23", "", key.publicKey, SignatureCheck::Malformed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(verifyRelease(bytesOf(c.image), c.version, c.signature, c.key), c.expected)
            << c.what;
}

// The key the build was configured with (none when unset), and a copy of a
// program can be given another.
TEST(ReleaseKey, TheConfiguredKeyIsBuiltInAndACopyTakesAnother) {
    // ZELLMAR_CONFIGURED_KEY is a build-supplied string; when it is empty, no key is built in.
    const std::string configured = ZELLMAR_CONFIGURED_KEY;
    const std::optional<PublicKey> builtIn = builtInReleaseKey();
    ASSERT_EQ(builtIn.has_value(), !configured.empty());
    if (builtIn) {
        // Both sides go through fromHex so that spelling differences in the configured hex, such
        // as letter case, do not matter.
        EXPECT_EQ(fromHex(configured, kPublicKeyBytes), fromHex(toHex(*builtIn), kPublicKeyBytes));
    }
    const TestReleaseKey key;
    const std::string host = readFile(ZELLMAR_UPDATE_HOST);
    const std::string patched = withReleaseKey(host, key.publicKey);
    // The key is written into an existing slot, so the patched program keeps its size; without
    // such a slot withReleaseKey returns an empty string.
    ASSERT_EQ(patched.size(), host.size());
    EXPECT_NE(patched, host);
    EXPECT_EQ(withReleaseKey("no slot here", key.publicKey), "");
}

struct ToolRun {
    int status = -1;
    std::string out, err;
};

// Runs the signing tool with the given arguments, optionally sending its standard output to a
// file, in which case out stays empty. A tool that does not finish within 30 seconds or that
// crashes gives status -1.
ToolRun sign(const QStringList& arguments, const QString& stdoutFile = {}) {
    QProcess p;
    if (!stdoutFile.isEmpty()) p.setStandardOutputFile(stdoutFile);
    p.start(ZELLMAR_SIGN, arguments);
    ToolRun result;
    if (!p.waitForFinished(30000)) return result;
    result.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    result.out = p.readAllStandardOutput().toStdString();
    result.err = p.readAllStandardError().toStdString();
    return result;
}

using SigningTool = UpdateTest;

TEST_F(SigningTool, MakesAKeySignsAndVerifies) {
    const std::string dir = scratch();
    const QString secret = QString::fromStdString(dir + "/release.key");
    const std::string exe = dir + "/zellmar";
    writeFile(exe, std::string(3000, 'e'));
    const QString file = QString::fromStdString(exe);

    const ToolRun made = sign({"keygen", secret});
    ASSERT_EQ(made.status, 0) << made.err;
    // keygen prints only the public key, 65 bytes, and the public command prints the same bytes
    // again from the secret file.
    ASSERT_EQ(made.out.size(), 65u);
    EXPECT_EQ(sign({"public", secret}).out, made.out);
    const std::optional<std::string> publicBytes = fromHex(made.out, kPublicKeyBytes);
    ASSERT_TRUE(publicBytes);
    PublicKey key{};
    // fromHex returned exactly kPublicKeyBytes bytes, which fill the fixed-size key.
    std::copy(publicBytes->begin(), publicBytes->end(), key.begin());

    const ToolRun signature = sign({"sign", secret, "1.23", file});
    ASSERT_EQ(signature.status, 0) << signature.err;
    EXPECT_EQ(verifyRelease(bytesOf(readFile(exe)), "1.23", signature.out, key),
              SignatureCheck::Valid);
    writeFile(dir + "/zellmar.sig", signature.out);
    const QString sig = QString::fromStdString(dir + "/zellmar.sig");
    const QString publicKey = QString::fromStdString(made.out).trimmed();
    // verify exits 0 for the signed version and 1 when the signature does not match.
    EXPECT_EQ(sign({"verify", publicKey, "1.23", file, sig}).status, 0);
    EXPECT_EQ(sign({"verify", publicKey, "1.24", file, sig}).status, 1);

    // Refused with an error: an existing key file is never overwritten, and
    // only what the update can install is signed.
    writeFile(dir + "/big", std::string(1048577, 'b'));
    writeFile(dir + "/small", std::string(1023, 's'));
    // Files of 1023 and 1048577 bytes are refused while the 3000-byte file was signed, so accepted
    // sizes lie between; a directory, a version with a space, a non-key secret file and a verify
    // with no operands are refused too.
    const QStringList refused[] = {
        {"keygen", secret},
        {"sign", secret, "1.23", QString::fromStdString(dir + "/big")},
        {"sign", secret, "1.23", QString::fromStdString(dir + "/small")},
        {"sign", secret, "1.23", QString::fromStdString(dir)},
        {"sign", secret, "1.2 3", file},
        {"sign", file, "1.23", file},
        {"verify"},
    };
    for (const QStringList& arguments : refused) {
        const ToolRun run = sign(arguments);
        // Every refusal exits 2, starts its message with "error: " and prints nothing on standard
        // output.
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// A key whose public half could not be printed is removed, so that keygen
// can simply be run again.
TEST_F(SigningTool, AFailedKeygenLeavesNoKey) {
    const std::string secret = scratch() + "/release.key";
    const QString path = QString::fromStdString(secret);
    // /dev/full makes the write of the public key fail with no space left, after the key file has
    // been created.
    const ToolRun full = sign({"keygen", path}, "/dev/full");
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "error: cannot write the public key: No space left on device (" + secret +
                            " removed)\n");
    EXPECT_FALSE(QFile::exists(path));
    // The removal is what lets a second keygen on the same path succeed instead of being refused
    // as an existing key.
    const ToolRun again = sign({"keygen", path});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace
} // namespace zellmar::testing
