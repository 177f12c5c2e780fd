// Application start, background and foreground over a recording shell bridge.
#include <gtest/gtest.h>

#include "src/data/KxDataHooks.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "src/core/CrashReport.h"
#include "src/core/PindrokeApplication.h"
#include "src/core/android/PindrokeNatives.h"
#include "src/media/KxAudioEngine.h"
#include "src/media/KxAudioEngineInterfaceAndroid.h"
#include "src/screens/KxWelcomeScene.h"
#include "tests/src/core/CoreFixture.h"

namespace {

// A first-scene factory is set through a static function, so it outlives the application object of
// the test that set it. The teardown clears it, or later tests in this process would launch into
// that scene.
class PindrokeApplicationTest : public coretest::CoreFixture {
protected:
    void TearDown() override {
        // The factory in AGivenFirstSceneRuns captures a local variable by reference, so calling
        // it after that test has returned would write through a dangling reference.
        PindrokeApplication::setFirstSceneFactory(nullptr);
        CoreFixture::TearDown();
    }
};

TEST_F(PindrokeApplicationTest, LaunchSetsUpScreenFoldersRegionAndRunsTheFirstScene) {
    engine::LogCapture log;
    PindrokeApplication app;
    app.setDeviceLanguage(engine::LanguageType::English);
    ASSERT_TRUE(app.launch());
    auto& d = engine::Director::instance();
    EXPECT_EQ(d.getDesignResolutionSize().width, 640);
    EXPECT_EQ(d.getDesignResolutionSize().height, 1136);
    EXPECT_EQ(d.getResolutionPolicy(), engine::ResolutionPolicy::ShowAll);
    EXPECT_FALSE(d.isDisplayStats());
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 60.0);
    // Comparing whole vectors checks the order of the folders as well as their names.
    EXPECT_EQ(engine::FileUtils::instance().searchPaths(),
              (std::vector<std::string>{"clearAnimate", "brindolayPic", "clearMusic", "clearPets", "clearPic",
                                        "clearPicEn", "clearPicAr", "countryFlag"}));
    EXPECT_TRUE(CrashReport::isInitialised());
    EXPECT_EQ(CrashReport::initialisedAppId(), "518274603");
    EXPECT_EQ(KxLocalize::getRegion(), kRegionEnglish);
    EXPECT_TRUE(KxClearData::instance()->getOnlineGame());
    // The data seams reach the real request, module and sound engine.
    EXPECT_TRUE(KxDataHooks::get().uploadData && KxDataHooks::get().getPeerVideoFrame &&
                KxDataHooks::get().getShotPathWithName);
    // The module is not made at launch.
    EXPECT_EQ(PindrokeModule::existingInstance(), nullptr);
    step();
    // The first scene is the welcome scene.
    ASSERT_NE(d.getRunningScene(), nullptr);
    // Asserted before index 0 is read below, because a scene without children would make that
    // access invalid.
    ASSERT_EQ(d.getRunningScene()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<KxWelcomeScene*>(d.getRunningScene()->getChildren()[0]), nullptr);
}

TEST_F(PindrokeApplicationTest, TheDeviceLanguageChoosesTheRegion) {
    struct Case {
        engine::LanguageType language;
        KxRegion region;
    };
    // Chinese gives 0 and Arabic 2. Japanese and Other expect 1, the same as English, which is the
    // fallback for a language with no region of its own.
    const Case cases[] = {{engine::LanguageType::Chinese, 0}, {engine::LanguageType::Arabic, 2},
                          {engine::LanguageType::English, 1}, {engine::LanguageType::Japanese, 1},
                          {engine::LanguageType::Other, 1}};
    for (const Case& c : cases) {
        // Region and director are shared between passes. Without the reset, a region left by the
        // case before could satisfy the check: English, Japanese and Other all expect 1.
        KxLocalize::reset();
        engine::Director::instance().reset();
        PindrokeApplication app;
        app.setDeviceLanguage(c.language);
        app.launch();
        EXPECT_EQ(KxLocalize::getRegion(), c.region) << static_cast<int>(c.language);
    }
}

TEST_F(PindrokeApplicationTest, AGivenFirstSceneRuns) {
    engine::Scene* made = nullptr;
    // The factory also stores its scene in made, so the last check compares identity: another
    // scene of the same type would fail it.
    PindrokeApplication::setFirstSceneFactory([&] { return made = engine::Scene::create(); });
    PindrokeApplication app;
    app.launch();
    step();
    EXPECT_EQ(engine::Director::instance().getRunningScene(), made);
}

TEST_F(PindrokeApplicationTest, BackgroundAndForegroundPostOneResumeAfterWhatWaited) {
    PindrokeApplication app;
    app.launch();
    std::vector<std::string> heard;
    coretest::RecordingListener listener(&heard);
    module()->setGameServerLiserner(&listener);
    auto* audio = KxAudioEngine::getInstance()->getInterface();

    // One event is posted before the loop stops and one after, to show that both are held and keep
    // their order.
    PindrokeNatives::postEvent(BotVideoDidEnd);
    app.enterBackground();
    EXPECT_TRUE(audio->isInBackground());
    EXPECT_FALSE(engine::Director::instance().isAnimating());
    // Events that arrive while the loop is stopped wait in order.
    PindrokeNatives::postEvent(PeerVideoDataComing);
    // Five steps would be ample for two events if the loop were running, so silence here means
    // that delivery has stopped.
    step(5);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(bridge()->pendingEvents(), 2u);

    app.enterForeground();
    EXPECT_FALSE(audio->isInBackground());
    EXPECT_TRUE(engine::Director::instance().isAnimating());
    // Only the foreground call has reached the shell so far. The sleep setting follows during the
    // steps below, when the queued resume is handled.
    EXPECT_EQ(shellCalls, std::vector<std::string>{"appEnterForeground"});
    const auto queued = bridge()->queuedEvents();
    // Two events waited and the foreground adds one, so the resume stands at index 2, behind the
    // older ones.
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[2].type, AppResumeActive);
    step(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"onBotVideoDidEnd", "onPeerVideoDataComing", "onAppResume"}));
    EXPECT_EQ(shellCalls, (std::vector<std::string>{"appEnterForeground", "setSystemSleepDisable false"}));
}

TEST_F(PindrokeApplicationTest, ForegroundMakesTheModuleWhenNoneExistsYet) {
    PindrokeApplication app;
    app.launch();
    app.enterBackground();
    app.enterForeground();
    // This test never calls module(), so the instance found here was made by the application's own
    // calls.
    ASSERT_NE(PindrokeModule::existingInstance(), nullptr);
    EXPECT_EQ(bridge()->pendingEvents(), 1u);
    step();
    EXPECT_EQ(bridge()->pendingEvents(), 0u);
}

}  // namespace
