// The headless phone's pictures of the screens, and its picture options.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/Image.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/GLContext.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/PhoneOptions.h"
#include "host/ScreenPictures.h"

namespace phone {
namespace {

namespace fs = std::filesystem;

// Steps the engine frame by frame inside the test process and checks which PNG files
// ScreenPictures leaves and what colour some pixels have; a last test parses the picture options.
// The fixture gives each test a reset Director with a 64 x 114 frame and a renderer, and steps()
// moves the engine's time on, so frame counts around kSettleFrames decide when a picture is due.
// start() comes before the first scene, and finish() before the final list is read. Names are
// sorted because a directory walk has no fixed order; their number prefix then puts them in the
// order taken.
std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The Director is one shared instance, so it is reset both before and after a test; scenes of one
// test would otherwise reach into the next.
class ScreenPicturesTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time apart. Tests within one process
    // share the folder, hence the remove_all in SetUp.
    fs::path dir = fs::temp_directory_path() / ("td-screens-" + std::to_string(::getpid()));
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, but TearDown still runs.
        ASSERT_NE(engine::gl::Context::get(), nullptr);
        // Nothing in the fixture makes the folder again, and filesIn() throws when it is missing,
        // so the pictures have to bring it into being.
        fs::remove_all(dir);
        engine::Director::instance().reset();
        // The pixel offsets in the tests are worked out for this size; a change here means
        // changing them too.
        engine::Director::instance().setFrameSize(64, 114);
        std::string error;
        ASSERT_TRUE(chooseRenderer("", true, error)) << error;
    }
    void TearDown() override {
        engine::Director::instance().reset();
        // Takes back the renderer chosen in SetUp, so that it does not stay set for later tests.
        engine::Director::instance().setRenderer(nullptr);
        fs::remove_all(dir);
    }
    // A fixed step of 1/60 s makes durations countable: an action of 40/60 s takes 40 steps,
    // however fast the machine is.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine::Director::instance().step(1.0 / 60);
    }
};

TEST_F(ScreenPicturesTest, APictureFollowsEachSceneChangeAndDialogAndOneEndsTheRun) {
    ScreenPictures pictures(dir.string());
    pictures.start();
    engine::Scene* first = engine::Scene::create();
    first->addChild(engine::LayerColor::create(engine::Color4B(255, 0, 0, 255)));
    engine::Director::instance().runWithScene(first);
    // Two frames more than the settling time, so the picture is due without the test resting on
    // the exact frame.
    steps(ScreenPictures::kSettleFrames + 2);
    // In file names the "::" of the class name appears as "__".
    ASSERT_EQ(filesIn(dir), (std::vector<std::string>{"001-engine__LayerColor.png"}));

    // A dialog over the scene.
    first->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 255, 255), 320, 320), 8);
    steps(ScreenPictures::kSettleFrames + 2);
    // The next scene: its own layers are part of it, not dialogs.
    engine::Scene* second = engine::Scene::create();
    // Added before replaceScene(), so the layer is there when the scene first shows. The blue
    // dialog above was added to a scene already running.
    second->addChild(engine::LayerColor::create(engine::Color4B(0, 255, 0, 255)));
    engine::Director::instance().replaceScene(second);
    // Only three frames pass before finish(), and the second scene must have its own picture 003
    // all the same, besides the final one.
    steps(3);
    pictures.finish();
    // A scene is named after its main layer.
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"001-engine__LayerColor.png", "002-dialog-engine__LayerColor.png",
                                                      "003-engine__LayerColor.png", "004-final.png"}));
    engine::Image* dialog = engine::Image::createWithFile((dir / "002-dialog-engine__LayerColor.png").string());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getWidth(), 64);
    EXPECT_EQ(dialog->getHeight(), 114);
    // Four bytes a pixel, rows from the top: row 110, column 5 is pixel 110 * 64 + 5 = 7045, byte
    // 28180. Byte 2 of a pixel is blue, which the red scene behind the dialog has at 0.
    const std::uint8_t* bottomLeft = &dialog->getData()[(110 * 64 + 5) * 4];
    EXPECT_EQ(bottomLeft[2], 255);  // the dialog covers the bottom left
    engine::Image* last = engine::Image::createWithFile((dir / "004-final.png").string());
    ASSERT_NE(last, nullptr);
    // Row 57, column 32 is the centre: pixel 3680, byte 14720, and + 1 picks its green.
    EXPECT_EQ(last->getData()[(57 * 64 + 32) * 4 + 1], 255);
}

