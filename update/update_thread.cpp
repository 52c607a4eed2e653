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
#include "update/update_log.h"
#include "update/update_state.h"

namespace zellmar {

namespace {

constexpr auto kCyclePause = std::chrono::milliseconds(1000);
constexpr const char* kRule = "!!!!!!!!!!!!!!\r\n";
constexpr const char* kNewest = "当前版本已是最新本本..\r\n";
constexpr const char* kUnwritableHint =
    "有新版本!程序所在的目录不可写,无法自动升级,点此处去主页下载!!";

void compareWithRunningBuild(const UpdateThreadState& state, UpdateWindow& window) {
    const UpdateRecord record = updateRecord();
    if (record.latestVersion != kProgramVersion)
        AutoUpgrade(window, state.releaseKey);
    else if (record.latestBuild == kNoBuild)
        updateLog().appendLog(kNewest);
    else if (record.latestBuild != buildIdentity())
        AutoUpgrade(window, state.releaseKey);
    else
        updateLog().appendLog(kNewest);
}

void fetch(UpdateThreadState& state, UpdateWindow& window) {
    const bool ok = state.manifest && Download2mem(state.manifestUrl, state.manifest.get(),
                                                   kManifestBufferSize, state.manifestLength);
    if (!ok) {
        state.manifestLength = 0;
        state.checkState = kCheckFailed;
        updateLog().appendLog(kRule);
        updateLog().appendLog("connect to " + onServer(updateServer(), kUpdatePath) +
                              " failed..\r\n");
        updateLog().appendLog("updating failed(检查更新版本失败，请检查你的网络和防火墙)..\r\n");
        updateLog().appendLog(kRule);
        return;
    }
    state.checkState = kCheckDecided;
    updateLog().appendLog(kRule);
    updateLog().appendLog("today updating(成功下载到更新数据)..\r\n");
    const bool manifest =
        takeManifest(std::string_view(state.manifest.get(), state.manifestLength));
    updateLog().appendLog(kRule);
    // A reply that is not a manifest says nothing about new builds.
    if (manifest) compareWithRunningBuild(state, window);
}

} // namespace

UpdateThreadState makeUpdateThreadState() {
    UpdateThreadState state;
    state.manifestUrl = onServer(updateServer(), kManifestPath);
    state.releaseKey = builtInReleaseKey();
    state.manifest.reset(new (std::nothrow) char[kManifestBufferSize]);
    if (!state.manifest) updateLog().errorBox("OnInitDialog:malloc failed", 1);
    return state;
}

void updateCycle(UpdateThreadState& state, UpdateWindow& window) {
    const bool due = state.checkState == kCheckUndecided && today() > updateRecord().lastCheckDate;
    // The request is consumed by the fetch it causes; one made while that
    // fetch runs waits for the next cycle.
    const bool requested = takeUpdateRequest();
    if (due || requested) {
        fetch(state, window);
    } else if (state.checkState == kCheckUndecided) {
        updateLog().appendLog("today updated..\r\n");
        state.checkState = kCheckDecided;
    }
    ShowFundHint(window);
}

void ShowFundHint(UpdateWindow& window) {
    if (!unwritableInstallDirectory().empty()) {
        window.setHintLink(kUnwritableHint, onServer(updateServer(), kProductPagePath));
        return;
    }
    const UpdateRecord record = updateRecord();
    window.setHintLink(format("用户最先执白击败Zellmar可以获得悬赏金%s￥!!点此处查看详情!!",
                              record.bounty.c_str()),
                       onServer(updateServer(), kProductPagePath));
}

void* ToolThreadFunc(void* window) {
    auto& target = *static_cast<UpdateWindow*>(window);
    UpdateThreadState state = makeUpdateThreadState();
    for (;;) {
        updateCycle(state, target);
        std::this_thread::sleep_for(kCyclePause);
    }
}

bool startUpdateThread(UpdateWindow& window) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_attr_setstacksize(&attributes, kUpdateThreadStack);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attributes, &ToolThreadFunc, &window) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

bool startUpdateSubsystem(UpdateWindow& window) {
    prepareUpdateRecord();
    if (!identifyOwnBuild()) return false;
    // Without the thread the program plays on, but the user should know that
    // it will not look for updates.
    if (!startUpdateThread(window)) updateLog().appendLog("ToolThreadFunc:无法启动更新线程\r\n");
    return true;
}

} // namespace zellmar
