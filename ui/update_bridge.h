#pragma once

#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/update_hooks.h"
#include "update/update_state.h"
#include "update/update_window.h"

// The online update (update/) joined to the window: the hooks that start-up,
// painting and the Update command call, and the window services the update
// thread calls back. It owns what the update knows while the program runs,
// so it lives as long as the process once start() has run.
namespace zellmar::ui {

class UpdateBridge final : public UpdateHooks, public UpdateWindow {
  public:
    // UpdateHooks; the hand-over waits on the window's single-instance socket.
    void handOver(const QStringList& arguments) override;
    bool start(UpdateContext& context) override;
    void showFundHint(LinkLabel& hintLabel) override;
    void forceCheck() override;

    // UpdateWindow, from the update thread
    void setHintLink(std::string_view text, std::string_view link) override;
    void postExitCommand() override;
    void openUrl(const std::string& url) override;

  private:
    UpdateState state_;
    // Set by start() before the update thread exists, unchanged afterwards.
    LinkLabel* hintLabel_ = nullptr;
    std::function<void(int32_t id)> postCommand_;
};

} // namespace zellmar::ui
