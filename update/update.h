#pragma once

// The update subsystem as the main window sees it.
//
// Start-up, in this order:
//  1. Before anything else: runHandover(argc, argv, otherInstanceRunning)
//     (handover.h). Started as "<program> update <old path>", the program
//     waits while the old instance runs, then deletes the old executable.
//     `otherInstanceRunning` is the window's single-instance test, e.g.
//     instanceListening(name) on the local socket its instance listens on.
// The caller keeps one UpdateState (update_state.h) for the life of the
// process and hands it to each step.
//  2. After the single-instance check: startUpdateSubsystem(update, window)
//     (update_thread.h): the persisted record (prepareUpdateRecord), the own
//     path, size rule and build identity (identifyOwnBuild; when the
//     executable is unfit it returns false and the caller ends the process
//     with status 1), then the update thread (startUpdateThread).
//  3. Every paint: ShowFundHint(update, window).
// The Update command: the window's UpdateHooks::forceCheck reaches the
// bridge, which calls update.requestUpdateCheck().
//
// The window implements UpdateWindow (update_window.h): setHintLink,
// postExitCommand and, if it likes, openUrl. Log lines and the message box
// of a failed upgrade reach the reporter the window hands over with
// UpdateState::setLog.
#include "update/handover.h"
#include "update/instance_probe.h"
#include "update/update_state.h"
#include "update/update_thread.h"
#include "update/update_window.h"
