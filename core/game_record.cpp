#include "core/game_record.h"

#include <cstring>

#include "core/colour.h"
#include "core/report.h"

namespace zellmar {

GameRecord _5;

void initGameRecord() {
    _5.position = Position{};
    _5.position.moves[0] = {0xFF, 0xFF, 0};
    _5.begun = 0;
    _5.first = 'C';
    _5.firstNext = 'C';
    _5.forbidNext = 0;
    _5.playerColor = whitechess;
    _5.computerColor = blackchess;
    std::memset(_5.attackMarks, 0, sizeof _5.attackMarks);
    _5.markSwitch = 0;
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
    _5.first = _5.firstNext;
    _5.pnnode = 0;
    _5.rootProof = _5.rootDisproof = 0;
    _5.begun = 0;
    _5.position = Position{};
    _5.position.forbiddenMoves = _5.forbidNext != 0;
    std::memset(_5.attackMarks, 0, sizeof _5.attackMarks);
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
