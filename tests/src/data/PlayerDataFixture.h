#pragma once
// Shared set-up of the player-data tests: a settings store in a fresh folder
// for the local data, and a game server that records each call and answers
// when the test says so.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/UserDefaults.h"
#include "src/data/KxClearData.h"
#include "src/data/KxDataHooks.h"
#include "src/data/KxUserDataServer.h"
#include "tests/engine/data/TempDir.h"

namespace playertest {

class RecordingServer : public KxUserDataServer {
public:
    struct Call {
        std::string kind;  // getInfo, getPet, buyPet, uploadScore, uploadData
        std::string text;  // user id, role id, mode or extra data
        int buyCoin = 0;
        int coins = 0;
        int win = 0;
        Reply done;
    };

    void getInfo(const std::string& userId, Reply done) override { add({"getInfo", userId, 0, 0, 0, std::move(done)}); }
    void getPet(Reply done) override { add({"getPet", "", 0, 0, 0, std::move(done)}); }
    void buyPet(const std::string& roleId, int buyCoin, int coins, Reply done) override {
        add({"buyPet", roleId, buyCoin, coins, 0, std::move(done)});
    }
    void uploadScore(const std::string& mode, int win, Reply done) override {
        add({"uploadScore", mode, 0, 0, win, std::move(done)});
    }
    void uploadData(const std::string& extraData, Reply done) override {
        add({"uploadData", extraData, 0, 0, 0, std::move(done)});
    }

    // Completes the oldest unanswered call, which must be of that kind.
    void answer(const std::string& kind, int result, const std::string& reply) {
        ASSERT_LT(next_, calls.size()) << "no call waits for " << kind;
        Call& c = calls[next_++];
        ASSERT_EQ(c.kind, kind);
        Reply done = c.done;
        done(result, reply);
    }
    std::size_t waiting() const { return calls.size() - next_; }

    std::vector<Call> calls;

private:
    void add(Call c) { calls.push_back(std::move(c)); }
    std::size_t next_ = 0;
};

// Local stores on a settings file of their own, for the user "42".
class LocalStore {
public:
    LocalStore() {
        defaults_ = std::make_unique<engine::UserDefaults>(dir_.file("UserDefaults.db"));
        KxDataHooks::get().store = defaults_.get();
        KxDataHooks::get().selfUserId = [] { return std::string("42"); };
        KxDataHooks::get().uploadData = nullptr;
        KxClearData::purgeInstance();
    }
    ~LocalStore() {
        KxClearData::purgeInstance();
        KxDataHooks::get().store = nullptr;
        KxDataHooks::get().selfUserId = nullptr;
    }
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

private:
    testutil::TempDir dir_;
    std::unique_ptr<engine::UserDefaults> defaults_;
};

class LocalStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store_ = std::make_unique<LocalStore>(); }
    void TearDown() override { store_.reset(); }
    int power() const { return KxClearData::instance()->getPower(); }

    std::unique_ptr<LocalStore> store_;
};

}  // namespace playertest
