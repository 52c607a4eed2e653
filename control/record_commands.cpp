/*
 * Opens, saves, copies and pastes game records through WindowServices. takeRecord screens the text
 * for being blank, too long or unreadable; on a refusal it logs a note, shows a notice and leaves
 * the game unchanged, and otherwise sets up the moves. Open and paste change the game, so they
 * refuse while a job runs. Save and copy only read engine.view(), so they run at any time. Each
 * success is logged with its number of stones.
 */
#include "control/record_commands.h"

#include <vector>

#include "core/game_files.h"
#include "core/move_list.h"
#include "core/report.h"

namespace zellmar {

namespace {

constexpr const char* kOpenName = "WM_USER_OPEN_RECORD";
constexpr const char* kSaveName = "WM_USER_SAVE_RECORD";
constexpr const char* kCopyName = "WM_USER_COPY_RECORD";
constexpr const char* kPasteName = "WM_USER_PASTE_RECORD";
constexpr const char* kCaption = "提示:";

// A job that waits for the mutex will play on the position it was started
// for, so a queued job counts as running here.
bool blank(const std::string& text) {
    // True for empty text and for text of spaces, tabs and line breaks only.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string fileSource(const std::string& name) {
    return "棋谱文件“" + name + "”";
}

} // namespace

bool takeRecord(Engine& engine, const std::string& text, const std::string& source,
                const char* command) {
    std::string refusal;
    std::vector<Point> moves;
    GameFileError error;
    if (blank(text)) {
        // Checked in this order, so an empty clipboard reports a missing record, not a read error.
        refusal = source + "中没有棋谱";
    } else if (text.size() > kRecordTextLimit) {
        refusal = source + "太长，不是棋谱";
    } else if (!readGameRecord(text, moves, error)) {
        // The line number is shown only when the reader gave one, so a line of 0 gives the plain
        // message.
        refusal = error.line > 0
                      ? format("%s第%d行有错:\n%s", source.c_str(), error.line, error.what.c_str())
                      : source + "有错:\n" + error.what;
    }
    if (!refusal.empty()) {
        engine.reporter().note(std::string(command) + ":棋谱未载入");
        engine.reporter().report(Notice{refusal + "\n当前棋局未改变。", kCaption});
        return false;
    }
    // The record replaces the whole game.
    engine.game().setUp(moves);
    return true;
}

void openRecordCommand(Engine& engine, WindowServices& window) {
    if (refusedWhileBusy(engine, kOpenName)) return;
    const std::optional<RecordFile> file = window.readRecordFile();
    // A cancelled dialog does nothing and shows no message.
    if (!file) return;
    if (!file->readError.empty()) {
        engine.reporter().report(
            Notice{"无法读取" + fileSource(file->name) + ":\n" + file->readError, kCaption});
        return;
    }
    // Nothing should have started meanwhile, but the game must not change under a job.
    if (refusedWhileBusy(engine, kOpenName)) return;
    if (!takeRecord(engine, file->text, fileSource(file->name), kOpenName)) return;
    // The count is read from the position after set-up.
    engine.reporter().note(format("%s:打开棋谱“%s”,%d子", kOpenName, file->name.c_str(),
                                  static_cast<int>(engine.game().position.moveCount)));
}

void saveRecordCommand(Engine& engine, WindowServices& window) {
    const std::optional<RecordTarget> target = window.chooseRecordTarget();
    if (!target) return;
    // One snapshot serves both the written text and the logged count, so the two always agree.
    const std::vector<Point> moves = engine.view().moves();
    const std::string failure =
        window.writeRecordFile(target->name, writeRecord(target->format, moves));
    if (!failure.empty()) {
        engine.reporter().note(std::string(kSaveName) + ":棋谱未保存");
        engine.reporter().report(
            Notice{"无法保存" + fileSource(target->name) + ":\n" + failure, kCaption});
        return;
    }
    engine.reporter().note(format("%s:保存棋谱“%s”,%d子", kSaveName, target->name.c_str(),
                                  static_cast<int>(moves.size())));
}

void copyRecordCommand(Engine& engine, WindowServices& window) {
    const std::vector<Point> moves = engine.view().moves();
    // The clipboard always gets move text, whatever format a save would use.
    window.setClipboardText(writeMoveText(moves));
    engine.reporter().note(format("%s:复制棋谱,%d子", kCopyName, static_cast<int>(moves.size())));
}

void pasteRecordCommand(Engine& engine, WindowServices& window) {
    if (refusedWhileBusy(engine, kPasteName)) return;
    // A front end without a clipboard returns empty text, which ends in the notice that there is
    // no record.
    if (!takeRecord(engine, window.clipboardText(), "剪贴板", kPasteName)) return;
    engine.reporter().note(
        format("%s:粘贴棋谱,%d子", kPasteName, static_cast<int>(engine.game().position.moveCount)));
}

} // namespace zellmar
