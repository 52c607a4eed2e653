#pragma once

#include <cstddef>
#include <string>

#include "control/commands.h"

// The game-record menu: open and save record files, copy and paste the move
// list. Opening and pasting replace the game, so they are refused while a
// job runs or waits to run; saving and copying read the board view and work
// at any time.
namespace zellmar {

void openRecordCommand(Engine& engine, WindowServices& window);  // WM_USER_OPEN_RECORD
void saveRecordCommand(Engine& engine, WindowServices& window);  // WM_USER_SAVE_RECORD
void copyRecordCommand(Engine& engine, WindowServices& window);  // WM_USER_COPY_RECORD
void pasteRecordCommand(Engine& engine, WindowServices& window); // WM_USER_PASTE_RECORD

// Replaces the game by the record in `text` (a .psq or a move list in any
// form the command line takes): its stones stand as if laid by hand, the
// replay list holds them all and the side to move follows the last one.
// `source` names the text in messages, `command` in the log. A text that is
// no record is refused with a box naming the faulty line, and the game stays
// as it was. True when the game was replaced.
bool takeRecord(Engine& engine, const std::string& text, const std::string& source,
                const char* command);

} // namespace zellmar
