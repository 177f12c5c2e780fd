// Each visual node drawn by the GLES2 back end into a small frame, compared
// with the pixels it must give.
#include "engine/render/GLRenderer.h"

#include "../scene/SceneFixture.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainThread.h"
#include "engine/base/Random.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Texture2D.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/GLContext.h"
#include "engine/render/ScreenCapture.h"
#include "engine/text/Label.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TableView.h"
#include "tests/support/GLFrame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace engine::test {
namespace {

using testgl::GLFrame;
using testgl::near;
using testgl::Rgba;

// A texture of w × h pixels whose colour comes from f(x, y) (y from the top).
Texture2D* makeTexture(int w, int h, const std::function<Rgba(int, int)>& f, const std::string& key) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba c = f(x, y);
            for (int i = 0; i < 4; ++i) px[(static_cast<std::size_t>(y) * w + x) * 4 + i] = static_cast<std::uint8_t>(c[i]);
        }
    return Texture2D::createWithImage(Image::createWithRgba(px.data(), w, h), key);
}

Texture2D* solid(int w, int h, Rgba c) {
    return makeTexture(w, h, [c](int, int) { return c; }, "solid");
}

// Distinct opaque colours per texel.
Rgba texel(int x, int y) { return {40 + 50 * x, 60 + 90 * y, 200 - 40 * x, 255}; }

// Needs a working GL context. The helpers place nodes by their bottom left corner, while the
// frame's pixels are read with y from the top, so a node at design y 0 shows in the frame's last
// row.
class GLRendererTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test draws without a
        // context. The message carries the context's own error.
        ASSERT_NE(gl::Context::get(), nullptr) << gl::Context::lastError();
    }
    void TearDown() override {
        // Some tests hand the director a GL renderer; it is taken away before the base teardown so
        // that it does not stay for the next test.
        director().setRenderer(nullptr);
        SceneTest::TearDown();
    }
    Node* root() {
        Node* n = Node::create();
        n->setAnchorPoint(Vec2());
        return n;
    }
    // A sprite's default anchor is its middle; zeroing it makes (x, y) the bottom left corner, so
    // texels land on whole pixels.
    Sprite* placed(Texture2D* t, float x = 0, float y = 0) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setAnchorPoint(Vec2());
        s->setPosition(x, y);
        return s;
    }
};

TEST_F(GLRendererTest, SpriteShowsItsTexelsWithFlips) {
    struct Case {
        bool flipX, flipY;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        // The frame has the size of the texture, so each texel covers exactly one pixel and can be
        // compared without blending.
        GLFrame frame(4, 2);
        Sprite* s = placed(makeTexture(4, 2, texel, "texels"));
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        frame.draw(s);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                // A flip mirrors the index: with flipX, pixel 0 must show texel 3. Rows count from
                // the top in both the frame and texel().
                Rgba want = texel(c.flipX ? 3 - x : x, c.flipY ? 1 - y : y);
                EXPECT_TRUE(near(frame.at(x, y), want, 1))
                    << "flip " << c.flipX << c.flipY << " at " << x << "," << y;
            }
    }
}

TEST_F(GLRendererTest, ColourLayerBlendsItsOpacityOverWhatIsBelow) {
    GLFrame frame(8, 8);
    Node* r = root();
    r->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 8, 8));
    r->addChild(LayerColor::create(Color4B(200, 100, 50, 128), 8, 4));  // the bottom half
    frame.draw(r);
    // 128 / 255 is about a half: red 200 gives 100 and green 100 gives 50, while blue adds 25 from
    // the upper layer to the 127 left of the blue below. Row 6 from the top lies in the covered
    // bottom half, row 1 above it.
    EXPECT_TRUE(near(frame.at(2, 6), {100, 50, 25 + 127, 255}, 2));
    EXPECT_TRUE(near(frame.at(2, 1), {0, 0, 255, 255}, 0));
}

