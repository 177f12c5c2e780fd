/*
 * Exercises the image cache on disk: numbered files i_N.im in one folder, plus a SQLite key-value
 * index that maps a URL to its file and keeps the last used number under imageIndexEnd. The tests
 * store and read through the cache, then look at the files and the index directly to check
 * numbering, failures and the clean-up at start. The cache takes its place from the process-wide
 * writable path, so each test points that path to a temporary folder of its own and restores it
 * afterwards.
 */
#include "src/net/KxLocalImageFile.h"

#include "engine/base/FileUtils.h"
#include "engine/data/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

class KxLocalImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a string literal.
        char tmpl[] = "/tmp/imagecache-XXXXXX";
        root_ = std::string(mkdtemp(tmpl)) + "/";
        auto& files = engine::FileUtils::instance();
        savedWritable_ = files.writablePath();
        files.setWritablePath(root_);
        folder_ = root_ + "localImageFiles/";
    }
    void TearDown() override {
        engine::FileUtils::instance().setWritablePath(savedWritable_);
        std::system(("rm -rf '" + root_ + "'").c_str());
    }
    // Reads through a second store on the same database, so it sees what was really written and
    // not state held by the cache. A missing key gives an empty string.
    std::string index(const std::string& key) {
        engine::KeyValueStore store(folder_ + "localFile.db");
        return store.getItem(key);
    }

    std::string root_, folder_, savedWritable_;
};

