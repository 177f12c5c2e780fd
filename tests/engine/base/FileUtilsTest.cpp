/*
 * Exercises file lookup, atomic writes and folder creation on a real temporary folder. The fixture
 * points the process-wide FileUtils at a fresh root for each test and puts the former paths back
 * afterwards. The cases about killed writers, competing writers and cleanup at exit fork child
 * processes, which report through their exit status or a file in the root.
 */
#include "engine/base/FileUtils.h"

#include <gtest/gtest.h>

#include "tests/engine/data/TempDir.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// FileUtils is one shared instance, so the root and search paths a test sets would leak into later
// tests if they were not saved and restored here.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/fileutils-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array.
        root_ = mkdtemp(tmpl);
        // With the slash at the end, tests form paths by plain concatenation.
        root_ += "/";
        auto& f = engine::FileUtils::instance();
        saved_ = f.searchPaths();
        savedRoot_ = f.resourceRoot();
        f.setResourceRoot(root_);
    }
    void TearDown() override {
        auto& f = engine::FileUtils::instance();
        f.setSearchPaths(saved_);
        f.setResourceRoot(savedRoot_);
        std::system(("rm -rf '" + root_ + "'").c_str());
    }
    // Makes the parent folders first, because writeFileAtomic() fails when they are missing. A
    // failed ASSERT_TRUE returns only from put(); the calling test carries on.
    void put(const std::string& rel, const std::string& bytes) {
        auto slash = rel.find_last_of('/');
        if (slash != std::string::npos) engine::FileUtils::createDirectories(root_ + rel.substr(0, slash));
        ASSERT_TRUE(engine::FileUtils::writeFileAtomic(root_ + rel, bytes));
    }
    std::string root_, savedRoot_;
    std::vector<std::string> saved_;
};

