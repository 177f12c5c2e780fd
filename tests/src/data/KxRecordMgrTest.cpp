/*
 * Checks the duel history, which KxRecordMgr keeps in one property list per user, in a folder
 * named after the user id. A test makes a record current, saves it with a result, and then reads
 * it back through the manager or straight from the file. The file holds the oldest game first and
 * at most fifty, while the manager returns new objects with the newest first. Other tests cover
 * the ownership of the current record, odd user ids, damaged files and a writer killed in the
 * middle of its work.
 */
#include "src/data/KxRecordMgr.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Random.h"
#include "engine/data/PropertyList.h"
#include "engine/data/Value.h"
#include "tests/src/data/DataFixture.h"

namespace {

using engine::PropertyList;
using engine::Value;

// An opponent's name as it arrives from the Java side: an emoji as two 3-byte
// surrogate codes, beside the characters that XML must escape.
const std::string kAwkwardText = "<&\"> \xed\xa0\xbd\xed\xb8\x80 Zo\xc3\xab '";

class KxRecordMgrTest : public testutil::DataFixture {
protected:
    // The manager is a singleton, so it is freed here to keep a current record from reaching the
    // next test.
    void TearDown() override {
        KxRecordMgr::freeInstance();
        DataFixture::TearDown();
    }

    KxRecordMgr& mgr() { return *KxRecordMgr::getInstance(); }

    // Makes a record that differs by n, owned only by the returned pointer. The dates all have ten
    // digits, so comparing them as texts gives the same order as comparing them as numbers.
    static engine::RefPtr<KxGameRecord> record(const std::string& id, int n = 0) {
        auto r = engine::RefPtr<KxGameRecord>::adopt(new KxGameRecord());
        r->id = id;
        r->nickName = "nick" + std::to_string(n);
        r->date = std::to_string(1700000000 + n);
        r->peerShotName = r->date + ".png";
        return r;
    }

    // Plays one duel: the save writes the file and lets go of the record before this returns, and
    // a result of 2 is the default.
    void play(const std::string& id, int n, int result = 2) {
        auto r = record(id, n);
        mgr().setCurrentRecord(r.get());
        mgr().saveRecordWithResult(result);
    }

    // The path of the temporary folder already ends in a slash, so the user id is appended
    // directly.
    std::string userDir() const { return dir.path() + userId; }
    std::string historyPath() const { return userDir() + "/gameRecord.plist"; }
    // Reads the file without the manager, which shows the stored order and the stored types.
    Value fileRecords() const { return PropertyList::readDictionary(historyPath())["record"]; }

