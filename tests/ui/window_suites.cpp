/*
 * Lists the window-level UI suites as name and runner pairs; suites() hands out a view of a static
 * table, so the span stays valid for the whole run.
 */
#include "tests/ui/ui_suites.h"

namespace zellmar::ui::testing {

std::span<const Suite> suites() {
    static constexpr Suite kSuites[] = {
        {"BoardView", runBoardViewTests},   {"LinkLabel", runLinkLabelTests},
        {"Dialogs", runDialogTests},        {"LogAndStatus", runLogAndStatusTests},
        {"QtReporter", runQtReporterTests}, {"SingleInstance", runSingleInstanceTests},
        {"MainWindow", runMainWindowTests}, {"GameRecords", runGameRecordTests},
        {"Language", runLanguageTests},
    };
    return kSuites;
}

} // namespace zellmar::ui::testing
