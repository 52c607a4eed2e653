#pragma once

#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "update/text_encoding.h"
#include "update/update_state.h"

namespace zellmar::fuzz {

inline bool sameRecord(const UpdateRecord& a, const UpdateRecord& b) {
    return a.bounty == b.bounty && a.runCounter == b.runCounter &&
           a.latestVersion == b.latestVersion && a.message == b.message &&
           a.latestBuild == b.latestBuild && a.lastCheckDate == b.lastCheckDate;
}

// Every text within the byte capacity it is stored with.
inline bool withinCapacities(const UpdateRecord& r) {
    return r.bounty.size() <= kBountyCapacity && r.latestVersion.size() <= kVersionCapacity &&
           r.message.size() <= kMessageCapacity && r.latestBuild.size() <= kBuildCapacity &&
           r.lastCheckDate.size() <= kDateCapacity;
}

// The settings file of the targets lives in a directory of their own.
inline void privateSettings() {
    char dir[] = "/tmp/zellmar-fuzz-XXXXXX";
    require(mkdtemp(dir) != nullptr, "a temporary settings directory can be made");
    setenv("XDG_CONFIG_HOME", dir, 1);
}

} // namespace zellmar::fuzz
