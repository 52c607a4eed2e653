/*
 * Appends debugging traces of the proof-number tree to a text file in the current directory.
 * dumpLayersAbove builds one string from the node and every ancestor, each ancestor followed by
 * all of its children, and hands it to appendToDumpFile, which passes it to appendFileAtomically
 * and ignores any failure.
 */
#include "search/dump.h"

#include <cerrno>
#include <string>
#include <unistd.h>

#include "core/atomic_file.h"
#include "core/report.h"

namespace zellmar {

namespace {

constexpr const char* kDumpFile = "5_common_output.txt";

// The current directory however long it is; empty when it cannot be read.
std::string currentDirectory() {
    std::string dir(256, '\0');
    for (;;) {
        // getcwd fails with ERANGE when the buffer is too short, so the buffer doubles (256, 512,
        // 1024, ...) until the path fits. Any other error gives an empty string, and the file is
        // then skipped. The NUL padding is cut off at the first NUL.
        if (getcwd(dir.data(), dir.size())) {
            dir.resize(dir.find('\0'));
            return dir;
        }
        if (errno != ERANGE) return {};
        dir.resize(dir.size() * 2);
    }
}

std::string nodeText(const char* lead, const PNNode* node, const char* tail) {
    // A node at (7,7) with proof 2, disproof 5 and value 0 reads "(7,7),<type>,2,5-0" between lead
    // and tail.
    return format("%s(%d,%d),%s,%d,%d-%d%s", lead, node->x, node->y, typeName(node->type),
                  node->proof, node->disproof, node->value, tail);
}

} // namespace

void appendToDumpFile(const char* text) {
    if (!text) return;
    const std::string dir = currentDirectory();
    if (dir.empty()) return;
    std::string ignored; // the dump is a debugging aid: a failure goes unsaid
    appendFileAtomically(dir + "/" + kDumpFile, text, ignored);
}

void dumpLayersAbove(const PNNode* node) {
    if (!node) return;
    std::string text = "\n [=============== print_layer_up ================================";
    text += nodeText("\n", node, " ");
    // Each ancestor starts a new line marked " ||", and its children follow on that same line,
    // each ending in "-> ".
    for (const PNNode* up = node->parent; up; up = up->parent) {
        text += nodeText("\n", up, " ||");
        for (const PNNode* p = up->child; p; p = p->next) text += nodeText("", p, "-> ");
    }
    text += "\n==]";
    appendToDumpFile(text.c_str());
}

} // namespace zellmar
