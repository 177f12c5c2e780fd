/*
 * Drives the log-in scene with taps, the back key and log-in results, and checks the recorded
 * shell calls, the message boxes and the scene on show afterwards. Results arrive straight through
 * loginResult() or through the core module, which holds the scene as its listener. A press starts
 * a provider's log-in and puts up a waiting layer; a failure takes that away and shows a box, a
 * success brings the lobby. Taps count once the title has settled, so tests that press buttons
 * begin with startSettled() or step the frames themselves.
 */
#include "engine/nodes/LayerColor.h"
#include "src/net/KxServerSettings.h"
#include "src/screens/KxMobileLoginScene.h"
#include "tests/src/screens/ScreenModuleFixture.h"

namespace screentest {
namespace {

class KxMobileLoginSceneTest : public ScreenModuleTest {
protected:
    KxMobileLoginScene* start() {
        show(KxMobileLoginScene::createScene(false));
        return top<KxMobileLoginScene>();
    }
    // The title has come to rest after 0.65 s.
    KxMobileLoginScene* startSettled() {
        KxMobileLoginScene* scene = start();
        // 45 frames are 0.75 s, which leaves 0.1 s to spare. A tap made too early is ignored
        // without any error.
        steps(45);
        return scene;
    }
};

TEST_F(KxMobileLoginSceneTest, TheRegionChoosesTheProviderAndTheTermsPage) {
    struct Case {
        KxRegion region;
        bool weChat;
        const char* login;
        const char* page;
    };
    const Case cases[] = {{kRegionChinese, true, "weChatLogin", "/zt/vorlink/service/cn.html"},
                          {kRegionEnglish, false, "facebookLogin", "/zt/vorlink/service/en.html"},
                          {kRegionArabic, false, "facebookLogin", "/zt/vorlink/service/en.html"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        setRegion(c.region);
        // Emptied before the scene starts, so that entry 0 is the first call recorded for the new
        // start.
        bridge->calls.clear();
        KxMobileLoginScene* scene = startSettled();
        EXPECT_EQ(scene->getWeChatItem()->isVisible(), c.weChat);
        EXPECT_EQ(scene->getFacebookItem()->isVisible(), !c.weChat);
        EXPECT_EQ(bridge->calls.at(0), "gaScreen:登录界面");
        tap(scene->getTermsItem());
        EXPECT_EQ(bridge->calls.back(), "openUrl:" + kStaticContentHost() + c.page);
        tap(c.weChat ? scene->getWeChatItem() : scene->getFacebookItem());
        EXPECT_EQ(calls(c.login), 1);
        // Counting both providers shows that the hidden one was not called as well, and that
        // opening the terms does not use up the log-in press.
        EXPECT_EQ(calls("weChatLogin") + calls("facebookLogin"), 1);
    }
}

TEST_F(KxMobileLoginSceneTest, PressesCountOnlyAfterTheTitleHasSettledAndOneAtATime) {
    KxMobileLoginScene* scene = start();
    steps(30);  // 0.5 s: the title still moves
    tap(scene->getFacebookItem());
    tap(scene->getTermsItem());
    EXPECT_EQ(calls("facebookLogin"), 0);
    EXPECT_EQ(calls("openUrl"), 0);
    EXPECT_TRUE(scene->isBusy());
    // The 30 frames, one frame in each of the two taps and these 10 make 42, or 0.7 s, which is
    // past the title's 0.65 s.
    steps(10);
    EXPECT_FALSE(scene->isBusy());
    tap(scene->getFacebookItem());
    EXPECT_EQ(calls("facebookLogin"), 1);
    // The event is the last record, so it follows the log-in call.
    EXPECT_EQ(bridge->calls.back(), "gaEvent:按钮点击,facebook登录按钮,facebook登录按钮");
    ASSERT_NE(scene->getWaitingLayer(), nullptr);
    EXPECT_EQ(scene->getWaitingLayer()->getOpacity(), 200);
    tap(scene->getFacebookItem());
    EXPECT_EQ(calls("facebookLogin"), 1);
    EXPECT_TRUE(module->isLoginCallbackWaiting());
}

TEST_F(KxMobileLoginSceneTest, AFailureShowsItsTextAndFreesTheButtons) {
    struct Case {
        std::size_t bytes;
        float boxWidth;
    };
    // The limit is 150 bytes: a text of 150 still gets the box 490 wide, one of 151 the box 620
    // wide.
    for (const Case& c : {Case{150, 490}, Case{151, 620}}) {
        KxMobileLoginScene* scene = startSettled();
        tap(scene->getFacebookItem());
        const std::string text(c.bytes, 'f');
        scene->loginResult(0, text);
        steps(20);
        EXPECT_EQ(scene->getWaitingLayer(), nullptr);
        EXPECT_FALSE(scene->isBusy());
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0]->buttons().size(), 1u);
        EXPECT_EQ(boxes()[0]->getContentLabel()->getString(), text);
        EXPECT_FLOAT_EQ(boxes()[0]->getBackground()->getContentSize().width, c.boxWidth);
        pressBox(0);
        EXPECT_TRUE(boxes().empty());
    }
}

TEST_F(KxMobileLoginSceneTest, TheProvidersFailureThroughTheModuleReachesTheScene) {
    KxMobileLoginScene* scene = startSettled();
    tap(scene->getFacebookItem());
    // The scene is not called directly here: the module has to pass the failure on to its
    // listener. The expected text is the key followed by the region, 1 for English.
    module->onSocialAuth(1, "", 13);
    steps(20);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->getContentLabel()->getString(), "facebookLoginTip@1");
}

TEST_F(KxMobileLoginSceneTest, SuccessShowsTheLobbyWithoutABox) {
    KxMobileLoginScene* scene = startSettled();
    EXPECT_EQ(module->getGameServerLiserner(), scene);
    scene->loginResult(1, "");
    steps(1);
    EXPECT_NE(top<KxMatchScene>(), nullptr);
    EXPECT_TRUE(boxes().empty());
    // The change to the lobby must have ended this scene's role as listener, or later results
    // would still be sent to it.
    EXPECT_NE(module->getGameServerLiserner(), static_cast<GameServerLiserner*>(scene));
}

TEST_F(KxMobileLoginSceneTest, TheBackKeyAsksOnceAtATime) {
    start();  // the back key works also while busy
    keyBack();
    keyBack();
    steps(20);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->getContentLabel()->getString(), "exitApplication@1");
    EXPECT_EQ(boxes()[0]->buttons().size(), 2u);
    pressBox(1);
    EXPECT_TRUE(boxes().empty());
    // Asking again must work after a refusal, so the guard against a second box has to end with
    // the first one.
    keyBack();
    steps(20);
    ASSERT_EQ(boxes().size(), 1u);
    pressBox(0);
    steps(1);
    EXPECT_TRUE(director().isEnded());
    // Leaving here ends the director without asking for a process exit, while the update path of
    // the welcome scene does both.
    EXPECT_FALSE(engine::Application::isProcessExitRequested());
}

}  // namespace
}  // namespace screentest
