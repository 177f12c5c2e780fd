/*
 * Checks a typed key-value store kept in a SQLite file: defaults for absent keys, what survives a
 * flush or a killed process, and what happens when the file is damaged, locked or impossible to
 * create. One helper fills a store with fixed values and another expects exactly those, often
 * through a second UserDefaults opened on the same path. Crashes are staged in a forked child that
 * kills itself, after which the parent opens the file it left behind.
 */
#include "engine/data/UserDefaults.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <thread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/engine/data/TempDir.h"

using engine::UserDefaults;

namespace {

// Both constants contain zero bytes, so their lengths are given; otherwise kBlob would end after
// its first two bytes.
const std::string kBlob("\x10\x27\x00\x00\xff", 5);
const std::string kNick("\xed\xa0\xbd\xed\xb8\x80 n\xff\x00k", 11);

// Keep this in step with expectAll, which checks each key set here.
void setAll(UserDefaults& d) {
    d.setBool("soundMute", true);
    d.setInt("petSelId", 4);
    d.setInt("Language", -1);
    d.setFloat("volume", 0.25f);
    d.setDouble("lat", 39.904211);
    d.setString("me_nickname", kNick);
    d.setString("empty", "");
    d.setData("getRewardsTime_42", kBlob);
}

// Where a default is passed it differs from the stored value, so a lost key cannot go unnoticed:
// petSelId would read 1 instead of 4. The key "empty" shows that a stored empty text is not the
// same as no entry.
void expectAll(const UserDefaults& d) {
    EXPECT_TRUE(d.getBool("soundMute"));
    EXPECT_EQ(d.getInt("petSelId", 1), 4);
    EXPECT_EQ(d.getInt("Language", 7), -1);
    EXPECT_EQ(d.getFloat("volume"), 0.25f);
    EXPECT_EQ(d.getDouble("lat"), 39.904211);
    EXPECT_EQ(d.getString("me_nickname"), kNick);
    EXPECT_TRUE(d.hasKey("empty"));
    EXPECT_EQ(d.getString("empty", "default"), "");
    EXPECT_EQ(d.getData("getRewardsTime_42"), kBlob);
}

// Runs `body` in a child process that ends killed; returns once it is dead.
template <class F>
void inKilledChild(F body) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        // SIGKILL cannot be caught, so nothing is flushed on the way out. A store local to body
        // would already have flushed in its destructor when body returned, which is why the bodies
        // below raise the signal themselves.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Also catches a body that gave up with _exit, since such a child has exited rather than been
    // signalled.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

}  // namespace

TEST(UserDefaultsTest, MissingAndMistypedKeysReadTheDefault) {
    testutil::TempDir dir;
    UserDefaults d(dir.file("ud.db"));
    EXPECT_FALSE(d.getBool("isCourseShow"));
    EXPECT_TRUE(d.getBool("isCourseShow", true));
    EXPECT_EQ(d.getInt("petSelId", 1), 1);
    EXPECT_EQ(d.getFloat("f", 1.5f), 1.5f);
    EXPECT_EQ(d.getDouble("d", 2.5), 2.5);
    EXPECT_EQ(d.getString("userMatchText"), "");
    EXPECT_EQ(d.getString("me_locale", "zh_CN"), "zh_CN");
    EXPECT_EQ(d.getData("getRewardsTime_"), "");
    // The earlier read of this key with a default must not have stored anything.
    EXPECT_FALSE(d.hasKey("petSelId"));

    setAll(d);
    expectAll(d);
    EXPECT_EQ(d.getString("petSelId", "x"), "x");  // an integer is not a text
    EXPECT_EQ(d.getBool("petSelId", false), false);
    EXPECT_EQ(d.getDouble("volume", 9.0), 9.0);   // a float is not a double
    // Data and text are kept apart as well, although both hold bytes.
    EXPECT_EQ(d.getString("getRewardsTime_42"), "");
    d.setString("petSelId", "5");  // the last set decides the type
    EXPECT_EQ(d.getInt("petSelId", 1), 1);
    d.removeKey("petSelId");
    EXPECT_FALSE(d.hasKey("petSelId"));
}

