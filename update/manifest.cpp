#include "update/manifest.h"

#include <string>

#include "core/report.h"
#include "update/settings_store.h"
#include "update/tags.h"
#include "update/text_encoding.h"
#include "update/update_state.h"

namespace zellmar {

void _5_UPDATA(std::string_view manifest) {
    const std::string text = decodeUtf8OrGbk(manifest);
    if (text.find("<KOTA_UPDATA>") == std::string::npos) {
        AppendLog("内部错误，下载到的更新数据格式错误,请使用内部命令'net updata'重新读取\r\n");
        return;
    }
    UpdateRecord record = updateRecord();
    if (auto v = extractElement(text, "ver", "_5_UPDATA"))
        record.latestVersion = fitText(*v, kVersionCapacity);
    if (auto v = extractElement(text, "c_fund", "_5_UPDATA"))
        record.bounty = fitText(*v, kBountyCapacity);
    if (auto v = extractElement(text, "md5_crc_size", "_5_UPDATA"))
        record.latestBuild = fitText(*v, kBuildCapacity);
    if (auto v = extractElement(text, "message", "_5_UPDATA"))
        record.message = fitText(*v, kMessageCapacity);
    record.lastCheckDate = today();
    setUpdateRecord(record);
    _5_Reg_PUT();
    AppendLog(
        format("挑战赏金:%s￥\r\n提示消息:%s\r\n", record.bounty.c_str(), record.message.c_str()));
}

} // namespace zellmar
