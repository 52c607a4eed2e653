#pragma once

#include <string_view>

#include "update/update_state.h"

// The update manifest: a text marked "<KOTA_UPDATA>" carrying the elements
// <ver>, <c_fund>, <md5_crc_size> and <message>, in any order.
namespace zellmar {

// Takes a fetched manifest (UTF-8 or GBK) into `update`'s record, sets the
// last check date to today, saves the record and logs the bounty and the
// message; an element that is missing logs its line and keeps its field.
// A text that is not a manifest (no marker, the marker or an element twice,
// an element not closed or inside another) logs the format error, changes
// nothing and gives false.
bool takeManifest(UpdateState& update, std::string_view manifest);

} // namespace zellmar
