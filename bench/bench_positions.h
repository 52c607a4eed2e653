#pragma once

namespace zellmar::bench {

// A middle-game position of 30 stones, set up in the game record.
void setUpMiddleGame();

} // namespace zellmar::bench
