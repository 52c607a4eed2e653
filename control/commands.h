#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/game_files.h"
#include "engine/engine.h"

// The window's command handler: menu items, toolbar buttons and the
// internal commands, identifiers 32771 to 32802, and the game-record menu.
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
// The game-record menu, beyond the range of the classic commands.
constexpr int32_t ID_OPEN_RECORD = 32810;
constexpr int32_t ID_SAVE_RECORD = 32811;
constexpr int32_t ID_COPY_RECORD = 32812;
constexpr int32_t ID_PASTE_RECORD = 32813;
// The prover on the position shown, beyond the classic commands too.
constexpr int32_t ID_PROVE = 32814;

// Value of the second parameter of the new-game command that skips its dialog.
constexpr int32_t kSkipNewGameDialog = 99;

// A game record the window read: its name for messages and the log, its
// text, or why it could not be read.
struct RecordFile {
    std::string name;
    std::string text;
    std::string readError; // empty when the text was read
};

// Where the user chose to save a record, and in which form.
struct RecordTarget {
    std::string name;
    RecordFormat format;
};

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

    // Game records go through the window's file dialogs and clipboard; a
    // front end without them has nothing to open, save or paste.
    // Asks for a record and reads it; no value when the user cancels.
    virtual std::optional<RecordFile> readRecordFile() { return std::nullopt; }
    // Asks where to save; no value when the user cancels.
    virtual std::optional<RecordTarget> chooseRecordTarget() { return std::nullopt; }
    // Writes the whole text or leaves the file as it was; the reason of a
    // failure, empty on success.
    virtual std::string writeRecordFile(const std::string& name, const std::string& text) {
        (void)name;
        (void)text;
        return "no files in this front end";
    }
    virtual std::string clipboardText() { return {}; }
    virtual void setClipboardText(const std::string& text) { (void)text; }
};

// While a job runs, or one has been started and waits for the job mutex, the
// window may not change the game: true after the error box
// "计算线程在运行中，无法完成<name>操作" with caption 1.
bool refusedWhileBusy(Engine& engine, const char* name);

// Carries out one command; false for identifiers this handler does not know,
// which the window then handles by default.
bool onCommand(Engine& engine, WindowServices& window, int32_t id, int32_t extra = 0);

// The mouse on the board, once the click is known to be on point (x, y):
// the player's move (left) and free placement (right). Both are refused
// while a job runs and do nothing on an occupied point.
void onBoardLeftClick(Engine& engine, int x, int y);
void onBoardRightClick(Engine& engine, int x, int y);

} // namespace zellmar