TEST_F(GLRendererTest, HiddenNodesAndTheirChildrenAreNotDrawn) {
    GLFrame frame(4, 4);
    Node* r = root();
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 255), 4, 4);
    layer->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 2, 2));
    layer->setVisible(false);
    r->addChild(layer);
    frame.draw(r);
    EXPECT_EQ(frame.countLit(0), 0);
}

TEST_F(GLRendererTest, ABatchIsOneDrawCall) {
    GLFrame frame(64, 64);
    Texture2D* t = solid(2, 2, {255, 255, 255, 255});
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(t);
    batch->setAnchorPoint(Vec2());
    // 32 sprites of 2 by 2 fill a row of 64 pixels, and 200 of them make six full rows and one of
    // 8. None overlap, so the lit pixels come to exactly 200 * 4.
    for (int i = 0; i < 200; ++i) batch->addChild(placed(t, static_cast<float>(i % 32) * 2, static_cast<float>(i / 32) * 2));
    frame.draw(batch);
    EXPECT_EQ(frame.renderer().stats().drawCalls, 1u);
    EXPECT_EQ(frame.countLit(), 200 * 4);
}

TEST_F(GLRendererTest, GlobalZOrderDecidesWhatIsOnTop) {
    GLFrame frame(4, 4);
    Node* r = root();
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), 4, 4);
    // Green is added later and would cover red in tree order; the global order of 1 lifts red
    // above it.
    red->setGlobalZOrder(1);
    r->addChild(red);
    r->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 4, 4));
    std::vector<int> order;
    // The frame is run by hand instead of through draw(), so that commands can be queued beside
    // the nodes. They are added as 2, -1, 0 and must run sorted, so they have to be held back
    // rather than run when added.
    frame.renderer().beginFrame(Size(4, 4), Rect(0, 0, 4, 4));
    frame.renderer().addCustomCommand(2, [&] { order.push_back(2); });
    frame.renderer().addCustomCommand(-1, [&] { order.push_back(-1); });
    frame.renderer().addCustomCommand(0, [&] { order.push_back(0); });
    r->visit(frame.renderer(), AffineTransform::identity(), true);
    frame.renderer().endFrame();
    EXPECT_EQ(order, (std::vector<int>{-1, 0, 2}));
    std::vector<std::uint8_t> px;
    int w, h;
    ASSERT_TRUE(frame.renderer().readPixels(px, w, h));
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
}

TEST_F(GLRendererTest, LabelInkStaysInsideItsBoxAndTheShadowIsOffset) {
    GLFrame frame(96, 40);
    Node* r = root();
    Label* label = Label::createWithSystemFont("Hello", "Arial", 24);
    label->setAnchorPoint(Vec2());
    label->setPosition(8, 8);
    label->setTextColor(Color4B(0, 0, 255, 255));
    label->enableShadow(Color4B(255, 0, 0, 255), Size(2, -2));
    r->addChild(label);
    frame.draw(r);
    const Rect box = label->getBoundingBox();
    int blue = 0, red = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 96; ++x) {
            Rgba c = frame.at(x, y);
            const bool lit = c[0] > 64 || c[2] > 64;
            // The centre of pixel (x, y) in design coordinates, where y goes up: row 0 of 40
            // becomes 39.5.
            const Vec2 design(x + 0.5f, 40 - y - 0.5f);
            // The shadow may leave the box by its offset.
            if (lit && !Rect(box.origin.x, box.origin.y - 2, box.size.width + 2, box.size.height + 2).containsPoint(design))
                ++outside;
            blue += c[2] > 128 && c[0] < 64;
            red += c[0] > 128 && c[2] < 64;
        }
    // The limits are low because glyph shapes depend on the font in use. Red needs less still,
    // since the text hides much of a shadow shifted by only 2.
    EXPECT_GT(blue, 60);
    EXPECT_GT(red, 5);
    EXPECT_EQ(outside, 0);
}

