// zellmar-sign: makes the key pair of releases and signs release executables
// for the online update (see update/release_signature.h for what is signed).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <sodium.h>

#include "core/atomic_file.h"
#include "update/build_identity.h"
#include "update/release_signature.h"
#include "update/update_state.h"

namespace {

using namespace zellmar;

// Exit status of verify when the signature is not valid, kept apart from kUsage.
constexpr int kInvalid = 1;
constexpr int kUsage = 2;
// Caps the size of the key and signature files read through readBounded.
constexpr size_t kKeyFileLimit = 4096;

constexpr const char* kHelp =
    "usage: zellmar-sign <command> ...\n"
    "\n"
    "  keygen SECRET                   make a key pair: the secret seed goes to the new\n"
    "                                  file SECRET (mode 0600, never overwritten), the\n"
    "                                  public key (64 hex digits) to stdout, for\n"
    "                                  cmake -DZELLMAR_UPDATE_PUBLIC_KEY=<it>\n"
    "  public SECRET                   print the public key of SECRET\n"
    "  sign SECRET VERSION FILE        print the signature of the executable FILE\n"
    "                                  released as VERSION (serve it as kota.exe.sig)\n"
    "  verify PUBLIC VERSION FILE SIG  check the signature in the file SIG; exit 0 when\n"
    "                                  it is valid, 1 when not\n";

// Thrown for any error the tool reports; main prints its message to stderr.
struct Failure {
    std::string message;
};

// Reads a whole regular file and refuses anything else, such as a directory or FIFO. It fails as
// soon as more than limit bytes have arrived, so it reads at most one 64 KiB chunk past the limit.
std::string readBounded(const std::string& path, size_t limit, const char* what) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Failure{std::string("cannot open ") + what + " " + path + ": " + strerror(errno)};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw Failure{std::string(what) + " " + path + " is not a regular file"};
    }
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // Interrupted reads are retried rather than reported.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // errno is saved first because close may change it.
            const int error = errno;
            ::close(fd);
            throw Failure{std::string("cannot read ") + path + ": " + strerror(error)};
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
        if (bytes.size() > limit) {
            ::close(fd);
            throw Failure{std::string(what) + " " + path + " is larger than " +
                          std::to_string(limit) + " bytes"};
        }
    }
    ::close(fd);
    return bytes;
}

// A view of the string's bytes as unsigned char; it is valid only while s lives and is unchanged.
std::span<const unsigned char> bytesOf(const std::string& s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

SecretSeed readSeed(const std::string& path) {
    // The whole file content goes to fromHex, which must yield exactly kSecretSeedBytes bytes.
    const std::optional<std::string> seed =
        fromHex(readBounded(path, kKeyFileLimit, "secret key"), kSecretSeedBytes);
    if (!seed) throw Failure{"secret key " + path + " is not 64 hexadecimal digits"};
    SecretSeed out{};
    std::memcpy(out.data(), seed->data(), out.size());
    return out;
}

std::string readExecutable(const std::string& path) {
    // Reads at most kMaxExecutableSize bytes and then enforces kMinExecutableSize, so both size
    // bounds apply before signing or verifying.
    std::string image = readBounded(path, kMaxExecutableSize, "executable");
    if (image.size() < kMinExecutableSize)
        throw Failure{"executable " + path + " is smaller than " +
                      std::to_string(kMinExecutableSize) + " bytes"};
    return image;
}

// What the manifest's <ver> element can carry whole and the program keeps.
void checkVersion(const std::string& version) {
    // Accepts 1 to kVersionCapacity bytes, each from '!' to '~' except '<' and '>'. For example,
    // "1.22" passes, while "1.2 beta" fails on its blank.
    bool printable = !version.empty() && version.size() <= kVersionCapacity;
    for (char c : version) printable = printable && c > ' ' && c < 0x7F && c != '<' && c != '>';
    if (!printable)
        throw Failure{"version '" + version.substr(0, 40) + "' must be 1 to " +
                      std::to_string(kVersionCapacity) +
                      " printable ASCII characters without blanks, '<' or '>'"};
}

int keygen(const std::string& path) {
    SecretSeed seed{};
    if (!newSecretSeed(seed)) throw Failure{"libsodium cannot start"};
    // The secret key is made readable by its owner only, and never over a
    // key already there.
    AtomicFile file;
    std::string why;
    if (!file.open(path, why, 0600, false)) throw Failure{"cannot create " + path + ": " + why};
    // The seed goes to the file as hexadecimal text plus a newline, the form readSeed decodes.
    std::string text = toHex(seed) + "\n";
    file.write(text);
    const bool written = file.commit(why);
    // The hex copy of the seed is wiped whether or not the commit worked.
    sodium_memzero(text.data(), text.size());
    if (!written) throw Failure{"cannot write " + path + ": " + why};
    std::printf("%s\n", toHex(publicKeyOf(seed)).c_str());
    sodium_memzero(seed.data(), seed.size());
    // A key whose public half never arrived is of no use, and left behind it
    // would make the next keygen fail: it goes.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // errno is taken before unlink can change it.
        const int error = errno;
        ::unlink(path.c_str());
        throw Failure{std::string("cannot write the public key: ") + strerror(error) + " (" + path +
                      " removed)"};
    }
    return 0;
}

