#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "update/handover.h"
#include "update/update_state.h"

// The persisted update record in the user's settings (QSettings, native
// format: $XDG_CONFIG_HOME/zellmar/zellmar.conf), group "kv58kota", value
// "kotatem" holding the record text byte for byte.
namespace zellmar {

constexpr const char* kSettingsOrganisation = "zellmar";
constexpr const char* kSettingsApplication = "zellmar";
constexpr const char* kRecordKey = "kv58kota/kotatem";
constexpr const char* kRecordGroup = "kv58kota";
constexpr const char* kServerKey = "updateServer";
// Loopback, so that nothing leaves the machine unless the user names a server.
constexpr const char* kDefaultUpdateServer = "http://127.0.0.1:8642";
constexpr const char* kServerEnvironment = "ZELLMAR_UPDATE_SERVER";

// The stored record's texts hold '&', '<' and '>' as "&amp;", "&lt;" and
// "&gt;", so that no value can be read back as a tag. Records stored before
// had them raw; reading turns only these three entities back, so those
// records read as they always did.
std::string escapeStoredText(std::string_view text);
std::string unescapeStoredText(std::string_view text);
// The longest start of `text`, cut on a UTF-8 character boundary, whose
// stored form takes at most `capacity` bytes.
std::string fitStoredText(std::string_view text, size_t capacity);

// "<r_c_fund>…</r_c_fund><r_timess>…</r_timess>…<r_lastupdate>…</r_lastupdate>",
// each text stored within its capacity.
std::string formatStoredRecord(const UpdateRecord& record);
// Takes every element found into `record`; each missing one leaves its field
// as it was and logs its line to `log`, when one is given.
void parseStoredRecord(std::string_view text, UpdateRecord& record, Reporter* log = nullptr);

// Creates the record's group; logs the first run, and the failure when the
// settings cannot be written.
bool createRecordGroup(Reporter& log);
// On the first run (no record stored yet): the defaults, saved.
void storeDefaultRecord(UpdateState& update);
// Loads the stored record (at most 1,024 bytes) into `update`'s record; false,
// with a log line, when there is none or it cannot be read.
bool loadStoredRecord(UpdateState& update);
// Stores `update`'s record; false, with a log line, on failure.
bool storeRecord(const UpdateState& update);

// The note of a hand-over under way (group "handover"); storing replaces
// any earlier one.
bool storePendingHandover(const PendingHandover& note);
std::optional<PendingHandover> pendingHandover();
void clearPendingHandover();

// Local date as "%d%02d%02d", e.g. "20240131".
std::string localDate();

// The update server's base address: $ZELLMAR_UPDATE_SERVER, else the setting
// "updateServer", else the loopback default.
std::string configuredUpdateServer();

// Start-up: ensure, load, count this run and store the record; note today's
// date and the update server.
void prepareUpdateRecord(UpdateState& update);

} // namespace zellmar
