// The update manifest, as the daily check fetches it from the server, taken
// into the stored record.
#include "fuzz/update_support.h"
#include "update/manifest.h"
#include "update/settings_store.h"

using namespace zellmar;
using namespace zellmar::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    privateSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UpdateState update;
    update.setToday("20240131");
    update.setUpdateRecord(defaultUpdateRecord());
    const UpdateRecord before = update.updateRecord();

    if (!takeManifest(update, std::string_view(reinterpret_cast<const char*>(data), size))) {
        require(sameRecord(update.updateRecord(), before),
                "a text that is no manifest changes nothing");
        return 0;
    }
    const UpdateRecord record = update.updateRecord();
    require(record.lastCheckDate == "20240131", "a manifest taken notes the day of the check");
    require(withinCapacities(record), "a manifest's texts are cut to their capacities");
    for (const std::string* t :
         {&record.bounty, &record.latestVersion, &record.message, &record.latestBuild})
        require(isValidUtf8(*t), "a manifest's texts are kept as whole UTF-8 characters");

    // What was stored fits the size that loading accepts and loads back as it was.
    require(formatStoredRecord(record).size() <= kStoredRecordLimit,
            "the stored record stays within the size that loading accepts");
    update.setUpdateRecord(defaultUpdateRecord());
    require(loadStoredRecord(update), "the stored record loads");
    require(sameRecord(update.updateRecord(), record),
            "the stored record loads back as it was taken");
    return 0;
}