TEST_F(GLRendererTest, LabelsShowEveryScriptAndAnyBytes) {
    // 0xFF and 0xFE cannot occur in UTF-8, yet that text must still draw. The check asks only for
    // some ink, since the glyphs differ by font.
    for (const char* text : {"Hi", "\xe4\xb8\xad\xe6\x96\x87", "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7",
                             "\xff\xfe broken", "two\nlines"}) {
        GLFrame frame(128, 64);
        Label* label = Label::createWithSystemFont(text, "Arial", 20);
        label->setAnchorPoint(Vec2());
        label->setPosition(4, 4);
        frame.draw(label);
        EXPECT_GT(frame.countLit(96), 10) << text;
    }
}

TEST_F(GLRendererTest, AnimationFramesShowTheirPartOfThePicture) {
    // A frame animation shows sprite frames: rectangles of a sheet.
    GLFrame frame(2, 2);
    Texture2D* sheet = makeTexture(4, 2, texel, "sheet");
    Sprite* s = placed(sheet);
    // The sprite first has the whole 4 by 2 sheet. The frame narrows it to columns 2 and 3, so
    // pixel (0, 0) must show texel (2, 0).
    s->setSpriteFrame(SpriteFrame::create(sheet, Rect(2, 0, 2, 2)));
    frame.draw(s);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_TRUE(near(frame.at(x, y), texel(x + 2, y), 1)) << x << "," << y;
}

TEST_F(GLRendererTest, ClippingShowsChildrenOnlyInsideTheStencil) {
    struct Case {
        bool inverted;
        bool spriteStencil;  // a sprite whose right half is transparent, threshold 0.5
        Rgba left, right;
    };
    const Rgba red{255, 0, 0, 255}, black{0, 0, 0, 255};
    for (const Case& c : {Case{false, false, red, black}, Case{true, false, black, red}, Case{false, true, red, black},
                          Case{true, true, black, red}}) {
        GLFrame frame(8, 4);
        Node* stencil;
        // Two kinds of stencil with the same left half open: a sprite clips by the alpha of its
        // picture, a plain node by its content rectangle.
        if (c.spriteStencil) {
            Sprite* s = placed(makeTexture(
                8, 4, [](int x, int) { return Rgba{255, 255, 255, x < 4 ? 255 : 0}; }, "mask"));
            stencil = s;
        } else {
            stencil = Node::create();
            stencil->setAnchorPoint(Vec2());
            stencil->setContentSize(Size(4, 4));
        }
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setAnchorPoint(Vec2());
        clip->setInverted(c.inverted);
        // At the default threshold of 1 the whole 8 by 4 rectangle would count as stencil, and the
        // transparent half would not matter.
        if (c.spriteStencil) clip->setAlphaThreshold(0.5f);
        clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 8, 4));
        frame.draw(clip);
        // Columns 1 and 6 lie on either side of the edge at 4, clear of it, so the colours must
        // match with no tolerance.
        EXPECT_TRUE(near(frame.at(1, 2), c.left, 0)) << c.inverted << c.spriteStencil;
        EXPECT_TRUE(near(frame.at(6, 2), c.right, 0)) << c.inverted << c.spriteStencil;
    }
}

TEST_F(GLRendererTest, NestedClippingShowsTheIntersection) {
    GLFrame frame(8, 8);
    Node* outerStencil = Node::create();
    outerStencil->setAnchorPoint(Vec2());
    outerStencil->setContentSize(Size(4, 8));  // left half
    Node* innerStencil = Node::create();
    innerStencil->setAnchorPoint(Vec2());
    innerStencil->setContentSize(Size(8, 4));  // bottom half
    ClippingNode* outer = ClippingNode::create(outerStencil);
    outer->setAnchorPoint(Vec2());
    ClippingNode* inner = ClippingNode::create(innerStencil);
    inner->setAnchorPoint(Vec2());
    // The layer fills all 64 pixels, so what is missing was clipped. Left half and bottom half
    // share 4 by 4, which are the 16 lit pixels; bottom right passes only the inner stencil and
    // top left only the outer.
    inner->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 8, 8));
    outer->addChild(inner);
    frame.draw(outer);
    EXPECT_EQ(frame.at(1, 6)[1], 255);  // bottom left
    EXPECT_EQ(frame.at(6, 6)[1], 0);
    EXPECT_EQ(frame.at(1, 1)[1], 0);
    EXPECT_EQ(frame.countLit(), 16);
}