int run(const std::vector<std::string>& args) {
    const std::string command = args.empty() ? "" : args[0];
    // Counts the arguments after the command; an empty list gives zero operands and an empty
    // command.
    const size_t operands = args.size() - (args.empty() ? 0 : 1);
    if (command == "--help" || command == "-h") {
        std::fputs(kHelp, stdout);
        return 0;
    }
    // Each command accepts only its exact operand count; any other count falls through to the
    // bad-command Failure.
    if (command == "keygen" && operands == 1) return keygen(args[1]);
    if (command == "public" && operands == 1) {
        std::printf("%s\n", toHex(publicKeyOf(readSeed(args[1]))).c_str());
        return 0;
    }
    if (command == "sign" && operands == 3) {
        // The seed is read and the version checked before the executable, so a bad key or version
        // is reported without reading the file.
        const SecretSeed seed = readSeed(args[1]);
        checkVersion(args[2]);
        std::printf("%s\n", signRelease(bytesOf(readExecutable(args[3])), args[2], seed).c_str());
        return 0;
    }
    if (command == "verify" && operands == 4) {
        // The public key comes from the command line as hex, not from a file.
        const std::optional<std::string> key = fromHex(args[1], kPublicKeyBytes);
        if (!key) throw Failure{"the public key must be 64 hexadecimal digits"};
        PublicKey publicKey{};
        std::memcpy(publicKey.data(), key->data(), publicKey.size());
        const SignatureCheck check =
            verifyRelease(bytesOf(readExecutable(args[3])), args[2],
                          readBounded(args[4], kKeyFileLimit, "signature"), publicKey);
        // Prints one of three verdicts; only Valid exits 0, and every other result exits kInvalid.
        std::printf("%s\n", check == SignatureCheck::Valid       ? "valid"
                            : check == SignatureCheck::Malformed ? "invalid: not a signature"
                                                                 : "invalid");
        return check == SignatureCheck::Valid ? 0 : kInvalid;
    }
    // Reached for no command, an unknown one or a wrong operand count; the command is cut to 40
    // characters in the message.
    throw Failure{command.empty() ? "no command (zellmar-sign --help lists them)"
                                  : "bad command line for '" + command.substr(0, 40) +
                                        "' (zellmar-sign --help)"};
}

} // namespace

int main(int argc, char** argv) {
    try {
        const int status = run(std::vector<std::string>(argv + 1, argv + argc));
        // Buffered output that fails to reach stdout turns a success into an error, so lost output
        // is reported as a failure.
        if (std::fflush(stdout) != 0)
            throw Failure{std::string("cannot write: ") + strerror(errno)};
        return status;
    } catch (const Failure& failure) {
        std::fprintf(stderr, "error: %s\n", failure.message.c_str());
        // Every Failure, from a bad command line or a failed read or write, exits with kUsage.
        return kUsage;
    }
}
