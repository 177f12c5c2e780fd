// The live video views: frames taken from the core module's mailboxes, fitted,
// turned, mirrored and converted to colour by the video shader.
#include "src/media/ChatVideoLayer.h"

#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "netlib/kxnetwork_test.h"
#include "src/core/PindrokeModule.h"
#include "src/core/android/PindrokeInterfaceAndroid.h"
#include "src/media/YUVSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Frames with known samples go through the bridge, or straight into a sprite, and the outcome is
// read from the screen or from the sprite's state. The pixel tests keep one order: useGL, a
// running scene, a view or sprite, a frame, a step that draws it, then read() and at(). The other
// tests run without GL and look at scale, rotation, mirroring, corners or the sprite's tag.
constexpr double kFrame = 1.0 / 60.0;
using Rgb = std::array<int, 3>;

class FrameBridge : public PindrokeInterfaceAndroid {};

// An I420 frame whose Y, U and V samples come from the functions (x, y in the plane).
std::vector<std::uint8_t> i420(int w, int h, const std::function<int(int, int)>& y, int u, int v) {
    // One byte of Y per pixel plus a quarter of that for U and again for V: 4 by 4 gives 16 + 4 +
    // 4 = 24 bytes. Width and height must be even for the chroma planes to come out right.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * h * 3 / 2);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) bytes[static_cast<std::size_t>(r) * w + c] = static_cast<std::uint8_t>(y(c, r));
    const std::size_t n = static_cast<std::size_t>(w) * h;
    // U directly follows Y, and V takes the rest; in a 4 by 4 frame U is bytes 16 to 19 and V is
    // bytes 20 to 23.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(n), bytes.begin() + static_cast<std::ptrdiff_t>(n + n / 4),
              static_cast<std::uint8_t>(u));
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(n + n / 4), bytes.end(), static_cast<std::uint8_t>(v));
    return bytes;
}

class VideoViewTest : public ::testing::Test {
protected:
    // Whatever an earlier test left in the director and the network library is cleared first. The
    // factory has to be set before getInstance() so that the module gets a FrameBridge, and the
    // pointer kept here is how the tests send frames into it.
    void SetUp() override {
        engine::Director::instance().reset();
        kxnet_shutdown();
        kxnet_test_mode(1);
        PindrokeModule::setBridgeFactory([this] {
            bridge = new FrameBridge();
            return bridge;
        });
        module = PindrokeModule::getInstance();
        KxUser peer;
        peer.userId = "20002";
        module->testSetPeer(peer);
    }
    // The scene goes first, while the module whose mailboxes its views read still exists. The
    // renderer is dropped so that a later test without useGL() runs without GL, and the factory is
    // cleared because it captures this fixture.
    void TearDown() override {
        engine::Director::instance().reset();
        engine::Director::instance().setRenderer(nullptr);
        PindrokeModule::destroyInstance();
        PindrokeModule::setBridgeFactory(nullptr);
        kxnet_shutdown();
    }
    // The GLES2 back end on a frame of the design's size.
    void useGL(int width, int height) {
        ASSERT_NE(engine::gl::Context::get(), nullptr) << engine::gl::Context::lastError();
        auto& d = engine::Director::instance();
        d.setRenderer(engine::GLRenderer::create());
        // Design and frame size are equal, so one design unit is one pixel and positions can be
        // compared with pixels directly.
        d.setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                  engine::ResolutionPolicy::ShowAll);
        d.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    }
    engine::Scene* run() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::instance().runWithScene(scene);
        step();
        return scene;
    }
    // Each step is a sixtieth of a second, so 30 steps are half a second.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Director::instance().step(kFrame);
    }
    void sendSelf(const std::vector<std::uint8_t>& f, int w, int h, int rotation) {
        bridge->setSelfVideoData(f.data(), static_cast<std::int32_t>(f.size()), w, h, rotation, false);
    }
    void sendPeer(const std::vector<std::uint8_t>& f, int w, int h, int rotation) {
        bridge->setPeerVideoData(f.data(), static_cast<std::int32_t>(f.size()), w, h, rotation, false);
    }
    // Reads the screen (x from the left, y from the top).
    void read() {
        int w = 0, h = 0;
        ASSERT_TRUE(engine::readScreenPixels(pixels, w, h));
        // Kept for at(), which needs the row length to find a pixel, so read() has to come before
        // it.
        width = w;
    }
    Rgb at(int x, int y) const {
        // Four bytes per pixel, of which the last is left out. On a screen 16 wide, (8, 8) starts
        // at byte (8 * 16 + 8) * 4 = 544.
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // The tolerance holds for each channel alone, not for their sum.
    static bool near(const Rgb& a, const Rgb& b, int tolerance) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > tolerance) return false;
        return true;
    }
    // The view is centred on the design area, so one of the design's size covers the whole screen.
    // The design size must therefore be set before the view is added.
    ChatVideoLayer* addView(engine::Scene* scene, bool own, engine::Size size, engine::Color4B background) {
        ChatVideoLayer* view = ChatVideoLayer::create(own, size, background);
        const engine::Size design = engine::Director::instance().getDesignResolutionSize();
        view->setPosition(design.width / 2, design.height / 2);
        scene->addChild(view);
        return view;
    }

    FrameBridge* bridge = nullptr;
    PindrokeModule* module = nullptr;
    std::vector<std::uint8_t> pixels;
    int width = 0;
};

