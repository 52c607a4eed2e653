#pragma once

#include <string>
#include <string_view>

// Servers write the manifest in UTF-8 or, like the program's first home, in
// GBK; the rest of the program speaks UTF-8.
namespace zellmar {

bool isValidUtf8(std::string_view text);

// GBK to UTF-8 through iconv; a byte that is not GBK becomes U+FFFD.
std::string gbkToUtf8(std::string_view text);

// The text itself when it is valid UTF-8, else read as GBK.
std::string decodeUtf8OrGbk(std::string_view text);

} // namespace zellmar
