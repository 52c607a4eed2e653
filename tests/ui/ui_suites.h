#pragma once

#include <span>

// The suites of the window tests; each runs its QtTest object.
namespace zellmar::ui::testing {

int runBoardViewTests(int argc, char** argv);
int runLinkLabelTests(int argc, char** argv);
int runDialogTests(int argc, char** argv);
int runLogAndStatusTests(int argc, char** argv);
int runQtReporterTests(int argc, char** argv);
int runSingleInstanceTests(int argc, char** argv);
int runMainWindowTests(int argc, char** argv);
int runUpdateBridgeTests(int argc, char** argv);
int runUpdateWithoutBufferTests(int argc, char** argv);
int runGameRecordTests(int argc, char** argv);
int runLanguageTests(int argc, char** argv);

struct Suite {
    const char* name;
    int (*run)(int, char**);
};

// The suites of this test executable. The update bridge's have one of their
// own: the update's start-up refuses an executable of more than 1 MiB, and
// the window's suites together with the engine outgrow that.
std::span<const Suite> suites();

} // namespace zellmar::ui::testing