// Cells wider and taller in all than the view: only the view's rectangle shows them.
class BarCells : public TableViewDataSource {
public:
    Size cellSizeForTable(TableView*) override { return Size(40, 10); }
    long numberOfCellsInTableView(TableView*) override { return 6; }
    TableViewCell* tableCellAtIndex(TableView* table, long) override {
        // The cells are all alike, so a recycled one is returned as it is. Only a new cell gets a
        // bar; adding one on each reuse would pile up children.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            LayerColor* bar = LayerColor::create(Color4B(255, 255, 0, 255), 60, 10);
            // The bar spans -10 to 50 in a cell 40 wide, so it overhangs the view by 10 on both
            // sides.
            bar->setPosition(-10, 0);
            cell->addChild(bar);
        }
        return cell;
    }
};

TEST_F(GLRendererTest, TableViewsClipTheirCells) {
    GLFrame frame(64, 64);
    BarCells cells;
    TableView* table = TableView::create(&cells, Size(40, 30));
    table->setAnchorPoint(Vec2());
    table->setPosition(10, 10);
    table->reloadData();
    frame.draw(table);
    // The view covers x 10 to 50 and, from the bottom, y 10 to 40. Unclipped, the bars would start
    // at x 0 and light (5, 50); row 20 from the top is y 43, above the view.
    EXPECT_EQ(frame.countLit(), 40 * 30);
    EXPECT_EQ(frame.at(12, 50)[0], 255);  // inside the view (y from the top)
    EXPECT_EQ(frame.at(5, 50)[0], 0);     // the bar's left end, outside
    EXPECT_EQ(frame.at(12, 20)[0], 0);    // cells above the view
}

TEST_F(GLRendererTest, EditBoxShowsItsBackgroundAndText) {
    GLFrame frame(120, 40);
    // The background has no picture, so the lit pixels counted below come from the text.
    EditBox* box = EditBox::create(Size(120, 40), Scale9Sprite::create());
    ASSERT_NE(box, nullptr);
    box->setAnchorPoint(Vec2());
    box->setFont("Arial", 20);
    box->setFontColor(Color3B(255, 255, 255));
    box->setText("typed");
    frame.draw(box);
    EXPECT_GT(frame.countLit(128), 30);
}

