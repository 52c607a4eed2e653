/*
 * Finds "<name>value</name>" elements in a byte range. extractElement calls goahead twice: once
 * for the opening tag and once for the closing tag. goahead is a forward memcmp scan that moves
 * the caller's cursor. The bytes between the two tags are returned.
 */
#include "update/tags.h"

#include <cstring>

#include "core/report.h"

namespace zellmar {

const char* goahead(const char*& cursor, std::string_view tag, const char* end) {
    if (tag.empty() || cursor > end) return nullptr;
    // The scan stops once fewer than tag.size() bytes remain, so no compare reads past end.
    for (const char* p = cursor; static_cast<size_t>(end - p) >= tag.size(); ++p) {
        if (std::memcmp(p, tag.data(), tag.size()) == 0) {
            cursor = p;
            return p + tag.size();
        }
    }
    return nullptr;
}

std::optional<std::string> extractElement(std::string_view data, std::string_view name,
                                          std::string_view who, Reporter* log) {
    std::string open(1, '<');
    open.append(name).push_back('>');
    std::string close("</");
    close.append(name).push_back('>');
    const char* end = data.data() + data.size();
    const char* cursor = data.data();
    const char* valueStart = goahead(cursor, open, end);
    if (!valueStart) {
        if (log) log->appendLog(std::string(who) + ":goahead" + open + "failed\r\n");
        return std::nullopt;
    }
    // The closing tag is sought only from the value's start, so "<a></a>" yields an empty value.
    cursor = valueStart;
    if (!goahead(cursor, close, end)) {
        if (log) log->appendLog(std::string(who) + ":goahead" + close + "failed\r\n");
        return std::nullopt;
    }
    return std::string(valueStart, cursor);
}

} // namespace zellmar
