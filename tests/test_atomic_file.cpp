/*
 * Checks the atomic file writer inside a fresh temporary directory for each test. Files are made
 * through AtomicFile, writeFileAtomically or appendFileAtomically, and the tests then check their
 * contents, permission bits and the directory's entry count. The entry count is what shows that no
 * temporary file is left behind after a write is dropped, refused or committed. The tests rely on
 * POSIX calls: mkdtemp, chmod, stat, mkfifo and symlink.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/atomic_file.h"

namespace zellmar {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the trailing XXXXXX in place, so the pattern must be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/zellmar-writer-XXXXXX";
        dir_ = mkdtemp(pattern);
    }
    // remove_all deletes the directory with everything still in it, so no test sees another test's
    // files.
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / name).string(); }
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void put(const std::string& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    // Nothing but the named files: no temporary file is left behind.
    size_t entries() const {
        // directory_iterator skips only the dot entries, so a hidden leftover temporary file would
        // still raise this count.
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }

    fs::path dir_;
};

TEST_F(AtomicFileTest, ReplacesWholeOrNotAtAll) {
    const std::string target = path("record.psq");
    put(target, "old");
    // This mode must still be on the file after writeFileAtomically replaces it, which the stat
    // below checks.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    std::string why;
    {
        AtomicFile file;
        ASSERT_TRUE(file.open(target, why)) << why;
        file.write("half a rec");
        // Dropped without commit: the old contents stay.
    }
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(entries(), 1u);

    ASSERT_TRUE(writeFileAtomically(target, "new", why)) << why;
    EXPECT_EQ(read(target), "new");
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, WithoutReplacingNeverWritesOverAFile) {
    const std::string key = path("secret.key");
    std::string why;
    AtomicFile file;
    // With false as the last argument the writer must not replace an existing file. A new file
    // gets mode 0600, which the check on fresh.key confirms.
    ASSERT_TRUE(file.open(key, why, 0600, false)) << why;
    file.write("seed\n");
    // Someone makes the file meanwhile: it is kept, the new data goes.
    put(key, "theirs");
    EXPECT_FALSE(file.commit(why));
    EXPECT_EQ(read(key), "theirs");
    EXPECT_EQ(entries(), 1u);

    // Once the file exists, opening fails at once, and why holds the system's text for EEXIST.
    EXPECT_FALSE(file.open(key, why, 0600, false));
    EXPECT_EQ(why, "File exists");

    const std::string fresh = path("fresh.key");
    ASSERT_TRUE(file.open(fresh, why, 0600, false)) << why;
    file.write("seed\n");
    ASSERT_TRUE(file.commit(why)) << why;
    struct stat st {};
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(read(fresh), "seed\n");
    // The two entries are secret.key and fresh.key, so the refused commit left nothing behind.
    EXPECT_EQ(entries(), 2u);
}

TEST_F(AtomicFileTest, AppendsToRegularFilesOnly) {
    const std::string log = path("dump.txt");
    std::string why;
    ASSERT_TRUE(appendFileAtomically(log, "one", why)) << why;
    ASSERT_TRUE(appendFileAtomically(log, " two", why)) << why;
    EXPECT_EQ(read(log), "one two");

    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // A FIFO is refused with a message that names its file type.
    EXPECT_FALSE(appendFileAtomically(fifo, "x", why));
    EXPECT_EQ(why, "it is a FIFO, not a regular file");
    ASSERT_EQ(symlink("dump.txt", path("link").c_str()), 0);
    // Appending through a symlink writes to the file it points to and leaves the link itself in
    // place, as is_symlink confirms.
    ASSERT_TRUE(appendFileAtomically(path("link"), " three", why)) << why;
    EXPECT_EQ(read(log), "one two three");
    EXPECT_TRUE(fs::is_symlink(path("link")));
    // The three entries are dump.txt, fifo and link.
    EXPECT_EQ(entries(), 3u);
}

} // namespace
} // namespace zellmar