TEST_F(VideoViewTest, TheShaderGivesTheFullRangeConversionOfEachColour) {
    useGL(16, 16);
    engine::Scene* scene = run();
    YUVSprite* sprite = YUVSprite::create();
    ASSERT_TRUE(sprite->hasProgram());
    sprite->setPosition(8, 8);
    // The 4 by 4 picture then fills the 16 by 16 screen, and the pixel read at (8, 8) lies well
    // inside it.
    sprite->setScale(4);
    scene->addChild(sprite);
    struct Case {
        const char* name;
        int y, u, v;
    };
    const Case cases[] = {{"white", 255, 128, 128}, {"black", 0, 128, 128}, {"red", 76, 85, 255},
                          {"green", 150, 44, 21},   {"blue", 29, 255, 107}, {"grey", 128, 128, 128}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> f = i420(4, 4, [&](int, int) { return c.y; }, c.u, c.v);
        sprite->setPixels(f.data(), 4, 4);
        step();
        read();
        // Y spans the full 0 to 1, while U and V are centred on a half. For red (76, 85, 255) that
        // is y = 0.298, u = -0.167 and v = 0.5, which gives about 255, 0 and 1.
        const float y = c.y / 255.f, u = c.u / 255.f - 0.5f, v = c.v / 255.f - 0.5f;
        // Clamping is needed because the sums can leave the range: red's green channel comes out
        // slightly below 0.
        auto channel = [](float x) { return static_cast<int>(std::lround(std::clamp(x, 0.f, 1.f) * 255)); };
        const Rgb want{channel(y + 1.402f * v), channel(y - 0.34414f * u - 0.71414f * v), channel(y + 1.772f * u)};
        const Rgb got = at(8, 8);
        EXPECT_TRUE(near(got, want, 2)) << c.name << ": " << got[0] << "," << got[1] << "," << got[2] << " want "
                                        << want[0] << "," << want[1] << "," << want[2];
    }
}

TEST_F(VideoViewTest, TheFirstFrameRowIsAtTheTop) {
    useGL(16, 16);
    engine::Scene* scene = run();
    YUVSprite* sprite = YUVSprite::create();
    sprite->setPosition(8, 8);
    sprite->setScale(2);
    scene->addChild(sprite);
    std::vector<std::uint8_t> f = i420(8, 8, [](int, int row) { return row < 4 ? 255 : 0; }, 128, 128);
    sprite->setPixels(f.data(), 8, 8);
    step();
    read();
    // At scale 2, screen row 2 shows frame row 1 and screen row 13 shows frame row 6; both keep
    // clear of the edge between white and black at row 8.
    EXPECT_GT(at(8, 2)[0], 240);  // near the top of the screen
    EXPECT_LT(at(8, 13)[0], 15);
}

