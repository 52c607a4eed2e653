/*
 * Writes the command line's output file through the atomic writer, or checks beforehand that it
 * could be written; either failure prints a cannot-write error and gives the output-failure
 * status.
 */
#include "cli/output_file.h"

#include "cli/options.h"
#include "core/atomic_file.h"

namespace zellmar {

namespace {

int cannotWrite(const std::string& path, const std::string& why) {
    return fail("cannot write \"" + path + "\": " + why, kExitOutputFailed);
}

} // namespace

int writeOutputFile(const std::string& path, const std::string& data) {
    std::string why;
    if (writeFileAtomically(path, data, why)) return 0;
    return cannotWrite(path, why);
}

int checkOutputFile(const std::string& path) {
    const std::string why = outputFileProblem(path);
    return why.empty() ? 0 : cannotWrite(path, why);
}

} // namespace zellmar
