/*
 * Implements the shared update-test helpers. A fake window guards every member with one mutex, so
 * the update thread and the test can both use it. A fixture base points update logging at a
 * recording reporter and clears the stored settings. A release key pair is generated from a fresh
 * seed. The file helpers and settings helpers reach the same QSettings store the update code uses,
 * which lives under the XDG_CONFIG_HOME set by the test main.
 */
#include "tests/update/update_test_support.h"

#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QString>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

#include "update/settings_store.h"
#include "update/update_state.h"

namespace zellmar::testing {

namespace {

// Returned as a prvalue, which guaranteed elision requires because QSettings cannot be copied.
// Each caller gets its own object on the same store.
QSettings settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kSettingsOrganisation,
                     kSettingsApplication);
}

} // namespace

void FakeUpdateWindow::setHintLink(std::string_view text, std::string_view link) {
    std::lock_guard<std::mutex> lock(mutex_);
    hintText_ = text;
    hintLink_ = link;
}
void FakeUpdateWindow::postExitCommand() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++exitPosts_;
}
void FakeUpdateWindow::openUrl(const std::string& url) {
    std::lock_guard<std::mutex> lock(mutex_);
    opened_.push_back(url);
}
std::string FakeUpdateWindow::hintText() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hintText_;
}
std::string FakeUpdateWindow::hintLink() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hintLink_;
}
int FakeUpdateWindow::exitPosts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return exitPosts_;
}
std::vector<std::string> FakeUpdateWindow::openedUrls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return opened_;
}

UpdateTest::UpdateTest() {
    update.setLog(&scope_.reporter);
    // Clearing and syncing writes an empty store to disk, so no record left by an earlier test in
    // this process is read.
    QSettings s = settings();
    s.clear();
    s.sync();
}

// Each call makes a new uniquely named directory. The QTemporaryDir owned in dirs_ deletes it when
// the fixture is destroyed.
std::string UpdateTest::scratch() {
    dirs_.push_back(std::make_unique<QTemporaryDir>(
        QString::fromLocal8Bit(std::getenv("ZELLMAR_TEST_ROOT")) + "/scratch-XXXXXX"));
    return dirs_.back()->path().toStdString();
}

TestReleaseKey::TestReleaseKey() {
    // A failure is recorded, but construction continues and derives the public key regardless.
    if (!newSecretSeed(seed)) ADD_FAILURE() << "libsodium cannot start";
    publicKey = publicKeyOf(seed);
}

std::string TestReleaseKey::sign(const std::string& image, const std::string& version) const {
    // A newline is appended after the signature, as the served signature file carries it.
    return signRelease(bytesOf(image), version, seed) + "\n";
}

// A view into s without a copy. It is valid only while s lives and is not modified.
std::span<const unsigned char> bytesOf(const std::string& s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

// A missing or unreadable file yields an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool fileExists(const std::string& path) {
    struct stat info {};
    // lstat, so a dangling symlink still counts as existing.
    return ::lstat(path.c_str(), &info) == 0;
}

std::string storedRecordBytes() {
    const QByteArray bytes = settings().value(kRecordKey).toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void storeRecordBytes(const std::string& bytes) {
    QSettings s = settings();
    s.setValue(kRecordKey, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    s.sync();
}

std::string settingsFilePath() {
    // Depends on XDG_CONFIG_HOME being set, which the test main does at start-up.
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/zellmar/zellmar.conf";
}

void removeTestRoot() {
    QDir(QString::fromLocal8Bit(std::getenv("ZELLMAR_TEST_ROOT"))).removeRecursively();
}

bool waitForFile(const std::string& path) {
    using namespace std::chrono;
    // Polls every 20 ms for up to 30 seconds.
    const auto limit = steady_clock::now() + seconds(30);
    while (!fileExists(path)) {
        if (steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(milliseconds(20));
    }
    return true;
}

} // namespace zellmar::testing