TEST_F(VideoViewTest, TheOwnViewIsTheMirrorOfThePeerView) {
    // A frame bright only in its first columns and first rows' corner: no symmetry.
    auto pattern = [](int c, int r) { return c < 3 && r < 5 ? 255 : 0; };
    std::vector<std::uint8_t> f = i420(8, 8, pattern, 128, 128);
    std::vector<Rgb> images[2];
    // The peer's image goes into images[0] and the own one into images[1]. Each pass builds its
    // own scene and ends with a reset, so only one view is on screen at a time.
    for (int own = 0; own < 2; ++own) {
        useGL(32, 32);
        engine::Scene* scene = run();
        addView(scene, own == 1, engine::Size(32, 32), engine::Color4B(0, 0, 255, 255));
        if (own) sendSelf(f, 8, 8, 90);
        else sendPeer(f, 8, 8, 90);
        step();
        read();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) images[own].push_back(at(x, y));
        engine::Director::instance().reset();
    }
    int lit = 0;
    // The outermost pixels are left out of the comparison.
    for (int y = 1; y < 31; ++y)
        for (int x = 1; x < 31; ++x) {
            const Rgb& peer = images[0][static_cast<std::size_t>(y * 32 + x)];
            // The mirrored column: x = 1 is compared with column 30.
            const Rgb& own = images[1][static_cast<std::size_t>(y * 32 + (31 - x))];
            EXPECT_TRUE(near(peer, own, 8)) << x << "," << y;
            lit += peer[0] > 128;
        }
    // Two blank images would also match, so the bright area is bounded. The pattern has 3 * 5 = 15
    // bright pixels, each 4 by 4 on the screen, which makes about 240.
    EXPECT_GT(lit, 50);
    EXPECT_LT(lit, 500);
}

TEST_F(VideoViewTest, AFrameIsFittedIntoTheView) {
    useGL(333, 444);
    engine::Scene* scene = run();
    ChatVideoLayer* view = addView(scene, false, engine::Size(333, 444), engine::Color4B(0, 0, 255, 255));
    std::vector<std::uint8_t> f = i420(640, 480, [](int, int) { return 255; }, 128, 128);
    sendPeer(f, 640, 480, 90);
    step();
    YUVSprite* sprite = view->getVideoSprite();
    // Turned by 90 degrees, the frame's 640 side runs along the view's height and its 480 side
    // along the width. Both scales are 0.69375 here, so the picture keeps its proportions.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 444.f / 640.f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 333.f / 480.f);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 90.f);
    read();
    // Points just inside the four corners and the centre; blue at one of them would mean that the
    // frame leaves background uncovered.
    for (auto [x, y] : {std::pair{1, 1}, {331, 1}, {1, 442}, {331, 442}, {166, 222}})
        EXPECT_TRUE(near(at(x, y), {255, 255, 255}, 2)) << x << "," << y;
}

TEST_F(VideoViewTest, ABlankedViewShowsItsBackgroundUntilTheNextFrame) {
    useGL(16, 16);
    engine::Scene* scene = run();
    ChatVideoLayer* view = addView(scene, false, engine::Size(16, 16), engine::Color4B(0, 0, 255, 255));
    std::vector<std::uint8_t> f = i420(4, 4, [](int, int) { return 255; }, 128, 128);
    sendPeer(f, 4, 4, 90);
    step();
    read();
    EXPECT_TRUE(near(at(8, 8), {255, 255, 255}, 2));
    // The tag marks this sprite node. Its absence after clearVideoLayer() shows that another
    // sprite has taken its place at once, before the next step.
    view->getVideoSprite()->setTag(7);
    view->clearVideoLayer();
    EXPECT_NE(view->getVideoSprite()->getTag(), 7);
    step();
    read();
    EXPECT_TRUE(near(at(8, 8), {0, 0, 255}, 0));
    sendPeer(f, 4, 4, 90);
    step();
    read();
    EXPECT_TRUE(near(at(8, 8), {255, 255, 255}, 2));
}

TEST_F(VideoViewTest, AViewWhoseShaderFailsShowsItsBackground) {
    useGL(16, 16);
    engine::Scene* scene = run();
    ChatVideoLayer* view = addView(scene, false, engine::Size(16, 16), engine::Color4B(0, 255, 0, 255));
    // Only the vertex source is bad. The failed load leaves the sprite without a program, not with
    // its earlier one, so the frame sent below is not drawn.
    EXPECT_FALSE(view->getVideoSprite()->loadShader("not a shader", YUVSprite::s_yuvFragmentShaderString));
    EXPECT_FALSE(view->getVideoSprite()->hasProgram());
    std::vector<std::uint8_t> f = i420(4, 4, [](int, int) { return 255; }, 128, 128);
    sendPeer(f, 4, 4, 90);
    step();
    read();
    EXPECT_TRUE(near(at(8, 8), {0, 255, 0}, 0));
}