TEST_F(GLRendererTest, ProgressTimersShowTheirShare) {
    struct Case {
        ProgressTimerType type;
        float percentage;
        bool reverse;
        Vec2 midpoint, rate;
        // Lit quadrants: top left, top right, bottom left, bottom right.
        bool tl, tr, bl, br;
    };
    const Vec2 centre(0.5f, 0.5f), full(1, 1);
    // The radial sweep starts at the top and goes clockwise: 25 lights the top right quadrant, or
    // the top left when reversed, while 75 leaves only the top left dark. The bars grow from the
    // midpoint (0, 0) along the axis whose rate is 1, giving the left half and then the bottom
    // half.
    const Case cases[] = {
        {ProgressTimerType::Radial, 25, false, centre, full, false, true, false, false},
        {ProgressTimerType::Radial, 25, true, centre, full, true, false, false, false},
        {ProgressTimerType::Radial, 75, false, centre, full, false, true, true, true},
        {ProgressTimerType::Radial, 100, false, centre, full, true, true, true, true},
        {ProgressTimerType::Bar, 50, false, Vec2(0, 0), Vec2(1, 0), true, false, true, false},
        {ProgressTimerType::Bar, 50, false, Vec2(0, 0), Vec2(0, 1), false, false, true, true},
    };
    for (const Case& c : cases) {
        GLFrame frame(20, 20);
        ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(solid(20, 20, {255, 255, 255, 255})));
        timer->setAnchorPoint(Vec2());
        timer->setType(c.type);
        timer->setReverseDirection(c.reverse);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        frame.draw(timer);
        const int at = static_cast<int>(c.percentage);
        // Sample away from the sweep's edges.
        EXPECT_EQ(frame.at(4, 6)[0] > 128, c.tl) << at;
        EXPECT_EQ(frame.at(14, 6)[0] > 128, c.tr) << at;
        EXPECT_EQ(frame.at(6, 14)[0] > 128, c.bl) << at;
        EXPECT_EQ(frame.at(14, 14)[0] > 128, c.br) << at;
    }
}

TEST_F(GLRendererTest, RadialTimerAtAQuarterCoversAQuarterOfThePicture) {
    GLFrame frame(40, 40);
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(solid(40, 40, {255, 255, 255, 255})));
    timer->setAnchorPoint(Vec2());
    timer->setPercentage(25);
    frame.draw(timer);
    // A quarter of 1600 pixels is 400. The slack of 40 allows for pixels that the sweep's two
    // edges cut through.
    EXPECT_NEAR(frame.countLit(128), 400, 40);
}

TEST_F(GLRendererTest, ParticlesMoveAndDrawWithoutTouchingTheGameRandomSource) {
    // Runs the same half second from the same seed and returns the next random number. If the
    // particles drew from Random even once, the sequence would be shifted and the two results
    // would differ.
    auto sequence = [this](bool withParticles) {
        Random::instance().seed(42);
        director().reset();
        Scene* scene = runScene();
        if (withParticles) {
            ParticleSystem* fire = ParticleFire::create();
            fire->setPosition(16, 16);
            scene->addChild(fire);
        }
        steps(30);
        return Random::instance().arc4random();
    };
    EXPECT_EQ(sequence(true), sequence(false));

    GLFrame frame(64, 64);
    ParticleSystem* sun = ParticleSun::create();
    sun->setPosition(32, 32);
    sun->onEnter();
    for (int i = 0; i < 20; ++i) sun->update(1.f / 60);
    ASSERT_GT(sun->getParticleCount(), 0);
    // Both readings fall within 40 updates, or 0.67 s, and a ParticleSun particle lives one
    // second, so front() is still the same particle.
    const Vec2 first = sun->getParticles().front().position;
    for (int i = 0; i < 20; ++i) sun->update(1.f / 60);
    EXPECT_NE(sun->getParticles().front().position, first);
    frame.draw(sun);
    EXPECT_GT(frame.countLit(), 20);
    sun->onExit();
}

TEST_F(GLRendererTest, ShowAllCentresTheDesignAreaOnTheFrame) {
    auto renderer = GLRenderer::create();
    ASSERT_NE(renderer, nullptr);
    director().setRenderer(std::move(renderer));
    // The scale is the smaller of 1136 / 640 and 1136 / 1136, so 1. The design area is 640 wide
    // and centred, which leaves a bar of (1136 - 640) / 2 = 248 pixels at each side.
    director().setDesignResolutionSize(640, 1136, ResolutionPolicy::ShowAll);
    director().setFrameSize(1136, 1136);
    Scene* scene = runScene();
    scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    steps(1);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(readScreenPixels(px, w, h));
    ASSERT_EQ(w, 1136);
    ASSERT_EQ(h, 1136);
    auto red = [&](int x, int y) { return px[(static_cast<std::size_t>(y) * w + x) * 4]; };
    EXPECT_EQ(red(568, 568), 255);
    EXPECT_EQ(red(10, 568), 0);     // bar at the left
    EXPECT_EQ(red(1125, 568), 0);   // bar at the right
    EXPECT_EQ(red(568, 2), 255);    // the design area's full height
}

