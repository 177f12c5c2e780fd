/*
 * Tests the file-backed store through its public calls: exact bytes in keys and values,
 * persistence across reopening, behaviour without a usable file, and use from two threads. Each
 * test declares its folder before the stores in it, so the stores are destroyed first.
 */
#include "engine/data/KeyValueStore.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/engine/data/TempDir.h"

using engine::KeyValueStore;

TEST(KeyValueStoreTest, KeysAndValuesAreBinarySafeBytes) {
    testutil::TempDir dir;
    KeyValueStore store(dir.file("localFile.db"));
    ASSERT_TRUE(store.isOpen());
    // Quotes, zero bytes, invalid UTF-8 and empty texts show that keys and values are handled as
    // data with a length, neither cut at a zero byte nor read as part of a statement.
    const std::pair<std::string, std::string> items[] = {
        {"http://example.test/a.png?x=1&y='2'", "localImageFiles/i_0.im"},
        {"'; DROP TABLE data; --", "still here"},
        {std::string("k\0ey", 4), std::string("v\0al\xff", 5)},
        {"\xed\xa0\xbd\xed\xb8\x80", "\x80\x81"},
        {"", "empty key"},
        {"empty value", ""},
        {"imageIndexEnd", "0"},
    };
    for (const auto& [k, v] : items) EXPECT_TRUE(store.setItem(k, v));
    for (const auto& [k, v] : items) {
        // find() tells a stored empty value from a missing key; getItem() returns "" for both.
        ASSERT_TRUE(store.find(k).has_value());
        EXPECT_EQ(*store.find(k), v);
    }
    EXPECT_FALSE(store.find("k").has_value());  // a prefix of the key with a zero byte
    EXPECT_FALSE(store.find("never stored").has_value());
    EXPECT_EQ(store.getItem("never stored"), "");

    // Setting an existing key replaces its value, which the reopened store confirms.
    EXPECT_TRUE(store.setItem("imageIndexEnd", "1"));
    EXPECT_TRUE(store.removeItem("empty value"));
    store.close();
    // A closed store reads as missing instead of failing hard.
    EXPECT_FALSE(store.find("imageIndexEnd").has_value());

    // A second store on the same file shows that the changes, the removal included, reached the
    // file.
    KeyValueStore reopened(dir.file("localFile.db"));
    EXPECT_EQ(reopened.getItem("imageIndexEnd"), "1");
    EXPECT_EQ(reopened.getItem("'; DROP TABLE data; --"), "still here");
    EXPECT_EQ(reopened.getItem(std::string("k\0ey", 4)), std::string("v\0al\xff", 5));
    EXPECT_FALSE(reopened.find("empty value").has_value());
}

TEST(KeyValueStoreTest, UnusableStoreReadsMissingAndWritesNothing) {
    testutil::TempDir dir;
    dir.write("localImageFiles", "a plain file where the folder should be");
    dir.write("notadb.db", "this is not a database file, only text bytes of some length......");
    const std::string before = dir.read("notadb.db");

    // Three ways to fail: a plain file stands where the folder should be, the file is not a
    // database, and the folder does not exist.
    for (const std::string& path : {dir.file("localImageFiles/localFile.db"), dir.file("notadb.db"),
                                    dir.file("missing/dir/x.db")}) {
        KeyValueStore store;
        EXPECT_FALSE(store.open(path)) << path;
        EXPECT_FALSE(store.isOpen());
        EXPECT_FALSE(store.setItem("url", "name"));
        EXPECT_FALSE(store.find("url").has_value());
        EXPECT_EQ(store.getItem("url"), "");
        EXPECT_FALSE(store.removeItem("url"));
    }
    // The failed open and the refused writes must leave a foreign file byte for byte as it was.
    EXPECT_EQ(dir.read("notadb.db"), before);
    EXPECT_EQ(dir.read("localImageFiles"), "a plain file where the folder should be");

    KeyValueStore never;
    EXPECT_FALSE(never.setItem("a", "b"));
    EXPECT_EQ(never.getItem("a"), "");
}

TEST(KeyValueStoreTest, ThreadsMayShareOneStore) {
    testutil::TempDir dir;
    KeyValueStore store(dir.file("kv.db"));
    auto work = [&store](int t) {
        for (int i = 0; i < 50; ++i) {
            // The thread number in the key keeps the two threads' entries apart, so each must read
            // back exactly what it has just written.
            std::string key = std::to_string(t) + "/" + std::to_string(i);
            EXPECT_TRUE(store.setItem(key, key));
            EXPECT_EQ(store.getItem(key), key);
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    EXPECT_EQ(store.getItem("1/49"), "1/49");
}
