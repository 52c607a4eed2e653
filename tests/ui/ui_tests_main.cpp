#include <QApplication>

#include <cstdio>
#include <cstring>

#include "tests/ui/ui_suites.h"

// One suite per run: `zellmar-ui-tests <Suite> [QtTest options]`, so that
// each suite starts with fresh global game state.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <suite> [QtTest options]\nsuites:", argv[0]);
        for (const auto& s : zellmar::ui::testing::kSuites) std::fprintf(stderr, " %s", s.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    for (const auto& s : zellmar::ui::testing::kSuites) {
        if (std::strcmp(argv[1], s.name) != 0) continue;
        argv[1] = argv[0];
        return s.run(argc - 1, argv + 1);
    }
    std::fprintf(stderr, "no suite %s\n", argv[1]);
    return 2;
}
