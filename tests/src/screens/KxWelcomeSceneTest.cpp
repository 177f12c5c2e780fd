/*
 * Runs the welcome scene from its version check to the lobby, the log-in scene or the end of the
 * program. Shell and server calls are recorded, so each test plays the answers itself: first the
 * version result, then, for a stored user, the reply to getInfo and what follows it. The scene
 * either moves on by itself or shows a box whose buttons decide the next step. Tests that need a
 * stored user save it before the scene starts, since it decides between an automatic log-in and
 * the log-in scene.
 */
#include "src/screens/KxMobileLoginScene.h"
#include "src/screens/KxWelcomeScene.h"
#include "tests/src/screens/ScreenModuleFixture.h"

namespace screentest {
namespace {

// Server replies for a complete log-in, the player's and the pets', each an array with one object.
// The values inside attr are numbers written as strings.
const char* kPlayerReply = R"([{"win":4,"total":9,"gold":120,"level":5,"attr":{"userPower":"7","matchCard":"3"}}])";
const char* kPetReply = R"([{"id":1,"attr":{"price":"0"}}])";

class KxWelcomeSceneTest : public ScreenModuleTest {
protected:
    void storeUser() {
        KxUser user;
        user.userId = "42";
        user.nickName = "Ann";
        user.countryCode = "US";
        user.mobile = "555";
        user.account = "ann";
        // A JSON list kept as plain text in the field. The session below and the user id 42 come
        // back in the shell call that the successful log-in test expects.
        user.tcpServer = R"(["127.0.0.1:7000"])";
        KxClearData::instance()->saveUserData("sess-9", user);
    }
    KxWelcomeScene* start() {
        show(KxWelcomeScene::createScene(0));
        return top<KxWelcomeScene>();
    }
    // The version check's answer through the module; the box opens.
    void answerVersion(int result) {
        module->onCheckVersionResult(result);
        // 20 frames are a third of a second, long enough for a box to open before its buttons are
        // pressed.
        steps(20);
    }
    int getInfoCalls() const {
        int n = 0;
        // Adds 1 for a match and 0 otherwise. The total covers the whole test, so a loop has to
        // compare it before and after a round.
        for (const auto& c : server->calls) n += c.kind == "getInfo";
        return n;
    }
};

TEST_F(KxWelcomeSceneTest, EntryShowsTheLoadingAnimationAndChecksTheVersion) {
    KxWelcomeScene* welcome = start();
    ASSERT_NE(welcome, nullptr);
    EXPECT_NE(welcome->getLoadingNode(), nullptr);
    EXPECT_FLOAT_EQ(welcome->getLoadingNode()->getPositionX(), 320);
    EXPECT_FLOAT_EQ(welcome->getLoadingNode()->getPositionY(), 450);
    EXPECT_EQ(calls("checkVersionWithHostName:"), 1);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(KxWelcomeSceneTest, EachVersionResultHasItsReaction) {
    struct Case {
        int result;
        bool storedUser;
        std::size_t buttons;  // of the box; 0: none
        const char* text;
        bool logInScene;
        int logIns;  // automatic log-ins started
    };
    // Result 0 goes on, with a stored user to an automatic log-in and without one to the log-in
    // scene. 1 offers an update that can be declined, 2 one that cannot, and 3 and -1 offer a
    // retry whether or not a user is stored.
    const Case cases[] = {
        {0, false, 0, "", true, 0},
        {0, true, 0, "", false, 1},
        {1, true, 2, "newVersion@1", false, 0},
        {2, false, 1, "newVersion@1", false, 0},
        {3, true, 1, "faiedServer@1", false, 0},
        {-1, false, 1, "faiedServer@1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "result " << c.result << (c.storedUser ? " with" : " without") << " user");
        // Stored data outlasts a round, so a case without a user would otherwise find the one
        // saved by an earlier case.
        KxClearData::instance()->clearUserData();
        if (c.storedUser) storeUser();
        const int before = getInfoCalls();
        start();
        answerVersion(c.result);
        EXPECT_EQ(top<KxMobileLoginScene>() != nullptr, c.logInScene);
        EXPECT_EQ(getInfoCalls() - before, c.logIns);
        auto shown = boxes();
        ASSERT_EQ(shown.size(), c.buttons ? 1u : 0u);
        if (!c.buttons) continue;
        EXPECT_EQ(shown[0]->buttons().size(), c.buttons);
        EXPECT_EQ(shown[0]->getContentLabel()->getString(), c.text);
        // The retry prompt's only button is the localized retry picture.
        EXPECT_EQ(shown[0]->buttons()[0]->getName(), c.result == 1 || c.result == 2 ? "ts_qd_en.png" : "ts_cs_en.png");
        if (c.storedUser && c.logIns) {
            server->answer("getInfo", -1, "");
            steps(1);
        }
    }
}

TEST_F(KxWelcomeSceneTest, ConfirmingTheUpdateOpensItAndEndsTheProcess) {
    start();
    answerVersion(1);
    pressBox(0);
    EXPECT_EQ(calls("newVersion:"), 1);
    EXPECT_EQ(bridge->calls.back(), "newVersion:");
    // The exit request must stand as soon as the press has been handled; the end of the director
    // is checked one frame later.
    EXPECT_TRUE(engine::Application::isProcessExitRequested());
    EXPECT_EQ(engine::Application::processExitStatus(), 0);
    steps(1);
    EXPECT_TRUE(director().isEnded());
}

TEST_F(KxWelcomeSceneTest, DecliningAnOfferedUpdateGoesToTheLogInSceneEvenWithAStoredUser) {
    // With result 0 this user would be logged in automatically, so the missing getInfo call below
    // shows that declining skips that path.
    storeUser();
    start();
    answerVersion(1);
    pressBox(1);
    steps(1);
    EXPECT_NE(top<KxMobileLoginScene>(), nullptr);
    EXPECT_EQ(getInfoCalls(), 0);
    EXPECT_EQ(calls("newVersion"), 0);
    EXPECT_FALSE(engine::Application::isProcessExitRequested());
}

TEST_F(KxWelcomeSceneTest, TheRetryPromptChecksAgain) {
    KxWelcomeScene* welcome = start();
    answerVersion(3);
    // The animation gives way to the prompt and has to come back when the new check starts.
    EXPECT_EQ(welcome->getLoadingNode(), nullptr);
    pressBox(0);
    EXPECT_NE(welcome->getLoadingNode(), nullptr);
    // One check on entry and one from the retry.
    EXPECT_EQ(calls("checkVersionWithHostName:"), 2);
    answerVersion(0);
    steps(1);
    EXPECT_NE(top<KxMobileLoginScene>(), nullptr);
}

TEST_F(KxWelcomeSceneTest, TheFirstFailureOffersRetryAndLaterOnesAlsoCancel) {
    storeUser();
    KxWelcomeScene* welcome = start();
    answerVersion(0);
    server->answer("getInfo", -1, "");
    steps(20);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->buttons().size(), 1u);
    EXPECT_EQ(welcome->getLoadingNode(), nullptr);
    EXPECT_NE(boxes()[0]->getContentLabel()->getString().find("get user info failed"), std::string::npos);
    pressBox(0);  // retry: the stored user is loaded anew and logs in again
    EXPECT_NE(welcome->getLoadingNode(), nullptr);
    EXPECT_EQ(getInfoCalls(), 2);
    server->answer("getInfo", -1, "");
    steps(20);
    // The failure count outlasts the retry because the same scene goes on: the second failure
    // makes it 2, and the box gains a cancel button beside the retry.
    ASSERT_EQ(boxes().size(), 1u);
    ASSERT_EQ(boxes()[0]->buttons().size(), 2u);
    EXPECT_EQ(boxes()[0]->buttons()[0]->getName(), "ts_cs_en.png");
    EXPECT_EQ(boxes()[0]->buttons()[1]->getName(), "ts_qx_en.png");
    EXPECT_EQ(welcome->getLoginFailCount(), 2);
    pressBox(1);
    steps(1);
    EXPECT_NE(top<KxMobileLoginScene>(), nullptr);
}

TEST_F(KxWelcomeSceneTest, AnExpiredSessionGoesToTheLogInSceneWithoutABox) {
    storeUser();
    start();
    answerVersion(0);
    // The request itself succeeds with 0 and the error is in the body, unlike the -1 of a failed
    // request. This is not offered for retry: the scene moves on with nothing to press.
    server->answer("getInfo", 0, R"({"error_code":401})");
    steps(1);
    EXPECT_TRUE(boxes().empty());
    steps(1);
    EXPECT_NE(top<KxMobileLoginScene>(), nullptr);
}

TEST_F(KxWelcomeSceneTest, ASuccessfulLogInShowsTheLobbyAndTellsTheShell) {
    storeUser();
    start();
    answerVersion(0);
    // The log-in runs in stages: player data, then pets, then the message server, whose answer
    // completes it and sends the shell call.
    server->answer("getInfo", 0, kPlayerReply);
    server->answer("getPet", 0, kPetReply);
    module->onLoginMessageServer(0);
    EXPECT_EQ(bridge->calls.back(), "onLoginComplete:sess-9,42,0");
    steps(1);
    EXPECT_NE(top<KxMatchScene>(), nullptr);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(KxWelcomeSceneTest, TextsOverOneHundredFiftyBytesTakeTheLargeBox) {
    struct Case {
        std::string text;
        const char* box;
    };
    // Bytes count, not characters: "é" is two bytes.
    std::string utf8;
    // 75 times two bytes is 150, still the small box. Adding x makes 151 bytes in just 76
    // characters, which takes the large one.
    for (int i = 0; i < 75; ++i) utf8 += "\xC3\xA9";
    const Case cases[] = {{std::string(150, 'x'), "ts_bg.png"},
                          {std::string(151, 'x'), "ts_bg1.png"},
                          {utf8, "ts_bg.png"},
                          {utf8 + "x", "ts_bg1.png"}};
    for (const Case& c : cases) {
        // A new scene in each round drops the box of the round before, which boxes() would
        // otherwise find as well.
        KxWelcomeScene* welcome = start();
        welcome->loginResult(0, c.text);
        steps(20);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0]->getContentLabel()->getString(), c.text);
        // With no pictures the fallback width tells the boxes apart: 490 for the small one, 620
        // for the large.
        EXPECT_EQ(boxes()[0]->getBackground()->getContentSize().width, std::string(c.box) == "ts_bg.png" ? 490 : 620)
            << c.text.size();
    }
}

TEST_F(KxWelcomeSceneTest, AnAnswerAfterTheSceneHasGoneDoesNothing) {
    start();
    // The module outlives the scene, so leaving must have cut the link between them before the
    // late answer comes. Result 1 would have shown a box on a welcome scene still running.
    show(engine::Scene::create());
    module->onCheckVersionResult(1);
    steps(2);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(top<KxWelcomeScene>(), nullptr);
}

}  // namespace
}  // namespace screentest
