/*
 * Parses a downloaded update manifest into the stored update record. takeManifest decodes the text
 * and lets isManifest check its overall shape. Only then does it extract each element, cut it to
 * its stored capacity, stamp the check date, save through storeRecord and log the bounty and
 * message. Rejection happens before any field is touched, so a malformed text leaves the record as
 * it was.
 */
#include "update/manifest.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/report.h"
#include "update/settings_store.h"
#include "update/tags.h"
#include "update/text_encoding.h"
#include "update/update_state.h"

namespace zellmar {

namespace {

constexpr std::string_view kMarker = "<KOTA_UPDATA>";
// isManifest checks these four elements for duplication, closing and nesting, and takeManifest
// extracts the same four.
constexpr std::array<std::string_view, 4> kElements = {"ver", "c_fund", "md5_crc_size", "message"};

size_t occurrences(std::string_view text, std::string_view tag) {
    size_t count = 0;
    // Resuming at at + 1 also counts matches that overlap.
    for (size_t at = text.find(tag); at != std::string_view::npos; at = text.find(tag, at + 1))
        ++count;
    return count;
}

// Whether `text` has the shape of a manifest; when not, logs why.
bool isManifest(std::string_view text, Reporter& log) {
    const size_t markers = occurrences(text, kMarker);
    if (markers > 1) log.appendLog("_5_UPDATA:<KOTA_UPDATA>重复出现\r\n");
    // Zero markers fail without a log line of their own; the caller's format error is still
    // logged.
    if (markers != 1) return false;
    struct Span {
        size_t begin, end;
        std::string_view name;
    };
    std::vector<Span> spans;
    for (std::string_view name : kElements) {
        std::string open(1, '<');
        open.append(name).push_back('>');
        std::string close("</");
        close.append(name).push_back('>');
        if (occurrences(text, open) > 1 || occurrences(text, close) > 1) {
            log.appendLog("_5_UPDATA:" + open + "重复出现\r\n");
            return false;
        }
        const size_t begin = text.find(open);
        if (begin == std::string_view::npos) continue; // missing: reported when taken
        // The search for the close tag starts after the open tag, so a close tag placed before the
        // open one is not taken as the end.
        const size_t end = text.find(close, begin + open.size());
        if (end == std::string_view::npos) {
            log.appendLog("_5_UPDATA:goahead" + close + "failed\r\n");
            return false;
        }
        // The stored end lies past the closing tag, so each span covers the whole element for the
        // nesting check.
        spans.push_back({begin, end + close.size(), name});
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.begin < b.begin; });
    // After sorting by start, an element that starts before the previous one ends lies inside or
    // across it. Example: <message> at 10..40 and <ver> at 20..30 fail.
    for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].begin < spans[i - 1].end) {
            log.appendLog("_5_UPDATA:<" + std::string(spans[i].name) + ">在<" +
                          std::string(spans[i - 1].name) + ">之内\r\n");
            return false;
        }
    }
    return true;
}

} // namespace

bool takeManifest(UpdateState& update, std::string_view manifest) {
    const std::string text = decodeUtf8OrGbk(manifest);
    if (!isManifest(text, update.log())) {
        update.log().appendLog(
            "内部错误，下载到的更新数据格式错误,请使用内部命令'net updata'重新读取\r\n");
        return false;
    }
    // Fills a copy of the current record and sets it back once, so any field whose element is
    // absent keeps its value.
    UpdateRecord record = update.updateRecord();
    if (auto v = extractElement(text, "ver", "_5_UPDATA", &update.log()))
        record.latestVersion = fitStoredText(*v, kVersionCapacity);
    if (auto v = extractElement(text, "c_fund", "_5_UPDATA", &update.log()))
        record.bounty = fitStoredText(*v, kBountyCapacity);
    if (auto v = extractElement(text, "md5_crc_size", "_5_UPDATA", &update.log()))
        record.latestBuild = fitStoredText(*v, kBuildCapacity);
    if (auto v = extractElement(text, "message", "_5_UPDATA", &update.log()))
        record.message = fitStoredText(*v, kMessageCapacity);
    // today() holds the date that prepareUpdateRecord set from localDate.
    record.lastCheckDate = update.today();
    update.setUpdateRecord(record);
    storeRecord(update);
    update.log().appendLog(
        format("挑战赏金:%s￥\r\n提示消息:%s\r\n", record.bounty.c_str(), record.message.c_str()));
    return true;
}

} // namespace zellmar
