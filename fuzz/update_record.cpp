// The update record as stored in the settings file, read at start-up: a
// file the user or an older version may have written anything into.
#include "fuzz/update_support.h"
#include "update/settings_store.h"

using namespace zellmar;
using namespace zellmar::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view stored(reinterpret_cast<const char*>(data), size);
    UpdateRecord record = defaultUpdateRecord();
    parseStoredRecord(stored, record);
    require(withinCapacities(record), "a loaded text is cut to its capacity");

    // Stored again and reloaded, the record stays as it is from then on.
    const std::string once = formatStoredRecord(record);
    require(once.size() <= kStoredRecordLimit,
            "the stored record stays within the size that loading accepts");
    UpdateRecord reloaded = defaultUpdateRecord();
    parseStoredRecord(once, reloaded);
    const std::string twice = formatStoredRecord(reloaded);
    require(twice == once, "a stored record reloads to the same record");

    // Escaping keeps every text: no value can be read back as a tag.
    const std::string plain(stored);
    require(unescapeStoredText(escapeStoredText(plain)) == plain,
            "the stored form of a text reads back to the text");
    require(escapeStoredText(plain).find_first_of("<>") == std::string::npos,
            "the stored form of a text holds no tag character");
    return 0;
}
