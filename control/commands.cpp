/*
 * Maps window command identifiers to engine jobs and game changes. Commands that change the game
 * or start a job go through refusedWhileBusy first, which also counts jobs still waiting for the
 * job mutex. Stop, exit, help, about, update and new game are never refused. The record commands
 * are passed on to their own handlers, and board clicks are checked for a busy engine and an
 * occupied point.
 */
#include "control/commands.h"

#include <string>

#include "control/record_commands.h"
#include "core/report.h"

namespace zellmar {

// A job counts from its start, not only once it holds the job mutex: until
// then `computing` still reads 0, and a quick second click would play for
// the computer.
bool refusedWhileBusy(Engine& engine, const char* name) {
    if (!engine.computing() && engine.jobsInFlight() == 0) return false;
    engine.reporter().errorBox(std::string("计算线程在运行中，无法完成") + name + "操作", 1);
    return true;
}

bool onCommand(Engine& engine, WindowServices& window, int32_t id, int32_t extra) {
    switch (id) {
    case ID_NEW:
        // A cancelled dialog still counts as handled and leaves the game as it was; an extra of 99
        // skips the dialog entirely.
        if (extra != kSkipNewGameDialog && !window.newGameDialog()) return true;
        // A running search is stopped before the new-game job is queued, so new game works even
        // while the engine is busy.
        engine.stop();
        engine.startJob(kJobNewGame);
        window.resetGameClock();
        engine.reporter().note("-------------------");
        engine.reporter().note("WM_USER_NEW:重新开局");
        return true;
    case ID_ABOUT: window.aboutDialog(); return true;
    case ID_PRE:
        if (!refusedWhileBusy(engine, "WM_USER_PRE")) engine.game().back();
        return true;
    case ID_VCFVCT_SOLVE:
        if (refusedWhileBusy(engine, "WM_USER_VCFVCT_SOLVE")) return true;
        engine.reporter().note("WM_USER_VCFVCT_SOLVE:VCF,VCT求解");
        engine.startJob(kJobSolve);
        return true;
    case ID_PROVE:
        if (refusedWhileBusy(engine, "WM_USER_PROVE")) return true;
        engine.reporter().note("WM_USER_PROVE:证明胜负");
        engine.startJob(kJobProve);
        return true;
    case ID_PN_SOLVE:
        if (refusedWhileBusy(engine, "WM_USER_PN_SOLVE")) return true;
        engine.reporter().note("WM_USER_PN_SOLVE:终结当前局");
        engine.startJob(kJobSettleGame);
        return true;
    case ID_STOP_COMPUTER:
        engine.reporter().note("WM_USER_STOP_COMPUTER:停止计算");
        // Never refused, since its purpose is to end a running job.
        engine.stop();
        return true;
    case ID_HELP: window.helpDialog(); return true;
    case ID_PLAY:
        if (refusedWhileBusy(engine, "WM_USER_PLAY")) return true;
        engine.reporter().note("WM_USER_PLAY:让计算机下子");
        engine.startJob(kJobComputerMove);
        return true;
    case ID_EXIT:
        engine.reporter().note("WM_USER_EXIT:退出");
        window.endProgram();
        return true;
    case ID_FORW:
        if (!refusedWhileBusy(engine, "WM_USER_FORW")) engine.game().forward();
        return true;
    case ID_UPDATE: window.forceUpdateCheck(); return true;
    // Open and paste check for a running job themselves; save and copy only read the view and run
    // at any time.
    case ID_OPEN_RECORD: openRecordCommand(engine, window); return true;
    case ID_SAVE_RECORD: saveRecordCommand(engine, window); return true;
    case ID_COPY_RECORD: copyRecordCommand(engine, window); return true;
    case ID_PASTE_RECORD: pasteRecordCommand(engine, window); return true;
    // Unknown identifiers go back to the window's default handling.
    default: return false;
    }
}

void onBoardLeftClick(Engine& engine, int x, int y) {
    if (refusedWhileBusy(engine, "OnLButtonDown")) return;
    // A click on an occupied point is ignored without a message.
    if (engine.game().position.cell(x, y) != 0) return;
    engine.playerMove(x, y);
}

void onBoardRightClick(Engine& engine, int x, int y) {
    if (refusedWhileBusy(engine, "OnRButtonDown")) return;
    if (engine.game().position.cell(x, y) != 0) return;
    engine.game().freePlace(x, y);
}

} // namespace zellmar
