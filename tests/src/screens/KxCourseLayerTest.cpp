/*
 * Plays the course layer over the lobby by stepping time and tapping, and checks what each step
 * shows and that the layer leaves the lobby by itself at the end. Taps count only at certain
 * moments: during the greeting and the return they are ignored, so the tests first step past
 * those. The last test sets the shared random-match settings and the player's address and checks
 * which explanation text they select.
 */
#include "engine/data/UserDefaults.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "src/data/KxAdsConfig.h"
#include "src/data/KxDataHooks.h"
#include "src/data/KxUserAddressData.h"
#include "src/screens/KxCourseLayer.h"
#include "tests/src/screens/ScreenModuleFixture.h"

namespace screentest {
namespace {

class KxCourseLayerTest : public ScreenModuleTest {
protected:
    void SetUp() override {
        ScreenModuleTest::SetUp();
        lobby = showLobby();
        // Cleared before create(), so the true value that the first test finds can only come from
        // making the layer.
        KxClearData::instance()->setIsCourseShow(false);
        course = KxCourseLayer::create();
        course->setMatchScene(lobby);
        lobby->addChild(course, KxMatchScene::kDialogZOrder);
        // Keeps the layer alive after the lobby drops it, as inLobby() and the step checks still
        // read through `course`.
        keep = course;
    }
    void TearDown() override {
        // The getters return references into shared objects, so assigning a default value here
        // wipes what a test wrote there.
        KxAdsConfig::getInstance()->getRandomBtnConfig() = KxRandomBtnConfig{};
        KxUserAddressData::getInstance()->getSelfAddress() = KxUserAddress{};
        keep.reset();
        ScreenModuleTest::TearDown();
    }
    // Adding 0.5 rounds to the nearest frame, so a product that falls just under a whole number
    // does not lose a frame. At 60 frames per second, 2.6 s gives 156.
    void seconds(double s) { steps(static_cast<int>(s * kFramesPerSecond + 0.5)); }
    void tapScreen() { tapAt(engine::Vec2(320, 900)); }
    bool inLobby() const { return course->getParent() == lobby; }

    KxMatchScene* lobby = nullptr;
    KxCourseLayer* course = nullptr;
    engine::RefPtr<KxCourseLayer> keep;
};

TEST_F(KxCourseLayerTest, MakingItStoresThatItWasShown) {
    EXPECT_TRUE(KxClearData::instance()->getIsCourseShow());
    EXPECT_TRUE(KxDataHooks::get().store->getBool("isCourseShow"));
}

TEST_F(KxCourseLayerTest, ThreeTapsLeadThroughItsSteps) {
    seconds(1.0);
    tapScreen();  // the greeting takes no taps
    EXPECT_EQ(course->getStep(), 0);
    EXPECT_FALSE(course->getBubble()->isVisible());
    // Together with the first second this makes 3.6 s, by which time the greeting is over and taps
    // are accepted.
    seconds(2.6);
    EXPECT_TRUE(course->getBubble()->isVisible());
    EXPECT_TRUE(course->isTapEnabled());

    tapScreen();
    EXPECT_EQ(course->getStep(), 1);
    EXPECT_TRUE(course->getPage()->isVisible());
    EXPECT_FALSE(course->getBubble()->isVisible());
    EXPECT_FALSE(course->getTapHint()->isVisible());

    tapScreen();
    EXPECT_EQ(course->getStep(), 2);
    EXPECT_FALSE(course->getPage()->isVisible());
    seconds(1.0);
    tapScreen();  // the return takes no taps
    EXPECT_EQ(course->getStep(), 2);
    seconds(0.6);
    EXPECT_TRUE(course->getBubble()->isVisible());

    tapScreen();
    EXPECT_EQ(course->getStep(), 3);
    const int told = 1 * kFramesPerSecond;
    // Taps on every tenth frame of the last stretch, stopping just short of one second. These
    // extra taps may push the step past 3, but must neither end the layer early nor keep it beyond
    // its time.
    for (int frame = 1; frame < told - 2; ++frame) {
        if (frame % 10 == 0) {
            tapScreen();
        } else {
            steps(1);
        }
    }
    EXPECT_TRUE(inLobby());
    EXPECT_GT(course->getStep(), 3);
    steps(4);
    EXPECT_FALSE(inLobby());
}

TEST_F(KxCourseLayerTest, TwoFingersOrACancelledTouchCountAtMostOneTap) {
    // Waits until taps are accepted; before that, a step of 0 would prove nothing about the
    // cancelled touch.
    seconds(3.6);
    // A cancelled touch counts nothing.
    input().injectTouchBegan(0, engine::Vec2(100, 100));
    input().injectTouchCancelled(0, engine::Vec2(100, 100));
    steps(1);
    EXPECT_EQ(course->getStep(), 0);
    // Two fingers: only the first one's end counts.
    input().injectTouchBegan(0, engine::Vec2(100, 100));
    input().injectTouchBegan(1, engine::Vec2(200, 200));
    // The second finger lifts first and is ignored, then the first one's end counts, so the step
    // goes from 0 to 1 and not to 2.
    input().injectTouchEnded(1, engine::Vec2(200, 200));
    input().injectTouchEnded(0, engine::Vec2(100, 100));
    steps(1);
    EXPECT_EQ(course->getStep(), 1);
    EXPECT_TRUE(course->getPage()->isVisible());
    // It goes on to the end.
    tapScreen();
    seconds(1.6);
    tapScreen();
    // The last step lasts about one second, so after 1.1 s the layer must have gone.
    seconds(1.1);
    EXPECT_FALSE(inLobby());
}

TEST_F(KxCourseLayerTest, TheExplanationPageFollowsTheRandomMatchSettings) {
    struct Case {
        bool on;
        int gender;
        std::vector<std::string> countries;
        int sex;
        const char* country;
        const char* key;
    };
    const Case cases[] = {
        {true, -1, {}, 0, "US", "xsyd"},
        {false, -1, {}, 0, "US", "xsyd_no_match"},
        {true, -1, {"US", "CN"}, 0, "US", "xsyd_no_match"},
        {true, -1, {"USA"}, 0, "US", "xsyd"},
        {true, 1, {}, 1, "US", "xsyd_no_match"},
        {true, 1, {}, 0, "US", "xsyd"},
    };
    // The gender and country settings exclude players. Gender 1 turns away sex 1 but not sex 0,
    // and -1 turns away nobody. The list {"US", "CN"} excludes a player from "US", while {"USA"}
    // does not, so whole codes are compared and not parts of them.
    for (const Case& c : cases) {
        KxRandomBtnConfig& config = KxAdsConfig::getInstance()->getRandomBtnConfig();
        config.on = c.on;
        config.gender = c.gender;
        config.countries = c.countries;
        KxUserAddress& self = KxUserAddressData::getInstance()->getSelfAddress();
        self.sex = c.sex;
        self.country = c.country;
        // explanationKey() is static and reads the two shared objects when called, so every case
        // takes effect without a new layer.
        EXPECT_STREQ(KxCourseLayer::explanationKey(), c.key) << c.on << c.gender << c.sex;
    }
}

}  // namespace
}  // namespace screentest