TEST(UserDefaultsTest, FlushedValuesSurviveTheProcessBeingKilled) {
    testutil::TempDir dir;
    const std::string path = dir.file("ud.db");
    inKilledChild([&] {
        UserDefaults d(path);
        setAll(d);
        d.setInt("removed", 1);
        if (!d.flush()) _exit(3);
        d.removeKey("removed");
        d.setInt("petSelId", 8);         // changed, not flushed
        d.setInt("LastShowRandTime", 9);  // new, not flushed
        // This flush writes the removal and both sets above it, so the file holds petSelId 8 and
        // LastShowRandTime 9 when the child dies. The two sets that follow never reach the file.
        if (!d.flush()) _exit(3);
        d.setInt("late", 1);
        d.setString("me_nickname", "unflushed");
        raise(SIGKILL);  // before the destructor could flush
    });
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    UserDefaults d(path);
    ASSERT_TRUE(d.isPersistent());
    // Undoes what the child's second flush changed, so that expectAll applies again. The nickname
    // needs no repair, because its new text was not flushed.
    d.setInt("petSelId", 4);
    d.removeKey("LastShowRandTime");
    expectAll(d);
    EXPECT_FALSE(d.hasKey("removed"));
    EXPECT_FALSE(d.hasKey("late"));
}

TEST(UserDefaultsTest, UnflushedChangesAreLostButTheFileStaysGood) {
    testutil::TempDir dir;
    const std::string path = dir.file("ud.db");
    {
        UserDefaults d(path);
        setAll(d);
    }  // the destructor flushes
    // Neither the 1000 new keys nor the changed soundMute is flushed, so the parent must find
    // exactly the values from the block above.
    inKilledChild([&] {
        UserDefaults d(path);
        for (int i = 0; i < 1000; ++i) d.setInt("k" + std::to_string(i), i);
        d.setBool("soundMute", false);
        raise(SIGKILL);
    });
    UserDefaults d(path);
    expectAll(d);
    EXPECT_FALSE(d.hasKey("k1"));
    d.setInt("after", 2);
    EXPECT_TRUE(d.flush());
    EXPECT_TRUE(d.flush());  // nothing left to write

    d.clear();
    EXPECT_FALSE(d.hasKey("after"));
    d.setInt("kept", 1);
    EXPECT_TRUE(d.flush());
    // Read through a second store while d is still alive, so these answers come from the file and
    // show that clear() was written too.
    UserDefaults cleared(path);
    EXPECT_FALSE(cleared.hasKey("soundMute"));
    EXPECT_EQ(cleared.getInt("kept"), 1);
}

TEST(UserDefaultsTest, DamagedOrUnusableFilesDoNotStopTheStore) {
    testutil::TempDir dir;
    dir.write("ud.db", "not a database, just some bytes that happen to sit here......");
    {
        UserDefaults d(dir.file("ud.db"));
        EXPECT_TRUE(d.isPersistent());
        EXPECT_FALSE(d.hasKey("x"));
        d.setInt("x", 1);
        EXPECT_TRUE(d.flush());
    }
    // The unusable file is kept byte for byte under a ".bad" name while a new store takes its
    // place.
    EXPECT_EQ(dir.read("ud.db.bad"), "not a database, just some bytes that happen to sit here......");
    EXPECT_EQ(UserDefaults(dir.file("ud.db")).getInt("x"), 1);

    dir.write("plain", "a file where a folder should be");
    // "plain" is a file, so nothing can be created below it. The store then works from memory, and
    // flush reports false.
    UserDefaults d(dir.file("plain/ud.db"));
    EXPECT_FALSE(d.isPersistent());
    d.setInt("x", 2);
    EXPECT_EQ(d.getInt("x"), 2);
    EXPECT_FALSE(d.flush());
}

