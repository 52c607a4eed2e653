#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

#include "tests/recording_reporter.h"
#include "update/release_signature.h"
#include "update/update_state.h"
#include "update/update_window.h"

namespace zellmar::testing {

// Records what the update subsystem asks of the window; opens no browser.
class FakeUpdateWindow : public UpdateWindow {
  public:
    void setHintLink(std::string_view text, std::string_view link) override;
    void postExitCommand() override;
    void openUrl(const std::string& url) override;

    std::string hintText() const;
    std::string hintLink() const;
    int exitPosts() const;
    std::vector<std::string> openedUrls() const;

  private:
    mutable std::mutex mutex_;
    std::string hintText_;
    std::string hintLink_;
    int exitPosts_ = 0;
    std::vector<std::string> opened_;
};

// Every update test starts with a recording reporter, an empty update state
// of its own and no stored settings.
class UpdateTest : public ::testing::Test {
  protected:
    UpdateTest();

    std::string log() const { return scope_.reporter.log(); }
    std::vector<std::string> logLines() const { return scope_.reporter.logLines(); }
    std::vector<Box> boxes() const { return scope_.reporter.boxes(); }
    void clearLog() { scope_.reporter.clear(); }
    // A fresh directory, removed after the test.
    std::string scratch();

    UpdateState update;

  private:
    ReporterScope scope_;
    std::vector<std::unique_ptr<QTemporaryDir>> dirs_;
};

// A release key pair of the test's own.
struct TestReleaseKey {
    TestReleaseKey();
    std::string sign(const std::string& image, const std::string& version) const;
    SecretSeed seed{};
    PublicKey publicKey{};
};

std::span<const unsigned char> bytesOf(const std::string& s);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);

// The stored record as QSettings holds it, and a way to put any bytes there.
std::string storedRecordBytes();
void storeRecordBytes(const std::string& bytes);
// Where the settings live: $XDG_CONFIG_HOME/zellmar/zellmar.conf.
std::string settingsFilePath();

// For a process about to end without running destructors.
void removeTestRoot();

// Polls until `path` exists, for a program started detached; false after a
// generous limit.
bool waitForFile(const std::string& path);

} // namespace zellmar::testing