class CaptureTest : public GLRendererTest {
    // (Also the fixture of tests that need picture files.)
protected:
    std::string dir = "/tmp/td-capture-" + std::to_string(::getpid()) + "/";
    void SetUp() override {
        GLRendererTest::SetUp();
        FileUtils::instance().createDirectories(dir, 0700);
    }
    void TearDown() override {
        GLRendererTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

TEST_F(CaptureTest, WritesTheFrameAsDrawnAndCompletesInALaterFrame) {
    struct Case {
        const char* name;
        Image::Format format;
    };
    for (const Case& c : {Case{"shot.png", Image::Format::Png}, Case{"shareScreenShot.jpg", Image::Format::Jpeg}}) {
        director().reset();
        director().setRenderer(GLRenderer::create());
        director().setFrameSize(64, 114);
        director().setDesignResolutionSize(640, 1136, ResolutionPolicy::ShowAll);
        Scene* scene = runScene();
        scene->addChild(LayerColor::create(Color4B(0, 200, 0, 255)));
        const std::string path = dir + c.name;
        int calls = 0;
        bool ok = false;
        std::string reported;
        captureScreen(path, [&](bool succeeded, const std::string& p) {
            ++calls;
            ok = succeeded;
            reported = p;
        });
        // The first step draws the frame that is captured; the completion is held back to the
        // second.
        steps(1);
        EXPECT_EQ(calls, 0) << "the completion comes in a later frame";
        steps(1);
        ASSERT_EQ(calls, 1);
        EXPECT_TRUE(ok);
        EXPECT_EQ(reported, path);
        Image* image = Image::createWithFile(path);
        ASSERT_NE(image, nullptr) << path;
        EXPECT_EQ(image->getFileFormat(), c.format);
        EXPECT_EQ(image->getWidth(), 64);
        EXPECT_EQ(image->getHeight(), 114);
        const std::uint8_t* centre = &image->getData()[(57 * 64 + 32) * 4];
        // JPEG is lossy, so the colour may be off by a little.
        EXPECT_NEAR(centre[1], 200, 3);
        EXPECT_NEAR(centre[0], 0, 3);
    }
}

// A picture file of w × h pixels coloured by f, at a full path.
std::string writePicture(const std::string& path, int w, int h, const std::function<Rgba(int, int)>& f) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int i = 0; i < 4; ++i)
                px[(static_cast<std::size_t>(y) * w + x) * 4 + i] = static_cast<std::uint8_t>(f(x, y)[i]);
    // EXPECT is used because the fatal ASSERT macros need a function that returns void. After a
    // failed write the path is still returned and the caller goes on.
    EXPECT_TRUE(writePixels(path, px.data(), w, h));
    return path;
}

TEST_F(CaptureTest, CharacterMapLabelShowsItsCells) {
    GLFrame frame(4, 2);
    const std::string file = writePicture(dir + "digits.png", 4, 2, [](int x, int) {
        return x < 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
    });
    // Cells are 2 by 2 and count from '0': red is 0 and green is 1. The text 10 thus shows green
    // first, then red.
    LabelAtlas* label = LabelAtlas::create("10", file, 2, 2, '0');
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2());
    frame.draw(label);
    EXPECT_TRUE(near(frame.at(0, 0), {0, 255, 0, 255}, 1));
    EXPECT_TRUE(near(frame.at(3, 1), {255, 0, 0, 255}, 1));
}