// A store of many pages, so that damage can land past its first page.
std::string bigStore(const testutil::TempDir& dir) {
    {
        // 300 texts of 200 bytes make at least 60000 bytes, far more than the 4096 that one of the
        // damage cases keeps. The block ends before the file is read, so the store has been closed
        // by then.
        UserDefaults d(dir.file("ud.db"));
        for (int i = 0; i < 300; ++i) d.setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
        EXPECT_TRUE(d.flush());
    }
    return dir.read("ud.db");
}

TEST(UserDefaultsTest, AStoreSqliteCallsCorruptIsMovedAsideAndANewOneKeepsValues) {
    struct Damage {
        const char* what;
        std::string (*apply)(std::string);
    };
    // Both cases leave the start of the file whole, including the 100-byte SQLite header, so the
    // damage lies further in.
    const Damage cases[] = {
        {"cut short in the middle", [](std::string f) { return f.substr(0, f.size() / 2); }},
        {"pages past the first overwritten",
         [](std::string f) { return f.substr(0, 4096) + std::string(f.size() - 4096, '\x5a'); }},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps one case's ".bad" file out of the next.
        testutil::TempDir dir;
        const std::string damaged = c.apply(bigStore(dir));
        dir.write("ud.db", damaged);
        {
            UserDefaults d(dir.file("ud.db"));
            ASSERT_TRUE(d.isPersistent());
            // Values from the damaged store are not carried over; the new one starts without them.
            EXPECT_FALSE(d.hasKey("key299"));
            d.setInt("after", 3);
            EXPECT_TRUE(d.flush());
        }
        EXPECT_EQ(dir.read("ud.db.bad"), damaged);
        EXPECT_EQ(UserDefaults(dir.file("ud.db")).getInt("after"), 3);
    }
}

TEST(UserDefaultsTest, AStoreThatIsOnlyBusyIsKeptForTheRun) {
    testutil::TempDir dir;
    const std::string store = bigStore(dir);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("ud.db").c_str(), &holder), SQLITE_OK);
    // Holds the lock from a second connection for as long as the store below lives.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        UserDefaults d(dir.file("ud.db"));  // waits out the busy time-out once
        EXPECT_FALSE(d.isPersistent());
        d.setInt("x", 1);
        EXPECT_EQ(d.getInt("x"), 1);
    }
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // No ".bad" file exists, so a locked store was not taken for a damaged one. Its bytes are
    // unchanged as well: x lived only in memory.
    EXPECT_EQ(dir.read("ud.db.bad"), "<unreadable>");
    EXPECT_EQ(dir.read("ud.db"), store);
    // 299 % 26 is 13, so key299 holds 200 times the letter n.
    EXPECT_EQ(UserDefaults(dir.file("ud.db")).getString("key299"), std::string(200, 'a' + 299 % 26));
}

TEST(UserDefaultsTest, ThreadsMaySetReadAndFlushTogether) {
    testutil::TempDir dir;
    UserDefaults d(dir.file("ud.db"));
    // Each thread uses its own key prefix, so it can expect its value back at once whatever the
    // other one does. Each also flushes four times, at i = 0, 50, 100 and 150, while the other may
    // be setting values.
    auto work = [&d](int t) {
        for (int i = 0; i < 200; ++i) {
            std::string key = "t" + std::to_string(t) + "_" + std::to_string(i);
            d.setInt(key, i);
            EXPECT_EQ(d.getInt(key, -1), i);
            if (i % 50 == 0) d.flush();
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    // Writes what was set after the last flush inside the threads, such as t0_199.
    ASSERT_TRUE(d.flush());
    UserDefaults again(dir.file("ud.db"));
    EXPECT_EQ(again.getInt("t0_199", -1), 199);
    EXPECT_EQ(again.getInt("t1_0", -1), 0);
}

TEST(UserDefaultsTest, AnExistingStoreFileIsNarrowedToOwnerOnly) {
    testutil::TempDir dir;
    std::string path = dir.file("defaults.db");
    { UserDefaults d(path); d.setInt("k", 1); d.flush(); }
    // Widened by hand, so the 0600 found below must come from opening the store again.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    UserDefaults again(path);
    EXPECT_EQ(again.getInt("k"), 1);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
