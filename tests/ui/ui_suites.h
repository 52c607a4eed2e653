#pragma once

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

inline constexpr Suite kSuites[] = {
    {"BoardView", runBoardViewTests},
    {"LinkLabel", runLinkLabelTests},
    {"Dialogs", runDialogTests},
    {"LogAndStatus", runLogAndStatusTests},
    {"QtReporter", runQtReporterTests},
    {"SingleInstance", runSingleInstanceTests},
    {"MainWindow", runMainWindowTests},
    {"UpdateBridge", runUpdateBridgeTests},
    {"UpdateWithoutBuffer", runUpdateWithoutBufferTests},
    {"GameRecords", runGameRecordTests},
    {"Language", runLanguageTests},
};

} // namespace zellmar::ui::testing