// A dialog that slides in is pictured once it has arrived; one that goes while
// still opening, as the last frame showed it; a dialog inside a dialog too.
TEST_F(ScreenPicturesTest, DialogsArePicturedOnceOpenAndInnerDialogsToo) {
    ScreenPictures pictures(dir.string());
    pictures.start();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(255, 0, 0, 255)));
    engine::Director::instance().runWithScene(scene);
    steps(ScreenPictures::kSettleFrames + 2);

    // Blue slides in from the right over 40 frames.
    engine::LayerColor* sliding = engine::LayerColor::create(engine::Color4B(0, 0, 255, 255));
    // One frame width to the right, so the layer starts out of view.
    sliding->setPosition(64, 0);
    sliding->runAction(engine::MoveTo::create(40.0f / 60, engine::Vec2(0, 0)));
    scene->addChild(sliding, 8);
    // This must end before the 40-frame slide does, or the check below that no picture was taken
    // loses its sense. A much larger kSettleFrames would need a longer slide.
    steps(ScreenPictures::kSettleFrames + 2);
    EXPECT_EQ(filesIn(dir).size(), 1u);  // still sliding: not yet
    // Together with the steps above that makes kSettleFrames + 42 frames: 40 for the slide, the
    // rest for settling.
    steps(40);
    // A green box taking keys, inside the blue dialog, growing while it opens, then gone.
    engine::LayerColor* inner = engine::LayerColor::create(engine::Color4B(0, 255, 0, 255));
    // The inner layer hangs below the dialog, not directly below the scene, and takes keys; the
    // sliding and the brief layer are children of the scene and do not.
    inner->setKeyboardEnabled(true);
    // 2 s are 120 frames, so the action is still running when the layer is removed.
    inner->runAction(engine::ScaleTo::create(2.0f, 1.0f));
    sliding->addChild(inner);
    steps(ScreenPictures::kSettleFrames + 2);
    // The layer is gone before it came to rest, so picture 003 has to come from a frame drawn
    // while it was still there.
    inner->removeFromParentAndCleanup(true);
    steps(2);
    // A red one that goes before it has settled.
    engine::LayerColor* brief = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255));
    scene->addChild(brief, 9);
    steps(2);
    brief->removeFromParentAndCleanup(true);
    steps(2);
    pictures.finish();
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"001-engine__LayerColor.png", "002-dialog-engine__LayerColor.png",
                                                      "003-dialog-engine__LayerColor.png",
                                                      "004-dialog-engine__LayerColor.png", "005-final.png"}));
    // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda must return
    // one. A picture that cannot be loaded gives an empty list, which fails the comparison instead
    // of reading through a null pointer.
    auto centre = [&](const char* file) {
        engine::Image* image = engine::Image::createWithFile((dir / file).string());
        EXPECT_NE(image, nullptr);
        const std::uint8_t* p = image ? &image->getData()[(57 * 64 + 32) * 4] : nullptr;
        return p ? std::vector<int>{p[0], p[1], p[2]} : std::vector<int>{};
    };
    EXPECT_EQ(centre("002-dialog-engine__LayerColor.png"), (std::vector<int>{0, 0, 255}));  // arrived
    EXPECT_EQ(centre("003-dialog-engine__LayerColor.png"), (std::vector<int>{0, 255, 0}));  // as it was
    EXPECT_EQ(centre("004-dialog-engine__LayerColor.png"), (std::vector<int>{255, 0, 0}));
    // Green and red are gone by now, while the blue dialog still covers the red scene.
    EXPECT_EQ(centre("005-final.png"), (std::vector<int>{0, 0, 255}));
}

TEST(PictureOptionsTest, PictureOptionsLandInTheirFieldsAndBadOnesAreRefused) {
    // parseOptions() takes an argv-like array, so a program name goes in front. args is a copy,
    // and the caller's list stays as it was.
    auto parse = [](std::vector<const char*> args, PhoneOptions& o, std::string& error) {
        args.insert(args.begin(), "headless_phone");
        return parseOptions(static_cast<int>(args.size()), args.data(), o, error);
    };
    PhoneOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--duel", "--screens", "/tmp/s", "--capture", "/tmp/c.jpg", "--renderer", "gles2"}, o, error));
    EXPECT_EQ(o.screensDir, "/tmp/s");
    EXPECT_EQ(o.captureFile, "/tmp/c.jpg");
    EXPECT_EQ(o.renderer, "gles2");
    // One value that is not accepted and two options with their value missing. A fresh
    // PhoneOptions for each keeps one case from leaning on another.
    for (std::vector<const char*> bad :
         {std::vector<const char*>{"--renderer", "vulkan"}, {"--screens"}, {"--capture"}}) {
        PhoneOptions p;
        EXPECT_FALSE(parse(bad, p, error)) << bad[0];
    }
    EXPECT_NE(usage().find("--screens"), std::string::npos);
}

}  // namespace
}  // namespace phone
