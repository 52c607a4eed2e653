/*
 * Keeps the update record and the pending hand-over note in the user's native-format QSettings.
 * The record is a single value holding a small tagged text. In it, each text field is escaped for
 * &, < and > and cut so that its escaped form fits its capacity. formatStoredRecord writes that
 * text and parseStoredRecord reads it back. prepareUpdateRecord is the start-up sequence: create a
 * default record if its group is absent, load it, count the run and store it, then set today's
 * date and the update server on the state. The hand-over note sits in its own group;
 * storePendingHandover writes it, pendingHandover reads it and clearPendingHandover removes it.
 */
#include "update/settings_store.h"

#include <QByteArray>
#include <QSettings>
#include <QStringList>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "core/report.h"
#include "update/tags.h"

namespace zellmar {

namespace {

// Each call opens a fresh QSettings with the same format, scope and names, so every function here
// reads and writes the same store.
QSettings openSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kSettingsOrganisation,
                     kSettingsApplication);
}

// The counter's text read as "%d" would: leading blanks, a sign, digits; no
// digits leave the counter as it was.
void parseCounter(const std::string& text, int32_t& counter) {
    char* end = nullptr;
    // Base-10 strtoll. Example: " 42x" gives 42, while "abc" leaves the counter unchanged because
    // end stays at the start.
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) return;
    // Values outside int32 are clamped, so "9999999999" becomes INT32_MAX.
    if (value > INT32_MAX)
        counter = INT32_MAX;
    else if (value < INT32_MIN)
        counter = INT32_MIN;
    else
        counter = static_cast<int32_t>(value);
}

void takeText(std::string_view data, std::string_view name, size_t capacity, std::string& field,
              Reporter* log) {
    if (auto value = extractElement(data, name, "_5_Reg_GET", log))
        field = fitText(unescapeStoredText(*value), capacity);
}

std::string_view entityOf(char c) {
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return {};
    }
}

size_t storedSize(char c) {
    const std::string_view entity = entityOf(c);
    return entity.empty() ? 1 : entity.size();
}

// Cuts before escaping, so the escaped result stays within the capacity.
std::string stored(std::string_view text, size_t capacity) {
    return escapeStoredText(fitStoredText(text, capacity));
}

constexpr std::string_view kEmptyRecord =
    "<r_c_fund></r_c_fund><r_timess></r_timess><r_ver></r_ver><r_message></r_message>"
    "<r_md5_crc_size></r_md5_crc_size><r_lastupdate></r_lastupdate>";
constexpr size_t kCounterDigits = 11; // "-2147483648"
// The tags, every field at full capacity and the longest counter must together fit
// kStoredRecordLimit, because loadStoredRecord refuses any longer value.
static_assert(kEmptyRecord.size() + kBountyCapacity + kCounterDigits + kVersionCapacity +
                      kMessageCapacity + kBuildCapacity + kDateCapacity <=
                  kStoredRecordLimit,
              "a full record must stay loadable");

} // namespace

std::string escapeStoredText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const std::string_view entity = entityOf(c);
        if (entity.empty())
            out += c;
        else
            out += entity;
    }
    return out;
}

std::string unescapeStoredText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const std::string_view rest = text.substr(i);
        char plain = 0;
        // Tries each entity at the current position. "&amp;lt;" becomes "&lt;", not "<", because
        // scanning resumes after the matched entity.
        for (char candidate : {'&', '<', '>'})
            if (rest.starts_with(entityOf(candidate))) plain = candidate;
        if (plain) {
            out += plain;
            // Minus one because the loop's own increment adds the last step.
            i += entityOf(plain).size() - 1;
        } else {
            out += c;
        }
    }
    return out;
}

std::string fitStoredText(std::string_view text, size_t capacity) {
    size_t size = 0;
    size_t end = 0;
    // Counts each character at its escaped size. Example: with capacity 5, "a&b" keeps 'a' (size
    // 1), but '&' would need 5 more, so only "a" is kept.
    while (end < text.size() && size + storedSize(text[end]) <= capacity)
        size += storedSize(text[end++]);
    return fitText(text, end);
}

std::string formatStoredRecord(const UpdateRecord& r) {
    return "<r_c_fund>" + stored(r.bounty, kBountyCapacity) + "</r_c_fund><r_timess>" +
           std::to_string(r.runCounter) + "</r_timess><r_ver>" +
           stored(r.latestVersion, kVersionCapacity) + "</r_ver><r_message>" +
           stored(r.message, kMessageCapacity) + "</r_message><r_md5_crc_size>" +
           stored(r.latestBuild, kBuildCapacity) + "</r_md5_crc_size><r_lastupdate>" +
           stored(r.lastCheckDate, kDateCapacity) + "</r_lastupdate>";
}

void parseStoredRecord(std::string_view text, UpdateRecord& r, Reporter* log) {
    takeText(text, "r_c_fund", kBountyCapacity, r.bounty, log);
    // The counter is a number rather than escaped text, so it is parsed directly instead of
    // through takeText.
    if (auto counter = extractElement(text, "r_timess", "_5_Reg_GET", log))
        parseCounter(*counter, r.runCounter);
    takeText(text, "r_ver", kVersionCapacity, r.latestVersion, log);
    takeText(text, "r_message", kMessageCapacity, r.message, log);
    takeText(text, "r_md5_crc_size", kBuildCapacity, r.latestBuild, log);
    takeText(text, "r_lastupdate", kDateCapacity, r.lastCheckDate, log);
}

