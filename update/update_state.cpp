#include "update/update_state.h"

#include <atomic>
#include <mutex>

namespace zellmar {

namespace {

struct State {
    std::mutex mutex;
    UpdateRecord record;
    std::string startDate;
    std::string identity;
    std::string executablePath;
    std::string serverAddress;
    std::string unwritableDirectory;
};

// Never destroyed: the update thread may still read it while the process ends.
State& state() {
    static State* s = new State;
    return *s;
}

std::atomic<int> forceFlag{0};

std::string locked(std::string State::*field) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.*field;
}

void lockedSet(std::string State::*field, std::string value) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.*field = std::move(value);
}

} // namespace

UpdateRecord defaultUpdateRecord() {
    return {"0.00", 1, "1.20", "HELLO!", std::string(kNoBuild), "20080101"};
}

std::string fitText(std::string_view text, size_t capacity) {
    if (text.size() <= capacity) return std::string(text);
    size_t end = capacity;
    // Back off continuation bytes so the cut lands on a character boundary.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

UpdateRecord updateRecord() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.record;
}

void setUpdateRecord(const UpdateRecord& record) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.record = record;
}

std::string today() {
    return locked(&State::startDate);
}
void setToday(std::string date) {
    lockedSet(&State::startDate, std::move(date));
}
std::string buildIdentity() {
    return locked(&State::identity);
}
void setBuildIdentity(std::string identity) {
    lockedSet(&State::identity, std::move(identity));
}
std::string ownPath() {
    return locked(&State::executablePath);
}
void setOwnPath(std::string path) {
    lockedSet(&State::executablePath, std::move(path));
}
std::string updateServer() {
    return locked(&State::serverAddress);
}
void setUpdateServer(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    lockedSet(&State::serverAddress, std::move(address));
}

void requestUpdateCheck() {
    forceFlag = 1;
}
bool takeUpdateRequest() {
    return forceFlag.exchange(0) == 1;
}

std::string unwritableInstallDirectory() {
    return locked(&State::unwritableDirectory);
}
void setUnwritableInstallDirectory(std::string directory) {
    lockedSet(&State::unwritableDirectory, std::move(directory));
}

void resetUpdateState() {
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.record = UpdateRecord{};
        s.unwritableDirectory.clear();
        s.startDate.clear();
        s.identity.clear();
        s.executablePath.clear();
        s.serverAddress.clear();
    }
    forceFlag = 0;
}

} // namespace zellmar
