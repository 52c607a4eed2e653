/*
 * Sets up and resets the single global game record `_5`. initGameRecord gives every field its
 * start-up value. resetForNewGame starts each new game from the next-game settings, clears the
 * position and assigns the colours from who moves first.
 */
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
    _5.stop = 0;
    _5.width = 30;
    _5.killTime = 60;
    resetViewSnapshot();
}

void resetForNewGame() {
    _5.first = _5.firstNext;
    _5.begun = 0;
    _5.position = Position{};
    _5.position.forbiddenMoves = _5.forbidNext != 0;
    if (_5.first == 'P') {
        _5.playerColor = blackchess;
        _5.computerColor = whitechess;
    } else if (_5.first == 'C') {
        _5.playerColor = whitechess;
        _5.computerColor = blackchess;
    } else {
        // Any value other than 'C' or 'P' shows a box and leaves both colours as they were.
        messageBox(" _5.first!='C'|'P' ", "X", false);
    }
}

} // namespace zellmar
