#pragma once

#include "core/position.h"

namespace zellmar::bench {

// A middle-game position of 30 stones.
Position middleGame();

} // namespace zellmar::bench