    // Returns the names in a folder, or an empty list if it cannot be opened.
    std::vector<std::string> listDir(const std::string& path) const {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(path.c_str())) {
            while (dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
            ::closedir(d);
        }
        // The system returns entries in no fixed order, so they are sorted to make two listings
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(KxRecordMgrTest, FirstDuelMakesThePrivateFolderAndOneRecord) {
    play("peer-1", 1);
    struct stat st {};
    ASSERT_EQ(::stat(userDir().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file-type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(historyPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the history is the owner's only";
    PropertyList::Status status;
    Value root = PropertyList::readDictionary(historyPath(), &status);
    ASSERT_EQ(status, PropertyList::Status::Ok);
    ASSERT_EQ(root.size(), 1u);
    ASSERT_EQ(root["record"].size(), 1u);
    // All twelve fields are written, including those the test left at their defaults.
    EXPECT_EQ(root["record"].at(0).size(), 12u);
    EXPECT_EQ(root["record"].at(0)["isWin"], Value(2));
    EXPECT_EQ(root["record"].at(0)["id"], Value("peer-1"));
    // Saving also clears the current record, so one duel cannot be stored twice.
    EXPECT_EQ(mgr().getCurrentRecord(), nullptr);
}

TEST_F(KxRecordMgrTest, AllTwelveKeysRoundTripWithAwkwardTexts) {
    // The texts mix markup characters, quotes, double blanks and surrogate codes that are not
    // valid UTF-8, all of which must come back byte for byte.
    auto r = record(kAwkwardText);
    r->headUrl = "http://h.example/a.png?x=1&y=<2>";
    r->nickName = kAwkwardText;
    r->sex = 1;
    r->lac = "Cairo  " + kAwkwardText;
    r->distance = "111.3 km";
    r->date = "1700000000";
    r->peerShotName = "1700000000.png";
    r->makIndex = 3;
    r->socialType = 13;
    r->socialId = "fb\"<&>";
    mgr().setCurrentRecord(r.get());
    mgr().saveRecordWithResult(1);
    KxGameRecordArray got = mgr().getRecordArr();
    ASSERT_EQ(got.size(), 1u);
    const KxGameRecord& g = *got[0];
    // The manager reads from the file and does not hand back the object that was saved.
    EXPECT_NE(&g, r.get());
    EXPECT_EQ(g.id, kAwkwardText);
    EXPECT_EQ(g.headUrl, r->headUrl);
    EXPECT_EQ(g.nickName, kAwkwardText);
    EXPECT_EQ(g.sex, 1);
    EXPECT_EQ(g.lac, r->lac);
    EXPECT_EQ(g.distance, "111.3 km");
    EXPECT_EQ(g.date, "1700000000");
    EXPECT_EQ(g.peerShotName, "1700000000.png");
    // The result comes from the argument of the save; the test never set this field.
    EXPECT_EQ(g.isWin, 1);
    EXPECT_EQ(g.makIndex, 3);
    EXPECT_EQ(g.socialType, 13);
    EXPECT_EQ(g.socialId, "fb\"<&>");
    // Texts are string elements and numbers integer elements.
    Value stored = fileRecords().at(0);
    for (const char* key : {"id", "headUrl", "nickName", "lac", "distance", "date", "peerShotName", "socialId"})
        EXPECT_TRUE(stored[key].isString()) << key;
    for (const char* key : {"sex", "isWin", "makIndex", "socialType"}) EXPECT_TRUE(stored[key].isInt()) << key;
}

TEST_F(KxRecordMgrTest, KeepsTheNewestFiftyAndReadsNewestFirst) {
    // Multiples of 3 go to live-b with result 0 and the rest to live-a. With 51 games the limit of
    // fifty pushes out exactly one, game 1, which belongs to live-a.
    for (int n = 1; n <= 51; ++n) play(n % 3 ? "live-a" : "live-b", n, n % 3);
    Value stored = fileRecords();
    ASSERT_EQ(stored.size(), 50u);
    EXPECT_EQ(stored.at(0)["nickName"], Value("nick2"));  // the first game is gone
    EXPECT_EQ(stored.at(49)["nickName"], Value("nick51"));
    KxGameRecordArray all = mgr().getRecordArr();
    ASSERT_EQ(all.size(), 50u);
    // Index 0 is game 51 and index 49 is game 2, the reverse of the file.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(all[i]->nickName, "nick" + std::to_string(51 - i));
    KxGameRecordArray b = mgr().getRecordArrWithId("live-b");
    // The dropped game was not one of these, so all 17 multiples of 3 up to 51 remain.
    ASSERT_EQ(b.size(), 17u);  // 3, 6, ..., 48, 51
    EXPECT_EQ(b.front()->nickName, "nick51");
    EXPECT_EQ(b.back()->nickName, "nick3");
    for (std::size_t i = 1; i < b.size(); ++i) EXPECT_GT(b[i - 1]->date, b[i]->date);
    // Two reads never share record objects.
    EXPECT_NE(mgr().getRecordArr()[0].get(), all[0].get());
}

TEST_F(KxRecordMgrTest, RecordedVideoGamesAreKeptApartFromLiveOpponents) {
    const std::string video = "http://v.example/bot7.mp4";
    play(video, 1);
    play("live-a", 2);
    play(video, 3);
    EXPECT_EQ(mgr().getRecordArrWithId("live-a").size(), 1u);
    EXPECT_EQ(mgr().getRecordArrWithId(video).size(), 2u);
    // One character less must not match, so neither a prefix nor a similar address counts as the
    // same opponent.
    EXPECT_TRUE(mgr().getRecordArrWithId("http://v.example/bot7.mp").empty());  // byte-wise equality
}

TEST_F(KxRecordMgrTest, OldRecordsWithoutSocialKeysReadAsNone) {
    // No save has run yet, so the test has to create the folder before it writes the file.
    ASSERT_TRUE(engine::FileUtils::createDirectories(userDir()));
    Value old = Value::object();
    old.set("id", "p");
    old.set("nickName", "old");
    old.set("isWin", 2);
    old.set("socialId", "ignored without socialType");
    Value root = Value::object();
    root["record"].append(old);
    ASSERT_TRUE(PropertyList::writeFile(historyPath(), root));
    KxGameRecordArray got = mgr().getRecordArr();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->socialType, 0);
    // A stored "socialId" counts only together with "socialType".
    EXPECT_EQ(got[0]->socialId, "");
    EXPECT_EQ(got[0]->makIndex, 0);
    EXPECT_EQ(got[0]->headUrl, "");
    EXPECT_EQ(got[0]->isWin, 2);
    // Saving into such a file keeps the old record beside the new one.
    play("q", 2);
    EXPECT_EQ(mgr().getRecordArr().size(), 2u);
}

TEST_F(KxRecordMgrTest, CurrentRecordIsHeldUntilSavedOrReplaced) {
    KxGameRecord* r = KxGameRecord::create();  // autoreleased, as the lobby makes it
    EXPECT_EQ(r->isWin, -1);
    mgr().setCurrentRecord(r);
    // One reference belongs to the autorelease pool and one to the manager.
    EXPECT_EQ(r->referenceCount(), 2u);
    // Setting the same record again must neither add a reference nor release the object on the
    // way.
    mgr().setCurrentRecord(r);
    EXPECT_EQ(r->referenceCount(), 2u);
    auto other = record("x");
    mgr().setCurrentRecord(other.get());  // the first one is dropped unsaved
    EXPECT_EQ(r->referenceCount(), 1u);
    // This gives up the last reference to the first record, so r must not be used after it.
    engine::AutoreleasePool::instance().drain();
    mgr().saveRecordWithResult(0);
    // The save releases the manager's reference, leaving only the one held by the test.
    EXPECT_EQ(other->referenceCount(), 1u);
    EXPECT_EQ(other->isWin, 0);
    mgr().saveRecordWithResult(2);  // nothing current: nothing saved
    // Only the save with result 0 reached the file; the one after it had nothing to write.
    EXPECT_EQ(fileRecords().size(), 1u);
}

TEST_F(KxRecordMgrTest, NoCurrentRecordWritesNoFile) {
    mgr().saveRecordWithResult(2);
    EXPECT_FALSE(engine::FileUtils::instance().isFileExist(historyPath()));
    EXPECT_FALSE(mgr().getPeerShot(1));
    // Without a current record the request must not even reach the hook.
    EXPECT_TRUE(shots.empty());
}

TEST_F(KxRecordMgrTest, ScreenshotCallsGoToTheCoreModule) {
    auto r = record("peer", 5);
    mgr().setCurrentRecord(r.get());
    EXPECT_TRUE(mgr().getPeerShot(1));
    ASSERT_EQ(shots.size(), 1u);
    // The file name is taken from the current record and the number is passed on unchanged.
    EXPECT_EQ(shots[0], (std::pair<int, std::string>{1, "1700000005.png"}));
    EXPECT_EQ(mgr().getShotPathWithName("a.png"), "/shots/a.png");
    KxDataHooks::get().getShotPathWithName = nullptr;
    // With no hook set the answer is an empty path.
    EXPECT_EQ(mgr().getShotPathWithName("a.png"), "");
}

TEST_F(KxRecordMgrTest, UserIdsThatAreNotAPlainFolderNameHaveNoHistory) {
    // The listing is compared again at the end, so a file or folder made by any of the bad ids
    // would show up.
    std::vector<std::string> before = listDir(dir.path());
    for (std::string bad : {std::string(""), std::string("."), std::string(".."), std::string("../x"),
                            std::string("a/b"), std::string("/"), std::string("a\0b", 3)}) {
        userId = bad;
        EXPECT_EQ(mgr().getRecordFilePath(), "") << bad;
        play("peer", 1);
        EXPECT_TRUE(mgr().getRecordArr().empty());
        // The record is dropped even though there is nowhere to save it.
        EXPECT_EQ(mgr().getCurrentRecord(), nullptr);
    }
    EXPECT_EQ(listDir(dir.path()), before);
    EXPECT_FALSE(engine::FileUtils::instance().isFileExist(dir.path() + "gameRecord.plist"));
    userId = "..a";  // odd, but one plain component
    EXPECT_EQ(mgr().getRecordFilePath(), dir.path() + "..a/gameRecord.plist");
}

TEST_F(KxRecordMgrTest, DamagedFileIsMovedAsideNeverOverAnEarlierOne) {
    ASSERT_TRUE(engine::FileUtils::createDirectories(userDir()));
    // The text stops inside the first record, so it begins like a real history but does not parse.
    const std::string first = "<plist><dict><key>record</key><array><dict>";  // cut short
    ASSERT_TRUE(engine::FileUtils::writeFileAtomic(historyPath(), first));
    EXPECT_TRUE(mgr().getRecordArr().empty());
    play("p", 1);
    EXPECT_EQ(fileRecords().size(), 1u);
    // The damaged bytes are kept unchanged under a new name, while the save starts a new history.
    EXPECT_EQ(dir.read(userId + "/gameRecord.plist.bad"), first);
    const std::string second = "not a property list at all";
    ASSERT_TRUE(engine::FileUtils::writeFileAtomic(historyPath(), second));
    play("p", 2);
    // The name ".bad" is taken, so the second damaged file gets ".bad1" and the first one stays as
    // it was.
    EXPECT_EQ(dir.read(userId + "/gameRecord.plist.bad"), first);
    EXPECT_EQ(dir.read(userId + "/gameRecord.plist.bad1"), second);
    EXPECT_EQ(mgr().getRecordArr().size(), 1u);
    // A root that is not a dictionary is damaged too.
    ASSERT_TRUE(PropertyList::writeFile(historyPath(), Value("just text")));
    play("p", 3);
    EXPECT_TRUE(engine::FileUtils::instance().isFileExist(userDir() + "/gameRecord.plist.bad2"));
    // The readable text is no history either: it is set aside, and only the new game is listed.
    EXPECT_EQ(mgr().getRecordArr().size(), 1u);
}

TEST_F(KxRecordMgrTest, ReadableFileWithoutRecordsStartsAfresh) {
    ASSERT_TRUE(engine::FileUtils::createDirectories(userDir()));
    // This file parses and has a dictionary as its root, so it is not damaged; only its "record"
    // entry has the wrong type.
    Value root = Value::object();
    root.set("something", "else");
    root.set("record", "not an array");
    ASSERT_TRUE(PropertyList::writeFile(historyPath(), root));
    EXPECT_TRUE(mgr().getRecordArr().empty());
    play("p", 1);
    EXPECT_EQ(fileRecords().size(), 1u);
    // Neither a ".bad" copy nor a temporary file may be left beside the history.
    EXPECT_EQ(listDir(userDir()), std::vector<std::string>{"gameRecord.plist"});
}

TEST_F(KxRecordMgrTest, EachUserHasAHistoryOfTheirOwn) {
    userId = "alice";
    play("p", 1);
    play("p", 2);
    KxRecordMgr::freeInstance();  // log-out
    EXPECT_EQ(KxRecordMgr::mRecordMgr, nullptr);
    userId = "bob";
    // Alice's two games must not show up under the new id.
    EXPECT_TRUE(mgr().getRecordArr().empty());
    play("p", 3);
    EXPECT_EQ(mgr().getRecordArr().size(), 1u);
    // The manager is not freed this time, so it has to work out the path from the user id at each
    // call.
    userId = "alice";
    EXPECT_EQ(mgr().getRecordArr().size(), 2u);
}

// A writer killed at any moment leaves either the file before or the file
// after one save: never a torn or empty one.
TEST_F(KxRecordMgrTest, WriterKilledWhileSavingLeavesTheOldOrTheNewFile) {
    constexpr int kRounds = 12;
    // With fifty games stored, each further save drops one and adds one, so the count of fifty
    // holds for the file before and after any save.
    for (int n = 1; n <= 50; ++n) play("seed", n);  // a full history
    int saved = 50;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        // Waiting for 0 to 7 saves and then spinning up to three million steps spreads the kill
        // over different moments, the first save of a round included.
        std::uint32_t waitSaves = engine::Random::instance().arc4randomUniform(8);
        std::uint32_t spin = engine::Random::instance().arc4randomUniform(3000000);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            // The numbers go on from the last known game, so the newest name in the file tells how
            // many saves took effect.
            for (int n = saved + 1; n < saved + 100000; ++n) {
                play("peer", n);
                char one = 1;
                // One byte is sent after each finished save, so the parent's count can be behind
                // the file by one save but never ahead of it.
                if (::write(progress[1], &one, 1) != 1) break;
            }
            ::_exit(0);
        }
        ::close(progress[1]);
        // Let the child finish a random number of saves, then spin a random while.
        std::uint32_t seen = 0;
        while (seen < waitSaves) {
            pollfd p{progress[0], POLLIN, 0};
            // The limit of 20 seconds turns a stuck child into a failed test instead of an endless
            // wait.
            ASSERT_EQ(::poll(&p, 1, 20000), 1) << "child made no progress";
            char buf[64];
            ssize_t got = ::read(progress[0], buf, sizeof buf);
            ASSERT_GT(got, 0);
            seen += static_cast<std::uint32_t>(got);
        }
        // The empty assembly statement keeps the compiler from removing the loop.
        for (std::uint32_t i = 0; i < spin; ++i) asm volatile("" ::: "memory");
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child makes sure that nothing writes to the file while it is examined.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        char buf[4096];
        // Bytes may still be in the pipe from saves after the wait. The parent has closed its own
        // write end and the child is dead, so reading ends once they are used up.
        ssize_t got;
        while ((got = ::read(progress[0], buf, sizeof buf)) > 0) seen += static_cast<std::uint32_t>(got);
        ::close(progress[0]);

        PropertyList::Status st;
        Value root = PropertyList::readDictionary(historyPath(), &st);
        ASSERT_EQ(st, PropertyList::Status::Ok);
        const Value& records = root["record"];
        ASSERT_EQ(records.size(), 50u);
        // The games must be consecutive and end with the last reported save or the one after it.
        int last = std::stoi(records.at(49)["nickName"].asString().substr(4));
        EXPECT_GE(last, saved + static_cast<int>(seen));
        // The extra one covers a kill between the finished save and its byte: from 50 with 3 bytes
        // seen, the last game is 53 or 54.
        EXPECT_LE(last, saved + static_cast<int>(seen) + 1);
        for (int i = 0; i < 50; ++i) {
            ASSERT_EQ(records.at(i).size(), 12u);
            // If the last game is 53, the file must run from game 4 to game 53 without a gap.
            EXPECT_EQ(records.at(i)["nickName"].asString(), "nick" + std::to_string(last - 49 + i));
        }
        // The next round builds on what is really in the file, not on the number of bytes seen.
        saved = last;
    }
}

}  // namespace
