#include "core/game_record.h"

#include <cstring>

#include "core/colour.h"
#include "core/report.h"

namespace zellmar {

GameRecord _5;

void initGameRecord() {
    _5.begun = 0;
    _5.computedX = _5.computedY = 0;
    _5.first = 'C';
    _5.forbid = 0;
    _5.firstNext = 'C';
    _5.forbidNext = 0;
    _5.lastX = _5.lastY = 0;
    _5.playerColor = whitechess;
    _5.computerColor = blackchess;
    _5.turn = blackchess;
    std::memset(_5.viewBoard, 0, sizeof _5.viewBoard);
    std::memset(_5.board, 0, sizeof _5.board);
    std::memset(_5.ranking, 0, sizeof _5.ranking);
    std::memset(_5.attackMarks, 0, sizeof _5.attackMarks);
    _5.markSwitch = 0;
    _5.stepCount = 0;
    std::memset(_5.steps, 0, sizeof _5.steps);
    _5.steps[0].x = 0xFF;
    _5.steps[0].y = 0xFF;
    _5.replaySize = 0;
    std::memset(_5.replay, 0, sizeof _5.replay);
    _5.pnnode = 0;
    _5.npRootCorrent = nullptr;
    _5.npRootStep = 0;
    std::memset(_5.npSteps, 0, sizeof _5.npSteps);
    _5.memoryOk = 1;
    _5.rootProof = _5.rootDisproof = 0;
    _5.stop = 0;
    _5.bestKey = _5.bestProof = _5.bestDisproof = _5.bestX = _5.bestY = 0;
    _5.width = 30;
    _5.killTime = 60;
    resetViewSnapshot();
}

void resetForNewGame() {
    _5.forbid = _5.forbidNext;
    _5.first = _5.firstNext;
    _5.pnnode = 0;
    _5.rootProof = _5.rootDisproof = 0;
    _5.begun = 0;
    _5.stepCount = 0;
    _5.replaySize = 0;
    std::memset(_5.steps, 0, sizeof _5.steps);
    std::memset(_5.replay, 0, sizeof _5.replay);
    std::memset(_5.board, 0, sizeof _5.board);
    std::memset(_5.attackMarks, 0, sizeof _5.attackMarks);
    _5.turn = blackchess;
    if (_5.first == 'P') {
        _5.playerColor = blackchess;
        _5.computerColor = whitechess;
    } else if (_5.first == 'C') {
        _5.playerColor = whitechess;
        _5.computerColor = blackchess;
    } else {
        messageBox(" _5.first!='C'|'P' ", "X", false);
    }
}

} // namespace zellmar
