/*
 * Drives a small application without a window and checks launch, the move to the background and
 * back, the request to end the process, and language codes. The application's callbacks act on the
 * shared Director, so the number of frames that runHeadless returns shows whether the loop was
 * really running. Ending is deferred in both of its forms: the loop stops at the next frame, not
 * at the call.
 */
#include "engine/scene/Application.h"

#include "SceneFixture.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

using ApplicationTest = SceneTest;

class TestApp : public Application {
public:
    std::string log;
    bool applicationDidFinishLaunching() override {
        log += "launch ";
        // The scene is only requested here and becomes the running one with the first frame.
        Director::instance().runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {
        log += "background ";
        // Paired with startAnimation below; while stopped, the director runs no frames.
        Director::instance().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        log += "foreground ";
        Director::instance().startAnimation();
    }
};

TEST_F(ApplicationTest, LaunchRunsOnceAndHeadlessRunStepsFrames) {
    TestApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    // Launches the application by itself. The explicit launch that follows reports success without
    // calling the callback again, so the log has a single entry.
    EXPECT_EQ(app.runHeadless(10), 10u);
    EXPECT_TRUE(app.launch());
    EXPECT_EQ(app.log, "launch ");
    EXPECT_NE(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getTotalFrames() >= 10, true);

    // In the background the loop stops and frames do not run.
    app.enterBackground();
    app.enterBackground();  // a second report changes nothing
    EXPECT_LE(app.runHeadless(5), 1u);  // the next frame applies the end
    app.enterForeground();
    EXPECT_EQ(app.log, "launch background foreground ");
    director().end();
    EXPECT_EQ(app.runHeadless(100), 1u);  // the frame that ends
}

TEST_F(ApplicationTest, AProcessEndRequestEndsTheLoopAtTheNextFrameAndKeepsTheFirstStatus) {
    TestApp app;
    app.runHeadless(1);
    Application::requestProcessExit(0);
    Application::requestProcessExit(3);
    // The first status is 0, so whether a request exists cannot be told from the status alone; it
    // has to be asked separately.
    EXPECT_TRUE(Application::isProcessExitRequested());
    EXPECT_EQ(Application::processExitStatus(), 0);
    EXPECT_FALSE(director().isEnded());
    EXPECT_LE(app.runHeadless(5), 1u);  // the next frame applies the end
    EXPECT_TRUE(director().isEnded());
    // The request is made through static functions and does not belong to app, so the test
    // withdraws it itself.
    Application::clearProcessExitRequest();
    EXPECT_FALSE(Application::isProcessExitRequested());
}

TEST_F(ApplicationTest, DeviceLanguage) {
    TestApp app;
    struct Case {
        const char* code;
        LanguageType type;
    };
    // Only the part before the separator counts, with either a hyphen or an underscore and in
    // either case: AR_eg is read as ar. A code without a type of its own gives Other.
    for (const Case& c : {Case{"zh", LanguageType::Chinese}, Case{"zh-CN", LanguageType::Chinese},
                          Case{"AR_eg", LanguageType::Arabic}, Case{"en", LanguageType::English},
                          Case{"pt", LanguageType::Other}, Case{"", LanguageType::Other}}) {
        SCOPED_TRACE(c.code);
        app.setDeviceLanguageCode(c.code);
        EXPECT_EQ(app.getCurrentLanguage(), c.type);
    }
    app.setDeviceLanguage(LanguageType::Arabic);
    EXPECT_EQ(app.getCurrentLanguageCode(), "ar");
}

}  // namespace
}  // namespace engine::test
