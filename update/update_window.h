#pragma once

#include <string>
#include <string_view>

// What the update subsystem needs from the main window. The update thread
// calls these, so each must be safe to call from any thread; the window
// carries the work over to its own thread.
namespace zellmar {

class UpdateWindow {
  public:
    virtual ~UpdateWindow() = default;
    // The hint label under the board: its text and the address a click opens.
    virtual void setHintLink(std::string_view text, std::string_view link) = 0;
    // Posts the Exit command (ID_EXIT, 32793) to the main window's command
    // handler, which logs its line and ends the program.
    virtual void postExitCommand() = 0;
    // Opens a web page in the user's browser. By default
    // QDesktopServices::openUrl, run on the application's thread.
    virtual void openUrl(const std::string& url);
};

} // namespace zellmar