TEST_F(KxLocalImageFileTest, FirstStoreOnAFreshDevice) {
    // The mask can only be read by setting it, so it is set to a dummy value and put back at once.
    // The check further down reads it again the same way.
    mode_t mask = umask(022);
    umask(mask);
    KxLocalImageFile cache;
    cache.initFile();
    struct stat st;
    ASSERT_EQ(0, stat(folder_.c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(0700u, st.st_mode & 0777);
    EXPECT_EQ(mask, umask(mask)) << "the file-creation mask changed";
    EXPECT_TRUE(exists(folder_ + "localFile.db"));

    cache.addImageData("http://a/1.png", "first");
    EXPECT_EQ("first", readFile(folder_ + "i_0.im"));
    // The index end is the last number in use and not a count, so it is 0 after one store.
    EXPECT_EQ("0", index("imageIndexEnd"));
    EXPECT_EQ("localImageFiles/i_0.im", index("http://a/1.png"));
    std::string data;
    cache.getImageData("http://a/1.png", data);
    EXPECT_EQ("first", data);
}

TEST_F(KxLocalImageFileTest, SameUrlTwiceGetsANewFileAndKeepsTheOld) {
    KxLocalImageFile cache;
    cache.initFile();
    cache.addImageData("http://a/0", "a");
    cache.addImageData("http://a/1", "b");
    cache.addImageData("http://a/2", "c");
    // The three stores above use numbers 0 to 2, so this URL gets 3 and then 4. Its entry moves to
    // i_4.im, and i_3.im stays on disk.
    cache.addImageData("http://same", "old");
    cache.addImageData("http://same", "new");
    EXPECT_EQ("localImageFiles/i_4.im", index("http://same"));
    EXPECT_EQ("old", readFile(folder_ + "i_3.im"));
    EXPECT_EQ("4", index("imageIndexEnd"));
    std::string data;
    cache.getImageData("http://same", data);
    EXPECT_EQ("new", data);
}

TEST_F(KxLocalImageFileTest, IndexEndWithoutANumberCountsAsZero) {
    // "abc" has no leading digits and counts as 0, so the next file is number 1. "7x" counts as 7
    // and gives 8. The last value is too large for a number and leaves none after it, so the store
    // is given up.
    for (const char* end : {"abc", "7x", "99999999999999999999999"}) {
        SCOPED_TRACE(end);
        std::system(("rm -rf '" + folder_ + "'").c_str());
        KxLocalImageFile cache;
        cache.initFile();
        {
            // The inner block ends this second store before the cache writes to the same database.
            engine::KeyValueStore store(folder_ + "localFile.db");
            store.setItem("imageIndexEnd", end);
        }
        cache.addImageData("http://x", "bytes");
        std::string expected = std::string(end) == "abc" ? "i_1.im" : std::string(end) == "7x" ? "i_8.im" : "";
        if (!expected.empty()) {
            EXPECT_EQ("localImageFiles/" + expected, index("http://x"));
            EXPECT_EQ("bytes", readFile(folder_ + expected));
        } else {
            EXPECT_EQ("", index("http://x")) << "no number is left after the largest one";
        }
    }
}

TEST_F(KxLocalImageFileTest, BinaryDataAndAnyUrlRoundTrip) {
    KxLocalImageFile cache;
    cache.initFile();
    // The length is passed because the literal contains zero bytes; without it the string would
    // end after "GIF89a".
    std::string bytes("GIF89a\0\x01\xff\x00\r\n\x1a", 13);
    const std::string url = "https://h/x?a='1';DROP TABLE t;--&b=\"2\"\n";
    cache.addImageData(url, bytes);
    cache.addImageData("http://empty", "");
    // The marker "keep" shows whether getImageData wrote to the string: a stored empty picture
    // replaces it with nothing, an unknown URL leaves it alone.
    std::string data = "keep";
    cache.getImageData(url, data);
    EXPECT_EQ(bytes, data);
    data = "keep";
    cache.getImageData("http://empty", data);
    EXPECT_EQ("", data);
    data = "keep";
    cache.getImageData("http://never-stored", data);
    EXPECT_EQ("keep", data);
}

TEST_F(KxLocalImageFileTest, MissingFileReadsAsEmptyBytes) {
    KxLocalImageFile cache;
    cache.initFile();
    cache.addImageData("http://gone", "bytes");
    // Only the file goes and its index entry stays, so the lookup counts as a hit and returns
    // empty bytes, just as for a picture stored empty.
    ASSERT_EQ(0, unlink((folder_ + "i_0.im").c_str()));
    std::string data = "keep";
    cache.getImageData("http://gone", data);
    EXPECT_EQ("", data);
}

TEST_F(KxLocalImageFileTest, FileWhereTheFolderShouldBe) {
    // A plain file takes the folder's name, so neither the index nor a picture can be created
    // below it. Each of the two stores prints its message once.
    std::ofstream(root_ + "localImageFiles") << "not a folder";
    KxLocalImageFile cache;
    cache.initFile();
    testing::internal::CaptureStdout();
    cache.addImageData("http://a", "bytes");
    cache.addImageData("http://b", "bytes");
    EXPECT_EQ("Cannot write image file!Cannot write image file!", testing::internal::GetCapturedStdout());
    std::string data = "keep";
    cache.getImageData("http://a", data);
    EXPECT_EQ("keep", data);
    EXPECT_EQ("not a folder", readFile(root_ + "localImageFiles"));
}

TEST_F(KxLocalImageFileTest, FolderThatCannotBeMadeDisablesTheCache) {
    std::ofstream(root_ + "plain") << "x";
    // Here the parent itself is a plain file, so the folder cannot be made at all. Unlike in the
    // test above, a store then prints nothing.
    engine::FileUtils::instance().setWritablePath(root_ + "plain/");
    KxLocalImageFile cache;
    cache.initFile();
    testing::internal::CaptureStdout();
    cache.addImageData("http://a", "bytes");
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    std::string data = "keep";
    cache.getImageData("http://a", data);
    EXPECT_EQ("keep", data);
}

TEST_F(KxLocalImageFileTest, ShortWriteLeavesTheIndexAlone) {
    KxLocalImageFile cache;
    cache.initFile();
    cache.addImageData("http://before", "ok");
    // In a child whose files may not grow past 64 bytes.
    auto storeUnderLimit = [&] {
        // Writing past the size limit raises SIGXFSZ, which kills the process by default. With the
        // signal ignored the write fails instead, and the cache gets to handle it.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        limit.rlim_cur = limit.rlim_max = 64;
        setrlimit(RLIMIT_FSIZE, &limit);
        testing::internal::CaptureStdout();
        cache.addImageData("http://big", std::string(1000, 'x'));
        std::string out = testing::internal::GetCapturedStdout();
        std::string data = "keep";
        cache.getImageData("http://big", data);
        bool ok = out == "write image file failed!" && data == "keep" && index("imageIndexEnd") == "0";
        // Expectations that fail in the child would not reach the parent, so the child collects
        // its checks in one flag and reports it as the exit code.
        _exit(ok ? 0 : 1);
    };
    // EXPECT_EXIT runs the call in a child process, so the lowered limit, which would hit every
    // later write, does not touch the rest of the run.
    EXPECT_EXIT(storeUnderLimit(), testing::ExitedWithCode(0), "");
    // The failed number is used by the next store.
    cache.addImageData("http://next", "n");
    EXPECT_EQ("localImageFiles/i_1.im", index("http://next"));
}

TEST_F(KxLocalImageFileTest, TheEntryAndTheIndexEndAreCommittedTogether) {
    KxLocalImageFile cache;
    cache.initFile();
    cache.addImageData("http://before", "ok");
    // The index refuses the entry of one URL, as a process killed half way would leave it.
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open((folder_ + "localFile.db").c_str(), &db));
    // SQLite never treats text and a blob as equal, so the URL is cast to match a key stored as a
    // blob. The abort makes just this one insert fail.
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db,
                                      "CREATE TRIGGER refuse BEFORE INSERT ON data WHEN NEW.key = "
                                      "CAST('http://refused' AS BLOB) BEGIN SELECT RAISE(ABORT, 'refused'); END",
                                      nullptr, nullptr, nullptr));
    sqlite3_close(db);
    cache.addImageData("http://refused", "lost");
    // Number 1 must not count as used after the refused entry: the index end stays 0, the file is
    // removed, and the next store takes 1 again.
    EXPECT_EQ("0", index("imageIndexEnd"));
    EXPECT_EQ("", index("http://refused"));
    EXPECT_FALSE(exists(folder_ + "i_1.im")) << "a file no entry names";
    cache.addImageData("http://next", "n");
    EXPECT_EQ("localImageFiles/i_1.im", index("http://next"));
    EXPECT_EQ("n", readFile(folder_ + "i_1.im"));
}

