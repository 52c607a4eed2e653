#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "core/report.h"

// The update record and what the update knows while the program runs.
namespace zellmar {

// Compared as text with the version a manifest announces.
constexpr std::string_view kProgramVersion = "1.22";
// The build a manifest announces when the server offers none.
constexpr std::string_view kNoBuild = "null";

// Byte capacities of the persisted texts. With their tags the stored record
// then always fits the 1,024 bytes that loading accepts, whatever a server
// sends.
constexpr size_t kBountyCapacity = 32;
constexpr size_t kVersionCapacity = 32;
constexpr size_t kMessageCapacity = 600;
constexpr size_t kBuildCapacity = 64;
constexpr size_t kDateCapacity = 16;
constexpr size_t kStoredRecordLimit = 1024;

// The update record kept between runs; the comments give each field's tag.
struct UpdateRecord {
    std::string bounty;        // r_c_fund
    int32_t runCounter = 0;    // r_timess
    std::string latestVersion; // r_ver
    std::string message;       // r_message
    std::string latestBuild;   // r_md5_crc_size
    std::string lastCheckDate; // r_lastupdate
};

// First-run values: bounty "0.00", counter 1, version "1.20", message
// "HELLO!", build "null", date "20080101".
UpdateRecord defaultUpdateRecord();

// Cuts a text to at most `capacity` bytes without splitting a UTF-8 character.
std::string fitText(std::string_view text, size_t capacity);

// What the update knows while the program runs: the record in memory, the
// facts of this run and the Update command's request. One lives as long as
// the process that starts the update thread; the window (through its update
// bridge) and the thread share it, so every access is under a lock.
class UpdateState {
  public:
    // The record in memory. The update thread writes it and painting reads
    // it, so reading takes a copy.
    UpdateRecord updateRecord() const;
    void setUpdateRecord(const UpdateRecord& record);

    // Facts of this run, set during start-up before the update thread exists.
    std::string today() const; // local date "%d%02d%02d" of the start-up
    void setToday(std::string date);
    std::string buildIdentity() const; // of the running executable
    void setBuildIdentity(std::string identity);
    std::string ownPath() const; // full path of the running executable
    void setOwnPath(std::string path);
    std::string updateServer() const; // base address, no trailing '/'
    void setUpdateServer(std::string address);

    // Set when a new build is out but the executable's directory is not
    // writable (an installed copy): the hint label then sends the user to the
    // product page instead of showing the bounty. Empty otherwise.
    std::string unwritableInstallDirectory() const;
    void setUnwritableInstallDirectory(std::string directory);

    // The Update command's request for a check now; the update thread
    // consumes it when it starts the fetch.
    void requestUpdateCheck();
    bool takeUpdateRequest();

    // Everything back to zero: empty record, no facts, no request.
    void reset();

    // Where the update's log lines and boxes go: the reporter of the window
    // it serves, handed over at start-up before the update thread exists.
    // Until then they are dropped.
    Reporter& log() const { return *log_.load(); }
    void setLog(Reporter* report) { log_ = report ? report : &silent_; }

  private:
    std::string locked(std::string UpdateState::*field) const;
    void lockedSet(std::string UpdateState::*field, std::string value);

    mutable std::mutex mutex_;
    UpdateRecord record_;
    std::string startDate_;
    std::string identity_;
    std::string executablePath_;
    std::string serverAddress_;
    std::string unwritableDirectory_;
    std::atomic<bool> checkRequested_{false};
    SilentReporter silent_;
    std::atomic<Reporter*> log_{&silent_};
};

} // namespace zellmar
