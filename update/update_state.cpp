/*
 * Holds the first-run record, the UTF-8-aware cutting helper and UpdateState's accessors. Each
 * accessor takes mutex_ around one field or the whole record and hands back a copy. The check
 * request lives in an atomic flag outside the lock.
 */
#include "update/update_state.h"

namespace zellmar {

UpdateRecord defaultUpdateRecord() {
    return {"0.00", 1, "1.20", "HELLO!", std::string(kNoBuild), "20080101"};
}

std::string fitText(std::string_view text, size_t capacity) {
    if (text.size() <= capacity) return std::string(text);
    // Indexing text[end] is in range because shorter texts returned above. Example: "aé" (61 C3
    // A9) with capacity 2 looks at text[2] = A9, a continuation byte, backs off to 1 and returns
    // "a".
    size_t end = capacity;
    // Back off continuation bytes so the cut lands on a character boundary.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

// Reads any string field through a member pointer, so every getter shares this one locked copy.
std::string UpdateState::locked(std::string UpdateState::*field) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return this->*field;
}

void UpdateState::lockedSet(std::string UpdateState::*field, std::string value) {
    std::lock_guard<std::mutex> lock(mutex_);
    this->*field = std::move(value);
}

UpdateRecord UpdateState::updateRecord() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return record_;
}

void UpdateState::setUpdateRecord(const UpdateRecord& record) {
    std::lock_guard<std::mutex> lock(mutex_);
    record_ = record;
}

std::string UpdateState::today() const {
    return locked(&UpdateState::startDate_);
}
void UpdateState::setToday(std::string date) {
    lockedSet(&UpdateState::startDate_, std::move(date));
}
std::string UpdateState::buildIdentity() const {
    return locked(&UpdateState::identity_);
}
void UpdateState::setBuildIdentity(std::string identity) {
    lockedSet(&UpdateState::identity_, std::move(identity));
}
std::string UpdateState::ownPath() const {
    return locked(&UpdateState::executablePath_);
}
void UpdateState::setOwnPath(std::string path) {
    lockedSet(&UpdateState::executablePath_, std::move(path));
}
std::string UpdateState::updateServer() const {
    return locked(&UpdateState::serverAddress_);
}
void UpdateState::setUpdateServer(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    lockedSet(&UpdateState::serverAddress_, std::move(address));
}

void UpdateState::requestUpdateCheck() {
    checkRequested_ = true;
}
bool UpdateState::takeUpdateRequest() {
    // exchange reads and clears in one atomic step. Several requests made before the thread looks
    // are therefore taken once, and none is lost between the read and the clear.
    return checkRequested_.exchange(false);
}

std::string UpdateState::unwritableInstallDirectory() const {
    return locked(&UpdateState::unwritableDirectory_);
}
void UpdateState::setUnwritableInstallDirectory(std::string directory) {
    lockedSet(&UpdateState::unwritableDirectory_, std::move(directory));
}

void UpdateState::reset() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        record_ = UpdateRecord{};
        unwritableDirectory_.clear();
        startDate_.clear();
        identity_.clear();
        executablePath_.clear();
        serverAddress_.clear();
    }
    // The flag is atomic and needs no lock; log_ keeps whatever reporter was set.
    checkRequested_ = false;
}

} // namespace zellmar