TEST_F(KxLocalImageFileTest, FilesNumberedAboveTheIndexEndGoAtTheNextStart) {
    {
        KxLocalImageFile cache;
        cache.initFile();
        cache.addImageData("http://a", "a");
        cache.addImageData("http://b", "b");
    }
    // Two stores leave the index end at 1, so i_2.im and i_17.im lie above it and are deleted.
    // i_x.im carries no number and notes.txt does not fit the pattern, so both stay.
    for (const char* name : {"i_2.im", "i_17.im", "i_x.im", "notes.txt"}) std::ofstream(folder_ + name) << "left";
    KxLocalImageFile cache;
    cache.initFile();
    EXPECT_TRUE(exists(folder_ + "i_0.im"));
    EXPECT_TRUE(exists(folder_ + "i_1.im"));
    EXPECT_FALSE(exists(folder_ + "i_2.im"));
    EXPECT_FALSE(exists(folder_ + "i_17.im"));
    EXPECT_TRUE(exists(folder_ + "i_x.im"));
    EXPECT_TRUE(exists(folder_ + "notes.txt"));
    std::string data;
    cache.getImageData("http://b", data);
    EXPECT_EQ("b", data);
}

TEST_F(KxLocalImageFileTest, OneProcessWideInstance) {
    // This test never calls initFile, so the database can only exist if getInstance sets the cache
    // up itself.
    KxLocalImageFile* a = KxLocalImageFile::getInstance();
    EXPECT_EQ(a, KxLocalImageFile::getInstance());
    EXPECT_TRUE(exists(folder_ + "localFile.db"));
}

}  // namespace
