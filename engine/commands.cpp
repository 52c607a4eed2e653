/*
 * Turns window commands and board clicks into game actions. Most commands that change the position
 * or start a search first pass refusedWhileBusy. They then act at once (step back or forward,
 * place a stone) or start a compute job. New game and stop are not refused: they raise the stop
 * flag so a running search can end. The new-game job then waits its turn on the job mutex.
 */
#include "engine/commands.h"

#include <string>

#include "core/game_record.h"
#include "core/job_control.h"
#include "core/moves.h"
#include "core/report.h"
#include "engine/compute.h"
#include "engine/jobs.h"
#include "engine/record_commands.h"

namespace zellmar {

// A job counts from its start, not only once it holds the job mutex: until
// then `computing` still reads 0, and a quick second click would play for
// the computer.
bool refusedWhileBusy(const char* name) {
    if (computing == 0 && jobsInFlight() == 0) return false;
    errorBox(std::string("计算线程在运行中，无法完成") + name + "操作", 1);
    return true;
}

bool onCommand(WindowServices& window, int32_t id, int32_t extra) {
    switch (id) {
    case ID_NEW:
        // A cancelled dialog still returns true: the command counts as handled and the game is
        // untouched. An extra of kSkipNewGameDialog skips the dialog entirely.
        if (extra != kSkipNewGameDialog && !window.newGameDialog()) return true;
        // The stop is raised before the new job starts, so a running search is asked to end and
        // the new-game job can take the job mutex after it.
        _5.stop = 1;
        StartCompute(WM_USER_NEW);
        window.resetGameClock();
        AppendLog("-------------------\r\n");
        AppendLog("WM_USER_NEW:重新开局\r\n");
        return true;
    case ID_ABOUT: window.aboutDialog(); return true;
    case ID_PRE:
        if (!refusedWhileBusy("WM_USER_PRE")) StepBack();
        return true;
    case ID_VCFVCT_SOLVE:
        if (refusedWhileBusy("WM_USER_VCFVCT_SOLVE")) return true;
        AppendLog("WM_USER_VCFVCT_SOLVE:VCF,VCT求解\r\n");
        StartCompute(WM_USER_VCFVCT_SOLVE);
        return true;
    case ID_PROVE:
        if (refusedWhileBusy("WM_USER_PROVE")) return true;
        AppendLog("WM_USER_PROVE:证明胜负\r\n");
        StartCompute(WM_USER_PROVE);
        return true;
    case ID_PN_SOLVE:
        if (refusedWhileBusy("WM_USER_PN_SOLVE")) return true;
        AppendLog("WM_USER_PN_SOLVE:终结当前局\r\n");
        StartCompute(WM_USER_PN_SOLVE);
        return true;
    case ID_STOP_COMPUTER:
        AppendLog("WM_USER_STOP_COMPUTER:停止计算\r\n");
        // Stop is the one command never refused while busy, since its purpose is to end a running
        // job. It only raises the flag and waits for nothing.
        _5.stop = 1;
        return true;
    case ID_HELP: window.helpDialog(); return true;
    case ID_PLAY:
        if (refusedWhileBusy("WM_USER_PLAY")) return true;
        AppendLog("WM_USER_PLAY:让计算机下子\r\n");
        StartCompute(WM_USER_PLAY);
        return true;
    case ID_EXIT:
        AppendLog("WM_USER_EXIT:退出\r\n");
        window.endProgram();
        return true;
    case ID_FORW:
        if (!refusedWhileBusy("WM_USER_FORW")) StepForward();
        return true;
    case ID_UPDATE: window.forceUpdateCheck(); return true;
    case ID_OPEN_RECORD: openRecordCommand(window); return true;
    case ID_SAVE_RECORD: saveRecordCommand(window); return true;
    case ID_COPY_RECORD: copyRecordCommand(window); return true;
    case ID_PASTE_RECORD: pasteRecordCommand(window); return true;
    default: return false;
    }
}

namespace {

void boardClick(int x, int y, const char* handler, void (*act)(int, int)) {
    if (refusedWhileBusy(handler)) return;
    // The busy check comes before the occupied check, so a click on any point during a job still
    // shows the refusal box. A click on an occupied point while idle does nothing.
    if (_5.position.cell(x, y) != 0) return;
    act(x, y);
}

} // namespace

void onBoardLeftClick(int x, int y) {
    boardClick(x, y, "OnLButtonDown", PlayerMove);
}
void onBoardRightClick(int x, int y) {
    boardClick(x, y, "OnRButtonDown", FreePlace);
}

} // namespace zellmar
