#include "src/net/KxUserInfoRequest.h"

#include "engine/data/Json.h"
#include "src/net/KxBuyPetRequest.h"
#include "src/net/KxSocialAuthRequest.h"
#include "src/net/KxUploadDataRequest.h"
#include "src/net/KxUploadScoreRequest.h"
#include "src/net/KxUserPetRequest.h"
#include "tests/src/net/NetTestSupport.h"

namespace {

using engine::Json;
using engine::Value;

// A log-in and the player's data as the receivers read them, all through the
// request classes and the stand-in game server.
class KxUserInfoRequestTest : public nettest::NetTest {
protected:
    // Sends one request through `send` and returns the parsed reply; the
    // receiver reads getRoleId / getWhich where it has them, then releases.
    Value exchange(const std::function<void(RequestCallback)>& send, std::int32_t* result = nullptr) {
        // The callback writes to these locals by reference, so exchange() has to keep stepping
        // frames until it has run.
        bool done = false;
        Value reply;
        send([&](std::int32_t r, const std::string& text, void* request) {
            done = true;
            if (result) *result = r;
            reply = Json::parse(text);
            // Drops the reference that `new` gave the request, which is why callers can pass a
            // fresh request without keeping its pointer. It comes last because the request may be
            // gone afterwards.
            static_cast<engine::Ref*>(request)->release();
        });
        EXPECT_TRUE(runUntil([&] { return done; }));
        return reply;
    }
    Value player() {
        // The reply is an array, and its first element is the player's record.
        return exchange([&](RequestCallback cb) { (new KxUserInfoRequest())->getInfo(userId, cb); }).at(0);
    }
    std::string userId;
};

TEST_F(KxUserInfoRequestTest, PlayerDataFollowsPurchasesScoresAndUploads) {
    int which = 0;
    Value login = exchange([&](RequestCallback cb) {
        auto* r = new KxSocialAuthRequest();
        r->setWhich(13);
        // Wraps the callback to read getWhich() first, since `cb` releases the request.
        r->socialAuth(13, "zoe", [&, cb](std::int32_t res, const std::string& text, void* request) {
            which = static_cast<KxSocialAuthRequest*>(request)->getWhich();
            cb(res, text, request);
        });
    });
    EXPECT_EQ(which, 13);
    EXPECT_EQ(login["error_code"].asInt(), 0);
    // The fixture's session source is a lambda that reads this field when called, so a new value
    // needs no second install.
    context.session = login["session_id"].asString();
    userId = login["id"].asString();
    ASSERT_FALSE(context.session.empty());

    Value p = player();
    EXPECT_EQ(p["gold"].asInt(), 100);
    EXPECT_EQ(p["attr"]["userPower"].asString(), "5");
    EXPECT_EQ(p["roles"].size(), 0u);

    Value catalogue = exchange([&](RequestCallback cb) { (new KxUserPetRequest())->getPet(cb); });
    ASSERT_TRUE(catalogue.isArray());
    EXPECT_EQ(catalogue.at(1)["id"].asInt(), 2);
    EXPECT_EQ(catalogue.at(1)["attr"]["price"].asString(), "200");

    // Not enough coins for id 2 at its price; a free grant of it works.
    std::string roleId;
    // 99 is not an expected result, so a callback that never ran can't pass for success.
    std::int32_t result = 99;
    // Passing -1 for `coins` means paying the price, with 200 set as the buy coin, and 0 means a
    // free grant. The role id is copied out before `cb` releases the request.
    auto buy = [&](const std::string& id, std::int32_t coins) {
        return exchange([&](RequestCallback cb) {
            auto* r = new KxBuyPetRequest();
            r->setBuyCoin(coins == -1 ? 200 : 0);
            r->buyPet(id, [&, cb](std::int32_t res, const std::string& text, void* request) {
                roleId = static_cast<KxBuyPetRequest*>(request)->getRoleId();
                cb(res, text, request);
            }, coins);
        }, &result);
    };
    // The player has 100 gold and the price is 200, so the purchase is refused under the key "-1".
    EXPECT_EQ(Json::writeCompact(buy("2", -1)), R"({"-1":{"error_code":"-1"}})");
    Value granted = buy("2", 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(roleId, "2");
    // A successful reply is keyed by the role id, while the entry "-100" carries the player's
    // gold, still 100 because the grant cost nothing.
    EXPECT_EQ(granted[roleId]["expiry"].asString(), "-1");
    EXPECT_EQ(granted["-100"]["gold"].asString(), "100");

    Value score = exchange([&](RequestCallback cb) { (new KxUploadScoreRequest())->uploadScore("2", 2, cb); });
    EXPECT_EQ(score["level"].asInt(), 2);
    // The score upload adds 5 coins to the 100 the player had.
    EXPECT_EQ(score["cur_coins"].asInt(), 105);

    bool uploaded = false;
    (new KxUploadDataRequest())
        ->uploadData(R"({"gold":"300","matchCard":"4","userPower":"9"})",
                     [&](std::int32_t r, const std::string&, engine::Ref* request) {
                         // Set only on result 0, so a failed upload runs out of frames and fails
                         // the assertion below.
                         uploaded = r == 0;
                         request->release();
                     });
    ASSERT_TRUE(runUntil([&] { return uploaded; }));

    p = player();
    // The uploaded 300 replaces the 105 from the score instead of adding to it. The win and level
    // were not in the uploaded data and stay as the score left them.
    EXPECT_EQ(p["gold"].asInt(), 300);
    EXPECT_EQ(p["win"].asInt(), 1);
    EXPECT_EQ(p["level"].asInt(), 2);
    EXPECT_EQ(p["attr"]["matchCard"].asString(), "4");
    EXPECT_EQ(p["attr"]["userPower"].asString(), "9");
    EXPECT_TRUE(p["roles"].hasMember("2"));
}

TEST_F(KxUserInfoRequestTest, AnUnknownSessionIsAnsweredWithErrorCode401) {
    context.session = "expired";
    userId = "10001";
    std::int32_t result = 99;
    Value reply = exchange([&](RequestCallback cb) { (new KxUserInfoRequest())->getInfo(userId, cb); }, &result);
    // The result code is 0 although the session is refused. The refusal is found only in the
    // reply's error_code, so a receiver must check both.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(reply["error_code"].asInt(), 401);
}

}  // namespace
