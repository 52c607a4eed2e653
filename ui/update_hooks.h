#pragma once

#include <QStringList>

#include <cstdint>
#include <functional>

#include "core/report.h"

// Where the online update joins the window. Start-up and the main window
// call these at fixed points on the hooks that ui/main.cpp hands to start-up;
// the base class does nothing at them and leaves the hint label empty.
namespace zellmar::ui {

class LinkLabel;

struct UpdateContext {
    // The hint label under the board, not yet attached to its control when
    // start() runs; its text and link may be set from any thread.
    LinkLabel& hintLabel;
    // Hands a command to the main window's command handler, from any thread
    // (the relaunch ends the program with the exit command, 32793).
    std::function<void(int32_t id)> postCommand;
    // The window's reporter, for the update's log lines and boxes; like the
    // hint label it lives as long as the window.
    Reporter& log;
};

class UpdateHooks {
  public:
    virtual ~UpdateHooks() = default;

    // First of all at start-up, before the single-instance check: a relaunch
    // names the old executable after the word "update" on the command line;
    // wait until no instance runs (waitUntilNoOtherInstance) and delete it if
    // the old program noted this hand-over.
    virtual void handOver(const QStringList& arguments) { (void)arguments; }

    // At start-up, once the game record, the log, the book and the job mutex
    // are ready, and before the hint label is attached and the first game
    // starts: the persisted update record, the executable's own size check
    // and build identity, the update thread. False ends the process at once
    // with exit code 1 and no window.
    virtual bool start(UpdateContext& context) {
        (void)context;
        return true;
    }

    // On every paint of the main window: the bounty sentence and link of the
    // hint label (ShowFundHint).
    virtual void showFundHint(LinkLabel& hintLabel) { (void)hintLabel; }

    // The "更新" command: check for an update now.
    virtual void forceCheck() {}
};

} // namespace zellmar::ui