TEST_F(VideoViewTest, TheOwnViewBlanksOnceASecondAfterItsStartOnlyWhenAFrameWasShown) {
    struct Case {
        bool frame;
        bool replaced;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        // Starts each case with a new scene and a view whose second has not begun to run.
        engine::Director::instance().reset();
        engine::Scene* scene = run();
        ChatVideoLayer* view = addView(scene, true, engine::Size(30, 40), engine::Color4B(0, 0, 0, 255));
        view->getVideoSprite()->setTag(7);  // a new node could take the old one's address
        if (c.frame) {
            std::vector<std::uint8_t> f = i420(4, 4, [](int, int) { return 9; }, 128, 128);
            sendSelf(f, 4, 4, 270);
        }
        // 30 steps are 0.5 s, before the blanking is due; the 35 after them bring the total to 65,
        // about 1.08 s. A missing tag then means that the sprite was replaced, which happens only
        // in the case with a frame.
        step(30);
        EXPECT_EQ(view->getVideoSprite()->getTag(), 7);
        step(35);
        EXPECT_EQ(view->getVideoSprite()->getTag() != 7, c.replaced);
    }
}

TEST_F(VideoViewTest, UnderTheNullRendererFramesAreTakenAndFreedWithoutGL) {
    engine::Scene* scene = run();
    ChatVideoLayer* own = addView(scene, true, engine::Size(333, 444), engine::Color4B(0, 0, 0, 255));
    ChatVideoLayer* peer = addView(scene, false, engine::Size(200, 300), engine::Color4B(0, 0, 0, 255));
    std::vector<std::uint8_t> f = i420(640, 480, [](int, int) { return 0; }, 128, 128);
    sendSelf(f, 640, 480, 270);
    sendPeer(f, 640, 480, 90);
    step();
    // One step is enough for both views to empty their mailboxes, even with nothing to draw on.
    EXPECT_FALSE(bridge->selfVideo().hasFrame());
    EXPECT_FALSE(bridge->peerVideo().hasFrame());
    for (ChatVideoLayer* view : {own, peer}) {
        YUVSprite* sprite = view->getVideoSprite();
        EXPECT_TRUE(sprite->hasFrame());
        // The frame is held, but no texture or program has been made for it.
        EXPECT_EQ(sprite->getTexture(), 0u);
        EXPECT_FALSE(sprite->hasProgram());
    }
    EXPECT_FLOAT_EQ(own->getVideoSprite()->getRotation(), 270.f);
    EXPECT_TRUE(own->getVideoSprite()->isFlippedX());
    EXPECT_FALSE(peer->getVideoSprite()->isFlippedX());
    // The two axes are scaled separately: 300 / 640 = 0.469 and 200 / 480 = 0.417, so a view of
    // another shape stretches the picture to fill itself.
    EXPECT_FLOAT_EQ(peer->getVideoSprite()->getScaleX(), 300.f / 640.f);
    EXPECT_FLOAT_EQ(peer->getVideoSprite()->getScaleY(), 200.f / 480.f);
}

TEST_F(VideoViewTest, TheMirrorRunsAlongVForRightAnglesAndAlongUOtherwise) {
    YUVSprite* sprite = YUVSprite::create();
    std::vector<std::uint8_t> f = i420(4, 2, [](int, int) { return 0; }, 128, 128);
    sprite->setPixels(f.data(), 4, 2);
    sprite->setFlippedX(true);
    struct Case {
        float rotation;
        bool alongV;
    };
    // Multiples of 90 flip V, and 91 stands for the other angles, which flip U. The first corner
    // starts at (0, 1), so flipping V gives (0, 0) and flipping U gives (1, 1).
    for (Case c : {Case{0, true}, Case{90, true}, Case{270, true}, Case{91, false}}) {
        sprite->setRotation(c.rotation);
        YUVSprite::Corner q[4];
        sprite->quad(q);
        // The 4 by 2 quad is centred on the origin, so its corners lie at x = -2 or 2 and y = -1
        // or 1.
        EXPECT_FLOAT_EQ(q[0].x, -2);
        EXPECT_FLOAT_EQ(q[3].y, 1);
        // Unmirrored: (0, 1) (1, 1) (0, 0) (1, 0).
        EXPECT_FLOAT_EQ(q[0].u, c.alongV ? 0.f : 1.f) << c.rotation;
        EXPECT_FLOAT_EQ(q[0].v, c.alongV ? 0.f : 1.f) << c.rotation;
    }
}

}  // namespace
