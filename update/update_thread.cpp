/*
 * Runs the update check on a detached pthread. startUpdateSubsystem prepares the record and build
 * identity, then startUpdateThread hands a heap UpdateThreadTargets to ToolThreadFunc.
 * ToolThreadFunc builds its own UpdateThreadState and calls updateCycle once a second. Each cycle
 * uses checkState, today's date and the Update request to decide whether fetch downloads the
 * manifest and passes it to takeManifest. For a manifest, compareWithRunningBuild then chooses
 * between AutoUpgrade and the up-to-date line. ShowFundHint refreshes the hint label each cycle
 * and during painting.
 */
#include "update/update_thread.h"

#include <chrono>
#include <new>
#include <pthread.h>
#include <thread>

#include "core/report.h"
#include "update/addresses.h"
#include "update/auto_upgrade.h"
#include "update/build_identity.h"
#include "update/http.h"
#include "update/manifest.h"
#include "update/release_key.h"
#include "update/settings_store.h"
#include "update/update_state.h"

namespace zellmar {

namespace {

constexpr auto kCyclePause = std::chrono::milliseconds(1000);
constexpr const char* kRule = "!!!!!!!!!!!!!!\r\n";
constexpr const char* kNewest = "当前版本已是最新本本..\r\n";
constexpr const char* kUnwritableHint =
    "有新版本!程序所在的目录不可写,无法自动升级,点此处去主页下载!!";

void compareWithRunningBuild(UpdateState& update, const UpdateThreadState& state,
                             UpdateWindow& window) {
    const UpdateRecord record = update.updateRecord();
    // Any version text other than kProgramVersion triggers the upgrade. With the same version, a
    // build of kNoBuild means the server names none; otherwise the build is compared with the
    // running executable's identity.
    if (record.latestVersion != kProgramVersion)
        AutoUpgrade(update, window, state.releaseKey);
    else if (record.latestBuild == kNoBuild)
        update.log().appendLog(kNewest);
    else if (record.latestBuild != update.buildIdentity())
        AutoUpgrade(update, window, state.releaseKey);
    else
        update.log().appendLog(kNewest);
}

void fetch(UpdateState& update, UpdateThreadState& state, UpdateWindow& window) {
    const bool ok = state.manifest && Download2mem(state.manifestUrl, state.manifest.get(),
                                                   kManifestBufferSize, state.manifestLength);
    if (!ok) {
        // A failed download marks the check failed. From then on, updateCycle neither fetches nor
        // logs "today updated" unless the Update command asks.
        state.manifestLength = 0;
        state.checkState = kCheckFailed;
        update.log().appendLog(kRule);
        update.log().appendLog("connect to " + onServer(update.updateServer(), kUpdatePath) +
                               " failed..\r\n");
        update.log().appendLog("updating failed(检查更新版本失败，请检查你的网络和防火墙)..\r\n");
        update.log().appendLog(kRule);
        return;
    }
    // The check counts as decided once a reply arrives, whether or not it parses as a manifest, so
    // the daily fetch is not repeated next cycle.
    state.checkState = kCheckDecided;
    update.log().appendLog(kRule);
    update.log().appendLog("today updating(成功下载到更新数据)..\r\n");
    const bool manifest =
        takeManifest(update, std::string_view(state.manifest.get(), state.manifestLength));
    update.log().appendLog(kRule);
    // A reply that is not a manifest says nothing about new builds.
    if (manifest) compareWithRunningBuild(update, state, window);
}

} // namespace

UpdateThreadState makeUpdateThreadState(const UpdateState& update) {
    UpdateThreadState state;
    state.manifestUrl = onServer(update.updateServer(), kManifestPath);
    state.releaseKey = builtInReleaseKey();
    state.manifest.reset(new (std::nothrow) char[kManifestBufferSize]);
    if (!state.manifest) update.log().errorBox("OnInitDialog:malloc failed", 1);
    return state;
}

void updateCycle(UpdateState& update, UpdateThreadState& state, UpdateWindow& window) {
    // Eight-digit "%d%02d%02d" dates compare as text in date order, e.g. "20240131" > "20240130".
    // A record from an earlier day makes the check due, but only while it is undecided.
    const bool due =
        state.checkState == kCheckUndecided && update.today() > update.updateRecord().lastCheckDate;
    // The request is consumed by the fetch it causes; one made while that
    // fetch runs waits for the next cycle.
    const bool requested = update.takeUpdateRequest();
    if (due || requested) {
        fetch(update, state, window);
    } else if (state.checkState == kCheckUndecided) {
        update.log().appendLog("today updated..\r\n");
        state.checkState = kCheckDecided;
    }
    ShowFundHint(update, window);
}

void ShowFundHint(const UpdateState& update, UpdateWindow& window) {
    // An unwritable install directory takes precedence over the bounty sentence.
    if (!update.unwritableInstallDirectory().empty()) {
        window.setHintLink(kUnwritableHint, onServer(update.updateServer(), kProductPagePath));
        return;
    }
    const UpdateRecord record = update.updateRecord();
    window.setHintLink(format("用户最先执白击败Zellmar可以获得悬赏金%s￥!!点此处查看详情!!",
                              record.bounty.c_str()),
                       onServer(update.updateServer(), kProductPagePath));
}

void* ToolThreadFunc(void* targets) {
    // Takes ownership of the targets that startUpdateThread allocated; the references inside them
    // must outlive the thread.
    const std::unique_ptr<UpdateThreadTargets> taken(static_cast<UpdateThreadTargets*>(targets));
    UpdateState& update = taken->update;
    UpdateWindow& window = taken->window;
    UpdateThreadState state = makeUpdateThreadState(update);
    for (;;) {
        updateCycle(update, state, window);
        std::this_thread::sleep_for(kCyclePause);
    }
}

bool startUpdateThread(UpdateState& update, UpdateWindow& window) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_attr_setstacksize(&attributes, kUpdateThreadStack);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    auto targets = std::make_unique<UpdateThreadTargets>(UpdateThreadTargets{update, window});
    const bool started = pthread_create(&thread, &attributes, &ToolThreadFunc, targets.get()) == 0;
    // Ownership passes to the thread only when pthread_create succeeds; otherwise the unique_ptr
    // frees the targets here.
    if (started) targets.release();
    pthread_attr_destroy(&attributes);
    return started;
}

bool startUpdateSubsystem(UpdateState& update, UpdateWindow& window) {
    prepareUpdateRecord(update);
    if (!identifyOwnBuild(update)) return false;
    // Without the thread the program plays on, but the user should know that
    // it will not look for updates.
    if (!startUpdateThread(update, window))
        update.log().appendLog("ToolThreadFunc:无法启动更新线程\r\n");
    return true;
}

} // namespace zellmar
