/*
 * Checks the module's thin layer over the shell: calls handed on to the bridge, and answers handed
 * back to a callback or the listener. It also covers the two local ends of a coin purchase, the
 * refusal for lack of coins and the applying of an upload's result, without a server.
 */
#include <cstdlib>

#include "engine/scene/Scene.h"
#include "src/net/KxUploadDataRequest.h"
#include "src/screens/KxBuyWaitingLayer.h"
#include "src/screens/KxMessageBox.h"
#include "tests/src/core/ModuleFixture.h"

namespace coretest {
namespace {

using ShellPassThroughTest = ModuleTest;

TEST_F(ShellPassThroughTest, ClientVersionCarriesTheShellsText) {
    EXPECT_EQ(module->getClientVersion(), "brindolay-1.0");
    bridge->currentVersion = "";
    EXPECT_EQ(module->getClientVersion(), "brindolay-");
}

// The callback is used up by the first answer, so results 2 and then 0 reach it as just 2. An
// answer that nobody waits for is ignored.
TEST_F(ShellPassThroughTest, VersionCheckCallsBackOnce) {
    std::vector<int> results;
    module->onCheckVersionResult(0);  // nobody waits
    module->checkVersion([&](int r) { results.push_back(r); });
    EXPECT_EQ(bridge->calls.back(), "checkVersionWithHostName:" + PindrokeModule::getUpdateCheckHost());
    module->onCheckVersionResult(2);
    module->onCheckVersionResult(0);
    EXPECT_EQ(results, std::vector<int>{2});

    // A second check before the answer replaces the first callback.
    std::vector<int> first, second;
    module->checkVersion([&](int r) { first.push_back(r); });
    module->checkVersion([&](int r) { second.push_back(r); });
    module->onCheckVersionResult(1);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<int>{1});
}

// The module refuses to read frames until an opponent is set. It must do so before touching the
// bridge, or the waiting frame would be used up.
TEST_F(ShellPassThroughTest, PeerFramesNeedAnOpponent) {
    const std::uint8_t frame[6] = {1, 2, 3, 4, 5, 6};
    bridge->setPeerVideoData(frame, 6, 2, 2, 90, true);
    std::uint8_t* buffer = nullptr;
    std::int32_t w = 0, h = 0, r = 0;
    bool flag = false;
    EXPECT_FALSE(module->getPeerVideoData(buffer, w, h, r, flag));
    EXPECT_EQ(buffer, nullptr);
    // The frame is still there for the bridge's own reader.
    ASSERT_TRUE(bridge->getPeerVideoData(buffer, w, h, r, flag));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(r, 90);
    // A successful read hands the buffer to the caller, who releases it with `free`.
    std::free(buffer);
}

TEST_F(ShellPassThroughTest, PassThroughsReachTheirShellMethods) {
    module->mediaInit(true);
    module->mediaRelease();
    module->openUrl("http://x/terms");
    module->gaScreen("lobby");
    module->popFeedback();
    module->shareRecordShot("/p.png");
    EXPECT_TRUE(module->getPeerVideoFrame(1, "shot1"));
    EXPECT_EQ(module->getShotPathWithName("shot1"), "/shots/shot1");
    module->onPeerVideoDataComing();
    // The log also fixes the order. `getShotPathWithName` leaves no entry in it, and
    // `onPeerVideoDataComing` goes the other way, to the listener.
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{"beginMedia", "endMedia", "openUrl:http://x/terms",
                                                       "gaScreen:lobby", "startFeedBack", "shareRecordShot:/p.png",
                                                       "getPeerFrame:1,shot1"}));
    EXPECT_EQ(listener.log, (std::vector<std::string>{"peerVideoDataComing"}));
}

TEST_F(ShellPassThroughTest, BuyGoodsWithoutEnoughCoinsShowsTheMessageOnly) {
    engine::Scene* scene = engine::Scene::create();
    // The message box is looked for among the running scene's children, so a scene has to be
    // running before the purchase.
    engine::Director::instance().runWithScene(scene);
    steps(1);
    KxUserData::getInstance()->getUserInfo().gold = 80;
    // The price of 100 is above the 80 coins held, so the purchase stops before any waiting layer
    // is shown or coins are taken.
    module->buyGoods(0, 5, 100);
    EXPECT_EQ(KxBuyWaitingLayer::shown(), nullptr);
    int boxes = 0;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* box = dynamic_cast<KxMessageBox*>(child)) {
            ++boxes;
            EXPECT_EQ(box->getLocalZOrder(), KxMessageBox::kZOrder);
        }
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(KxUserData::getInstance()->getUserInfo().gold, 80);
}

TEST_F(ShellPassThroughTest, AcceptedPurchaseAppliesTheTotalsOnce) {
    engine::Director::instance().runWithScene(engine::Scene::create());
    steps(1);
    KxUserInfo& own = KxUserData::getInstance()->getUserInfo();
    own.gold = 100;
    own.matchCard = 2;
    KxClearData::instance()->setPower(4);

    auto* request = new KxUploadDataRequest();
    // The request carries the totals worked out for the purchase. They replace the user's values
    // and are not added: 2 cards become 7, not 9.
    request->goldTotal = 0;
    request->matchCardTotal = 7;
    request->powerTotal = 4;
    KxBuyWaitingLayer::showWaiting();
    // The reply "{}" holds no totals, so the new values can come only from the request.
    module->uploadProductCallback(0, "{}", request);
    EXPECT_EQ(KxBuyWaitingLayer::shown(), nullptr);
    EXPECT_EQ(own.gold, 0);
    EXPECT_EQ(own.matchCard, 7);
    EXPECT_EQ(KxClearData::instance()->getPower(), 4);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"userDataUpdate"}));

    auto* refused = new KxUploadDataRequest();
    refused->goldTotal = 55;
    // A failed upload changes nothing: the gold stays at 0 in spite of the 55 in the request, and
    // the listener hears no second update.
    module->uploadProductCallback(-1, "", refused);
    EXPECT_EQ(own.gold, 0);
    EXPECT_EQ(listener.log.size(), 1u);
}

}  // namespace
}  // namespace coretest
