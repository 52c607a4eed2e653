#include <QCoreApplication>
#include <QDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// One directory per process for the settings (a private XDG_CONFIG_HOME) and
// every scratch directory; removed however the process ends, death-test
// children included.
struct TestRoot {
    std::string path;
    TestRoot() {
        char name[] = "/tmp/zellmar-update-test-XXXXXX";
        if (::mkdtemp(name)) path = name;
        ::setenv("ZELLMAR_TEST_ROOT", path.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (path + "/config").c_str(), 1);
    }
    ~TestRoot() {
        if (!path.empty()) QDir(QString::fromStdString(path)).removeRecursively();
    }
};

} // namespace

// The update tests talk only to servers they start on 127.0.0.1, never
// through a proxy.
int main(int argc, char** argv) {
    static TestRoot root;
    for (const char* proxy :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(proxy);
    ::setenv("NO_PROXY", "*", 1);
    ::setenv("no_proxy", "*", 1);
    ::unsetenv("ZELLMAR_UPDATE_SERVER");

    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
