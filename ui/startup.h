#pragma once

// The program from its start to its end: the update's hand-over, one
// instance per user, the main window and its start-up, the event loop.
namespace zellmar::ui {

class UpdateHooks;

// Never returns: the process ends when the window closes, without running
// static destructors, since job threads may still be working. `update` joins
// the online update to start-up and the window; it lives until the process ends.
[[noreturn]] void runZellmar(int& argc, char** argv, UpdateHooks& update);

// Flushes the standard streams and ends the process with the code.
[[noreturn]] void endProcess(int code);

} // namespace zellmar::ui
