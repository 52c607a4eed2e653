/*
 * Decides whether bytes are UTF-8 and, when they are not, converts them from GBK through iconv.
 * decodeUtf8OrGbk joins the two and passes valid UTF-8 through untouched.
 */
#include "update/text_encoding.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace zellmar {

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
}

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length;
        uint32_t code;
        // ASCII bytes stand alone. Any other lead byte fixes the sequence length from its high
        // bits and keeps its low bits as the start of the code.
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Example: C0 80 decodes to 0, which is below kSmallest[2] = 0x80, so this overlong
        // two-byte form is refused.
        if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

std::string gbkToUtf8(std::string_view text) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    // If iconv cannot open a GBK-to-UTF-8 converter, the text comes back unchanged.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
    std::string out;
    char buffer[1024];
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        // A result other than -1 means the rest of the input converted. E2BIG only means the
        // 1,024-byte buffer filled; its contents are already appended, so the loop goes round
        // again.
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // An invalid or cut-off sequence: mark it and go on with the next byte.
        out += kReplacement;
        ++in;
        --inLeft;
        // Resets the converter's state before resuming at the byte after the bad one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

std::string decodeUtf8OrGbk(std::string_view text) {
    return isValidUtf8(text) ? std::string(text) : gbkToUtf8(text);
}

} // namespace zellmar
