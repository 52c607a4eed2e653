#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/ui/ui_suites.h"

namespace {

// A settings directory of the run's own (XDG_CONFIG_HOME), so that the
// user's stored new-game choices never reach the tests and the tests' never
// reach the user; removed when the run ends.
struct PrivateSettings {
    std::string path;
    PrivateSettings() {
        char name[] = "/tmp/zellmar-ui-test-XXXXXX";
        if (::mkdtemp(name)) path = name;
        ::setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    }
    ~PrivateSettings() {
        if (!path.empty()) QDir(QString::fromStdString(path)).removeRecursively();
    }
};

} // namespace

// One suite per run: `zellmar-ui-tests <Suite> [QtTest options]`, so that
// each suite starts with fresh global game state.
int main(int argc, char** argv) {
    static PrivateSettings settings;
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <suite> [QtTest options]\nsuites:", argv[0]);
        for (const auto& s : zellmar::ui::testing::suites()) std::fprintf(stderr, " %s", s.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    for (const auto& s : zellmar::ui::testing::suites()) {
        if (std::strcmp(argv[1], s.name) != 0) continue;
        argv[1] = argv[0];
        return s.run(argc - 1, argv + 1);
    }
    std::fprintf(stderr, "no suite %s\n", argv[1]);
    return 2;
}
