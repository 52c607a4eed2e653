#pragma once

#include <cstdint>

// The window's command handler: menu items, toolbar buttons and the
// internal commands, identifiers 32771 to 32802.
namespace zellmar {

constexpr int32_t ID_NEW = 32771;
constexpr int32_t ID_ABOUT = 32773;
constexpr int32_t ID_PRE = 32781;
constexpr int32_t ID_VCFVCT_SOLVE = 32782;
constexpr int32_t ID_PN_SOLVE = 32784;
constexpr int32_t ID_STOP_COMPUTER = 32786;
constexpr int32_t ID_HELP = 32788;
constexpr int32_t ID_PLAY = 32791;
constexpr int32_t ID_EXIT = 32793;
constexpr int32_t ID_FORW = 32800;
constexpr int32_t ID_UPDATE = 32801;

// Value of the second parameter of the new-game command that skips its dialog.
constexpr int32_t kSkipNewGameDialog = 99;

// What the commands need from the window that owns them.
class WindowServices {
  public:
    virtual ~WindowServices() = default;
    // The new-game dialog; true when it ends with OK.
    virtual bool newGameDialog() = 0;
    virtual void helpDialog() = 0;
    virtual void aboutDialog() = 0;
    // Ends the main window, and with it the program.
    virtual void endProgram() = 0;
    // Asks the update thread for a check now.
    virtual void forceUpdateCheck() = 0;
    // The game clock of the status line starts again at 0.
    virtual void resetGameClock() = 0;
};

// Carries out one command; false for identifiers this handler does not know,
// which the window then handles by default.
bool onCommand(WindowServices& window, int32_t id, int32_t extra = 0);

// The mouse on the board, once the click is known to be on point (x, y):
// the player's move (left) and free placement (right). Both are refused
// while a job runs and do nothing on an occupied point.
void onBoardLeftClick(int x, int y);
void onBoardRightClick(int x, int y);

} // namespace zellmar
