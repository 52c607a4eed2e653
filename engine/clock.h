#pragma once

// The engine's side of the window's one-second timer: the running job's
// clock, the search's progress request, and the idle hint.
namespace zellmar {

// One tick: during a job busySeconds grows and secondTick asks the search for
// a progress line; otherwise busySeconds returns to 0 and the hint box shows
// the idle text.
void secondTimerTick();

} // namespace zellmar
