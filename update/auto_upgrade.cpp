/*
 * Replaces the running program with the build the update manifest announced. AutoUpgrade checks
 * that the executable's directory is writable and downloads to a partial file beside the alternate
 * name that newExecutablePath picks. installDownload keeps that file only when its build identity
 * matches the announced one and its release signature verifies; it then makes the file executable
 * and renames it. startNewInstance records the hand-over and starts the new file detached, and
 * AutoUpgrade then posts Exit.
 */
#include "update/auto_upgrade.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/report.h"
#include "update/addresses.h"
#include "update/build_identity.h"
#include "update/handover.h"
#include "update/http.h"
#include "update/settings_store.h"
#include "update/update_thread.h"

namespace zellmar {

namespace {

// The length of an extension including its dot, as in ".exe".
constexpr size_t kExtensionLength = 4;

// The signature served beside the executable: 128 hex digits, a line end.
constexpr size_t kSignatureBuffer = 1024;

std::span<const unsigned char> bytesOf(const std::vector<unsigned char>& image) {
    return {image.data(), image.size()};
}

bool signatureVerifies(const std::vector<unsigned char>& image, const std::string& version,
                       const PublicKey& key, const std::string& server, Reporter& log) {
    // Only the first `length` bytes that Download2mem filled are handed to verifyRelease.
    char signature[kSignatureBuffer];
    size_t length = 0;
    if (!Download2mem(onServer(server, kSignaturePath), signature, sizeof signature, length)) {
        log.appendLog("AutoUpgrade:无法下载新版本的签名,已删除下载的文件..\r\n");
        return false;
    }
    // Invalid, and any result the switch does not list, reaches the invalid-signature line below.
    switch (verifyRelease(bytesOf(image), version, std::string_view(signature, length), key)) {
    case SignatureCheck::Valid: return true;
    case SignatureCheck::Malformed:
        log.appendLog("AutoUpgrade:新版本的签名格式错误,已删除下载的文件..\r\n");
        return false;
    case SignatureCheck::Invalid: break;
    }
    log.appendLog("AutoUpgrade:新版本的签名无效,已删除下载的文件..\r\n");
    return false;
}

// Only the build the manifest announced, signed with the release key for
// the announced version, may be started: anything else the server (or
// someone between it and us) delivers is deleted.
bool installDownload(const std::string& partial, const std::string& target,
                     const UpdateRecord& announced, const PublicKey& key, const std::string& server,
                     Reporter& log) {
    // Without an announced identity the download cannot be compared, so it is deleted and never
    // started.
    if (announced.latestBuild == kNoBuild) {
        log.appendLog("AutoUpgrade:服务器没有公布新版本的标识,无法验证下载的文件,已删除..\r\n");
        std::remove(partial.c_str());
        return false;
    }
    std::vector<unsigned char> image;
    // The bytes read here are reused by the signature check, so the file is not read a second
    // time.
    const ImageCheck check = identifyExecutable(partial, &image);
    // The log line names the download's identity when it was read, otherwise the reason it was
    // not.
    if (check.status != ImageStatus::Ok || check.identity != announced.latestBuild) {
        log.appendLog(
            format("AutoUpgrade:下载的文件(%s)不是公布的版本(%s),已删除..\r\n",
                   check.status == ImageStatus::Ok ? check.identity.c_str() : check.reason.c_str(),
                   announced.latestBuild.c_str()));
        std::remove(partial.c_str());
        return false;
    }
    if (!signatureVerifies(image, announced.latestVersion, key, server, log)) {
        std::remove(partial.c_str());
        return false;
    }
    struct stat info {};
    // Execute bits are added to the file's own mode before the rename, so the target name appears
    // only for a verified, runnable file; the partial file lies in the target's directory, so the
    // rename stays within one file system.
    if (::stat(partial.c_str(), &info) != 0 || ::chmod(partial.c_str(), info.st_mode | 0111) != 0 ||
        std::rename(partial.c_str(), target.c_str()) != 0) {
        log.appendLog("AutoUpgrade:无法安装下载的文件..\r\n");
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

// The new program deletes the old executable only when it finds this note.
bool startNewInstance(const std::string& program, const std::string& oldPath,
                      const std::string& oldBuild, Reporter& log) {
    // The note is stored before the start, so the new instance can find it during its hand-over.
    storePendingHandover({oldPath, oldBuild, static_cast<int64_t>(::getpid()),
                          static_cast<int64_t>(std::time(nullptr))});
    const bool started = QProcess::startDetached(
        QString::fromStdString(program),
        {QString::fromUtf8(kHandoverWord.data(), static_cast<qsizetype>(kHandoverWord.size())),
         QString::fromStdString(oldPath)});
    // A failed start clears the note, so no later start acts on it and deletes this executable.
    if (!started) {
        clearPendingHandover();
        log.appendLog("AutoUpgrade:无法启动新版本..\r\n");
    }
    return started;
}

} // namespace

std::string newExecutablePath(const std::string& ownPath) {
    // For example, "/opt/kota.exe" gives nameStart 5 and nameLength 8; position 9 holds '.', so
    // stem is 9, path[8] is 'a', and '1' goes in at 9: "/opt/kota1.exe".
    const size_t nameStart = ownPath.rfind('/') + 1; // npos + 1 == 0
    const size_t nameLength = ownPath.size() - nameStart;
    // A name with an extension still needs a character before it.
    const bool extension =
        nameLength > kExtensionLength && ownPath[ownPath.size() - kExtensionLength] == '.';
    // A bare ".exe" name is not longer than 4, so it counts as having no extension and becomes
    // ".exe1"; an empty path becomes "1".
    const size_t stem = ownPath.size() - (extension ? kExtensionLength : 0);
    std::string path = ownPath;
    if (stem > nameStart && path[stem - 1] == '1')
        path[stem - 1] = '2';
    else if (stem > nameStart && path[stem - 1] == '2')
        path[stem - 1] = '1';
    else
        path.insert(path.begin() + static_cast<std::ptrdiff_t>(stem), '1');
    return path;
}

void AutoUpgrade(UpdateState& update, UpdateWindow& window,
                 const std::optional<PublicKey>& releaseKey) {
    const std::string own = update.ownPath();
    const std::string target = newExecutablePath(own);
    const std::string partial = target + std::string(kPartialSuffix);
    const std::string server = update.updateServer();
    // A copy installed by the system's package tools (in /usr/bin, say) is
    // not the user's to replace: tell them where the new version is, and play on.
    const std::string directory = own.substr(0, own.rfind('/') + 1);
    // An empty own path skips this check and is refused by the download below; a path without '/'
    // is checked as ".".
    if (!own.empty() && ::access(directory.empty() ? "." : directory.c_str(), W_OK) != 0) {
        update.log().appendLog(
            format("AutoUpgrade:程序所在的目录(%s)不可写,无法自动升级,请到主页下载新版本..\r\n",
                   directory.c_str()));
        // This path returns before posting Exit, so the program keeps running.
        update.setUnwritableInstallDirectory(directory);
        ShowFundHint(update, window);
        window.openUrl(onServer(server, kProductPagePath));
        return;
    }
    bool ok = false;
    // Without a release key nothing is downloaded, and the failure box below follows.
    if (!releaseKey) {
        update.log().appendLog(
            "AutoUpgrade:本程序没有内置发布公钥,无法验证新版本,不自动升级..\r\n");
    } else {
        std::remove(partial.c_str());
        // The download is capped at the size rule's maximum, the same limit identifyExecutable
        // applies afterwards.
        ok = !own.empty() &&
             Download2file(onServer(server, kDownloadPath), partial, kMaxExecutableSize);
        if (ok) {
            update.log().appendLog("Download2file ok..\r\n");
            ok = installDownload(partial, target, update.updateRecord(), *releaseKey, server,
                                 update.log()) &&
                 startNewInstance(target, own, update.buildIdentity(), update.log());
        } else {
            update.log().appendLog("Download2file failed..\r\n");
        }
    }
    if (!ok) {
        update.log().messageBox("机器人自动升级失败，请自行去官方网站升级\r\n", "提示:", true);
        window.openUrl(onServer(server, kProductPagePath));
    }
    // Exit is posted on success and on failure; after a start this lets the new instance's wait
    // for no other instance end.
    window.postExitCommand();
}

} // namespace zellmar