bool createRecordGroup(Reporter& log) {
    log.appendLog("make_kv58_key:第一次运行\r\n");
    // A group exists in QSettings once it holds a value; what can fail here is
    // the settings file itself (its directory cannot be made, or it is read-only).
    if (openSettings().isWritable()) return true;
    log.appendLog("make_kv58_key:创建键失败\r\n");
    return false;
}

void storeDefaultRecord(UpdateState& update) {
    // An existing group is left untouched, so stored values survive every start.
    if (openSettings().childGroups().contains(kRecordGroup)) return;
    createRecordGroup(update.log());
    // Writes the defaults into the state first, so storeRecord saves them as the initial record.
    update.setUpdateRecord(defaultUpdateRecord());
    storeRecord(update);
}

bool loadStoredRecord(UpdateState& update) {
    QSettings settings = openSettings();
    if (settings.status() != QSettings::NoError || !settings.childGroups().contains(kRecordGroup)) {
        update.log().appendLog("_5_Reg_GET:打开键失败\r\n");
        return false;
    }
    const QVariant value = settings.value(kRecordKey);
    const QByteArray stored = value.toByteArray();
    // A value longer than the limit is refused outright rather than parsed in part.
    if (!value.isValid() || stored.size() > static_cast<qsizetype>(kStoredRecordLimit)) {
        update.log().appendLog("_5_Reg_GET:读取注册表失败\r\n");
        return false;
    }
    // Parses into a copy of the current record, so an element missing from storage keeps the value
    // already in memory.
    UpdateRecord record = update.updateRecord();
    parseStoredRecord(std::string_view(stored.constData(), static_cast<size_t>(stored.size())),
                      record, &update.log());
    update.setUpdateRecord(record);
    return true;
}

bool storeRecord(const UpdateState& update) {
    const std::string text = formatStoredRecord(update.updateRecord());
    QSettings settings = openSettings();
    if (!settings.isWritable()) {
        update.log().appendLog("_5_Reg_PUT:打开键失败\r\n");
        return false;
    }
    settings.setValue(kRecordKey, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    // sync writes immediately and updates status(), so a failed write shows up in the check below.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        update.log().appendLog("_5_Reg_PUT:写注册表失败\r\n");
        return false;
    }
    return true;
}

namespace {

constexpr const char* kHandoverGroup = "handover";
constexpr const char* kHandoverPathKey = "handover/oldPath";
constexpr const char* kHandoverBuildKey = "handover/oldBuild";
constexpr const char* kHandoverPidKey = "handover/oldPid";
constexpr const char* kHandoverTimeKey = "handover/startedAt";

QByteArray bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string text(const QVariant& value) {
    const QByteArray b = value.toByteArray();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

} // namespace

bool storePendingHandover(const PendingHandover& note) {
    QSettings settings = openSettings();
    // Path and build are stored as raw bytes, so no text conversion alters them.
    settings.setValue(kHandoverPathKey, bytes(note.oldPath));
    settings.setValue(kHandoverBuildKey, bytes(note.oldBuild));
    settings.setValue(kHandoverPidKey, static_cast<qlonglong>(note.oldPid));
    settings.setValue(kHandoverTimeKey, static_cast<qlonglong>(note.startedAt));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

std::optional<PendingHandover> pendingHandover() {
    QSettings settings = openSettings();
    // Only the path key decides whether a note exists; the other keys read as empty or zero when
    // absent.
    if (!settings.contains(kHandoverPathKey)) return std::nullopt;
    PendingHandover note;
    note.oldPath = text(settings.value(kHandoverPathKey));
    note.oldBuild = text(settings.value(kHandoverBuildKey));
    note.oldPid = settings.value(kHandoverPidKey).toLongLong();
    note.startedAt = settings.value(kHandoverTimeKey).toLongLong();
    return note;
}

void clearPendingHandover() {
    QSettings settings = openSettings();
    // Removing the group deletes all four keys together.
    settings.remove(kHandoverGroup);
    settings.sync();
}

std::string localDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The year, then the month and day each padded to two digits, with no separators.
    return format("%d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string configuredUpdateServer() {
    // Precedence: a non-empty environment variable, then a non-empty stored value, then the
    // built-in default.
    if (const char* env = std::getenv(kServerEnvironment); env && *env) return env;
    const QString stored = openSettings().value(kServerKey).toString();
    if (!stored.isEmpty()) return stored.toStdString();
    return kDefaultUpdateServer;
}

void prepareUpdateRecord(UpdateState& update) {
    storeDefaultRecord(update);
    loadStoredRecord(update);
    UpdateRecord record = update.updateRecord();
    // The counter stops at INT32_MAX instead of overflowing.
    if (record.runCounter < INT32_MAX) ++record.runCounter;
    update.setUpdateRecord(record);
    storeRecord(update);
    // Sets today here so that takeManifest can later stamp the check date with it.
    update.setToday(localDate());
    update.setUpdateServer(configuredUpdateServer());
}

} // namespace zellmar