TEST_F(CaptureTest, NineSliceKeepsTheCornersAndStretchesTheCentre) {
    GLFrame frame(9, 9);
    const std::string file = writePicture(dir + "nine.png", 3, 3, texel);
    Scale9Sprite* s9 = Scale9Sprite::create(file, Rect(1, 1, 1, 1));
    ASSERT_NE(s9, nullptr);
    s9->setAnchorPoint(Vec2());
    // Corners stay 1 pixel, and the middle texel spreads over the 7 pixels between them.
    s9->setPreferredSize(Size(9, 9));
    frame.draw(s9);
    EXPECT_TRUE(near(frame.at(0, 0), texel(0, 0), 1));
    EXPECT_TRUE(near(frame.at(8, 0), texel(2, 0), 1));
    EXPECT_TRUE(near(frame.at(0, 8), texel(0, 2), 1));
    EXPECT_TRUE(near(frame.at(8, 8), texel(2, 2), 1));
    // The stretched centre (filtering blends toward the edges' texels at its rim).
    EXPECT_TRUE(near(frame.at(4, 4), texel(1, 1), 1));
    // Pixel 4 has its centre at 4.5, the middle of the stretch from 1 to 8, so it samples the
    // middle of texel 1, where no neighbour blends in.
    EXPECT_TRUE(near(frame.at(4, 0), texel(1, 0), 1));
}

TEST_F(CaptureTest, SkeletalAnimationsDrawThePictureOfTheirCurrentFrame) {
    const std::string still = writePicture(dir + "skarn.png", 2, 2, [](int, int) { return Rgba{255, 0, 255, 255}; });
    const std::string first = writePicture(dir + "m1.png", 2, 2, [](int, int) { return Rgba{255, 0, 0, 255}; });
    const std::string second = writePicture(dir + "m2.png", 2, 2, [](int, int) { return Rgba{0, 255, 0, 255}; });
    auto& data = ArmatureDataManager::instance();
    ASSERT_TRUE(data.addArmatureData(R"({"armatures": [{"name": "skarn_pic", "width": 6, "height": 4, "picture": ")" +
                                         still + R"(", "movements": [{"name": "m", "frames": 10, "pictures": [")" +
                                         first + R"(", ")" + second + R"("]}]}]})",
                                     "test"));
    Armature* arm = Armature::create("skarn_pic");
    ASSERT_NE(arm, nullptr);
    arm->setAnchorPoint(Vec2());
    GLFrame frame(8, 4);
    // The 2 by 2 picture is stretched over the armature's 6 by 4, so pixel 5 is covered and pixel
    // 7 is not.
    frame.draw(arm);
    EXPECT_TRUE(near(frame.at(5, 2), {255, 0, 255, 255}, 1)) << "no movement: the armature's picture";
    EXPECT_EQ(frame.at(7, 2)[0], 0);
    arm->onEnter();
    ASSERT_TRUE(arm->getAnimation()->play("m"));
    frame.draw(arm);
    EXPECT_TRUE(near(frame.at(1, 1), {255, 0, 0, 255}, 1));
    for (int i = 0; i < 6; ++i) arm->getAnimation()->advance(1.f / 60);
    frame.draw(arm);
    EXPECT_TRUE(near(frame.at(1, 1), {0, 255, 0, 255}, 1)) << "frame " << arm->getAnimation()->getCurrentFrameIndex();
    arm->onExit();
    // The teardown of CaptureTest does not clear the armature data, which names pictures that are
    // about to be deleted.
    data.removeAll();
}

TEST_F(CaptureTest, WithoutPixelsTheCaptureReportsFailure) {
    // No GL renderer is given to the director here, so there are no pixels to save.
    runScene();
    // The starting values are the opposite of what is expected, so a callback that never runs
    // fails the test.
    bool called = false, ok = true;
    captureScreen(dir + "none.png", [&](bool succeeded, const std::string&) {
        called = true;
        ok = succeeded;
    });
    steps(2);
    EXPECT_TRUE(called);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(FileUtils::instance().isFileExist(dir + "none.png"));
}

}  // namespace
}  // namespace engine::test
