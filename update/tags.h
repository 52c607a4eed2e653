#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/report.h"

// The tag search shared by the stored record and the update manifest: both
// are texts of "<name>value</name>" elements.
namespace zellmar {

// Scans forward from `cursor` for the first whole occurrence of `tag` before
// `end`. On a match the cursor moves to the match's first byte and the result
// points just past the tag; otherwise the result is null and the cursor stays.
const char* goahead(const char*& cursor, std::string_view tag, const char* end);

// The value between `<name>` and the next `</name>` after it, both searched
// from the beginning of `data`, so the order of elements does not matter and
// the first occurrence counts. A missing tag logs "<who>:goahead<tag>failed"
// to `log`, when one is given.
std::optional<std::string> extractElement(std::string_view data, std::string_view name,
                                          std::string_view who, Reporter* log = nullptr);

} // namespace zellmar
