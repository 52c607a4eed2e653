#include "search/dump.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "core/report.h"

namespace zellmar {

namespace {

constexpr const char* kDumpFile = "5_common_output.txt";

// The current directory however long it is; empty when it cannot be read.
std::string currentDirectory() {
    std::string dir(256, '\0');
    for (;;) {
        if (getcwd(dir.data(), dir.size())) {
            dir.resize(dir.find('\0'));
            return dir;
        }
        if (errno != ERANGE) return {};
        dir.resize(dir.size() * 2);
    }
}

std::string nodeText(const char* lead, const PNNode* node, const char* tail) {
    return format("%s(%d,%d),%s,%d,%d-%d%s", lead, node->x, node->y, typeName(node->type),
                  node->proof, node->disproof, node->value, tail);
}

} // namespace

void appendToDumpFile(const char* text) {
    if (!text) return;
    const std::string dir = currentDirectory();
    if (dir.empty()) return;
    std::FILE* file = std::fopen((dir + "/" + kDumpFile).c_str(), "ab");
    if (!file) return;
    std::fputs(text, file);
    std::fclose(file);
}

void dumpLayersAbove(const PNNode* node) {
    if (!node) return;
    appendToDumpFile("\n [=============== print_layer_up ================================");
    appendToDumpFile(nodeText("\n", node, " ").c_str());
    for (const PNNode* up = node->parent; up; up = up->parent) {
        appendToDumpFile(nodeText("\n", up, " ||").c_str());
        for (const PNNode* p = up->child; p; p = p->next)
            appendToDumpFile(nodeText("", p, "-> ").c_str());
    }
    appendToDumpFile("\n==]");
}

} // namespace zellmar