TEST_F(FileUtilsTest, SearchFoldersAreTriedInOrder) {
    put("clearPic/a.png", "pic");
    put("clearPicEn/a.png", "en");
    put("clearPicEn/b.png", "b");
    auto& f = engine::FileUtils::instance();
    f.setSearchPaths({"clearPic", "clearPicEn"});
    // Both folders hold a.png and the first one listed wins; b.png is found only after clearPic
    // has been tried.
    EXPECT_EQ(f.fullPathForFilename("a.png"), root_ + "clearPic/a.png");
    EXPECT_EQ(f.fullPathForFilename("b.png"), root_ + "clearPicEn/b.png");
    EXPECT_EQ(f.fullPathForFilename("missing.png"), "");
    // An absolute path comes back as it is, without a search.
    EXPECT_EQ(f.fullPathForFilename(root_ + "clearPicEn/b.png"), root_ + "clearPicEn/b.png");
    EXPECT_EQ(*f.getFileData(f.fullPathForFilename("a.png")), "pic");
    EXPECT_FALSE(f.getFileData(root_ + "nope").has_value());
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeAndKeepsBinaryBytes) {
    // The explicit length keeps the zero byte and what follows it; without it the string would end
    // after "a".
    std::string bytes("a\0b\xff", 4);
    put("x.bin", "old");
    put("x.bin", bytes);
    EXPECT_EQ(*engine::FileUtils::instance().getFileData(root_ + "x.bin"), bytes);
    struct stat st {};
    ASSERT_EQ(stat((root_ + "x.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The file lock, not the name or age, tells a leftover from a temporary still in use.
TEST_F(FileUtilsTest, StaleTemporaryOfAKilledWriterDoesNotPileUp) {
    // A writer killed while its temporary was open leaves it unlocked.
    const std::string killed = "h.plist.tmp.4242.7";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int fd = ::open((root_ + killed).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(fd, "half", 4) != 4) _exit(1);
        // SIGKILL lets no cleanup run, and the kernel drops the lock with the process, so a
        // four-byte unlocked file remains.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child whose setup failed leaves through _exit(1) and is caught here, as it was not ended
    // by a signal.
    ASSERT_TRUE(WIFSIGNALED(status));
    // A writer that is still at work holds its temporary locked.
    const std::string live = "h.plist.tmp.4243.0";
    put(live, "busy");
    int liveFd = ::open((root_ + live).c_str(), O_RDONLY);
    ASSERT_GE(liveFd, 0);
    // A flock lock belongs to the open file description, so an attempt through another open()
    // conflicts with it even within this process.
    ASSERT_EQ(flock(liveFd, LOCK_EX), 0);
    put("h.plist.tmp", "half a fi");  // the older fixed name
    put("h.plist.tmpx", "another file");
    // This write does the sweeping: the unlocked 4242 file and the fixed-name one go, while the
    // locked 4243 file stays, and so does h.plist.tmpx, which only shares the beginning of the
    // name.
    put("h.plist", "whole");
    auto& f = engine::FileUtils::instance();
    EXPECT_EQ(*f.getFileData(root_ + "h.plist"), "whole");
    EXPECT_FALSE(f.isFileExist(root_ + "h.plist.tmp"));
    EXPECT_FALSE(f.isFileExist(root_ + killed));
    EXPECT_TRUE(f.isFileExist(root_ + live));
    EXPECT_TRUE(f.isFileExist(root_ + "h.plist.tmpx"));
    ::close(liveFd);
}

// Two children replace one target 300 times each with 65536 equal letters, and read it back after
// every write.
TEST_F(FileUtilsTest, WritersInTwoProcessesNeverPublishAHalfWrittenFile) {
    const std::string target = root_ + "gameRecord.plist";
    constexpr std::size_t kSize = 64 * 1024;
    auto writer = [&](char fill) {
        int bad = 0;
        for (int i = 0; i < 300; ++i) {
            if (!engine::FileUtils::writeFileAtomic(target, std::string(kSize, fill))) ++bad;
            std::optional<std::string> now = engine::FileUtils::instance().getFileData(target);
            // The letter may be the other process's, so only the full size and a single repeated
            // letter are required; a mix of a and b would be a torn file.
            if (!now || now->size() != kSize || now->find_first_not_of(now->front()) != std::string::npos) ++bad;
        }
        // _exit keeps the child from returning into the test runner or running exit handlers
        // inherited from the parent.
        _exit(bad > 0 ? 1 : 0);
    };
    pid_t a = fork();
    ASSERT_GE(a, 0);
    if (a == 0) writer('a');
    pid_t b = fork();
    ASSERT_GE(b, 0);
    if (b == 0) writer('b');
    for (pid_t pid : {a, b}) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed or a half file was seen";
    }
    // Nothing but the target may remain, so each writer's temporaries must be gone too.
    EXPECT_EQ(testutil::filesIn(root_), std::vector<std::string>{"gameRecord.plist"});
}

TEST_F(FileUtilsTest, AtomicWriteIntoMissingFolderFailsAndLeavesNothing) {
    EXPECT_FALSE(engine::FileUtils::writeFileAtomic(root_ + "no/such/x", "data"));
    // Even the first missing level is not created on the way to the failure.
    EXPECT_FALSE(engine::FileUtils::instance().isDirectoryExist(root_ + "no"));
}

TEST_F(FileUtilsTest, CreatedFoldersAreOwnerOnly) {
    ASSERT_TRUE(engine::FileUtils::createDirectories(root_ + "a/b/c"));
    struct stat st {};
    ASSERT_EQ(stat((root_ + "a/b/c").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The writable folder of a child run that ends through exit() (its exit
// handlers included), or "" when the run failed; a fresh folder must be the
// child's own with mode 0700.
std::string writableFolderOfAChild(const std::string& root, const char* given) {
    pid_t pid = fork();
    if (pid == 0) {
        // Set after the fork, so the test process keeps its own environment.
        setenv("TMPDIR", root.c_str(), 1);
        if (given) setenv("TD_WRITABLE_DIR", given, 1);
        else unsetenv("TD_WRITABLE_DIR");
        const std::string dir = engine::FileUtils::instance().writablePath();
        struct stat st {};
        if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & 0777) != 0700 ||
            st.st_uid != geteuid())
            _exit(1);
        // The folder's name is handed to the parent through a file in the root, since the folder
        // itself may be gone once the child has exited.
        if (!engine::FileUtils::writeFileAtomic(dir + "UserDefaults.db", "settings") ||
            !engine::FileUtils::writeFileAtomic(root + "made", dir))
            _exit(1);
        // Unlike the _exit calls above, this runs the exit handlers, which the caller relies on to
        // see the folder removed.
        std::exit(0);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    return engine::FileUtils::instance().getFileData(root + "made").value_or("");
}

TEST_F(FileUtilsTest, TheDefaultWritableFolderIsFreshPrivateAndGoneAtExit) {
    auto& f = engine::FileUtils::instance();
    // A folder under the usual name made by someone else beforehand is not taken.
    ASSERT_TRUE(engine::FileUtils::createDirectories(root_ + "td-writable-1", 0777));
    std::vector<std::string> made;
    // Two runs show that each child gets a name of its own.
    for (int run = 0; run < 2; ++run) {
        const std::string dir = writableFolderOfAChild(root_, nullptr);
        // rfind with position 0 matches only at the start, so this is a prefix test.
        ASSERT_EQ(dir.rfind(root_ + "td-writable-", 0), 0u) << dir;
        EXPECT_FALSE(f.isDirectoryExist(dir)) << "left behind: " << dir;
        made.push_back(dir);
    }
    EXPECT_NE(made[0], made[1]);
    EXPECT_TRUE(f.isDirectoryExist(root_ + "td-writable-1"));

    // The given folder does not exist yet, so the child's checks also show that it is created with
    // mode 0700. Unlike a default folder, it outlives the child with its contents.
    const std::string given = root_ + "given/";
    EXPECT_EQ(writableFolderOfAChild(root_, given.c_str()), given);
    EXPECT_EQ(*f.getFileData(given + "UserDefaults.db"), "settings");
}

}  // namespace
