// Frames of the GLES2 back end at 640 × 1136 on llvmpipe, against a minimal
// hand-written GL loop drawing the same quads in one call, and a capture of the
// whole frame to PNG against libpng writing the same pixels.
#include "engine/graphics/Image.h"
#include "engine/graphics/Texture2D.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/text/Label.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace engine;

// Draws small scenes through GLRenderer and times whole frames, each ended by glFinish. The scene
// benchmarks build a node tree and pass it to runScene, which makes a renderer, draws one untimed
// frame and then loops. The floor benchmark issues raw GL calls instead, while picture() and
// place() give it the same texture and positions as the sprite scenes. The two PNG benchmarks
// start from a DrawnFrame, read its pixels back and write them to a file under /tmp.
constexpr int kW = 640, kH = 1136, kSprites = 200, kSide = 48;

Texture2D* picture() {
    // Made on first use and then held for the rest of the process, so the sprites of each scene
    // share one texture.
    static RefPtr<Texture2D> t;
    if (!t) {
        std::vector<std::uint8_t> px(kSide * kSide * 4);
        for (int i = 0; i < kSide * kSide; ++i) {
            // The cast keeps the low eight bits, so the colours repeat as bands: pixel 37 has red
            // 259 - 256 = 3 and green 111. Alpha is 255 throughout.
            px[i * 4] = static_cast<std::uint8_t>(i * 7);
            px[i * 4 + 1] = static_cast<std::uint8_t>(i * 3);
            px[i * 4 + 2] = 200;
            px[i * 4 + 3] = 255;
        }
        t = Texture2D::createWithImage(Image::createWithRgba(px.data(), kSide, kSide), "bench");
    }
    return t.get();
}

// Spreads the indices over x 30 to 609 and y 30 to 1105, so an unrotated 48-pixel quad centred
// there stays inside the frame. Index 16 gives x = 30 + 592 % 580 = 42 and y = 30 + 848 = 878.
Vec2 place(int i) { return Vec2(30.f + static_cast<float>((i * 37) % 580), 30.f + static_cast<float>((i * 53) % 1076)); }

void frame(GLRenderer& r, Node* root) {
    r.beginFrame(Size(kW, kH), Rect(0, 0, kW, kH));
    root->visit(r, AffineTransform::identity(), true);
    r.endFrame();
    // GL may return before the drawing is done; without this wait the timing could cover little
    // more than queueing the commands.
    glFinish();
}

// Borrows root, so the caller must keep it alive until this returns. The renderer is local and
// goes away before the caller's nodes do.
void runScene(benchmark::State& state, Node* root) {
    auto r = GLRenderer::create();
    if (!r) {
        state.SkipWithError("no GL context");
        return;
    }
    frame(*r, root);  // uploads
    for (auto _ : state) frame(*r, root);
    state.counters["draw_calls"] = static_cast<double>(r->stats().drawCalls);
}

void BM_Frame200SpritesInOneBatch(benchmark::State& state) {
    RefPtr<SpriteBatchNode> batch(SpriteBatchNode::createWithTexture(picture(), kSprites));
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::createWithTexture(picture());
        s->setPosition(place(i));
        batch->addChild(s);
    }
    runScene(state, batch.get());
}
BENCHMARK(BM_Frame200SpritesInOneBatch)->Unit(benchmark::kMicrosecond);

void BM_Frame200SeparateSprites(benchmark::State& state) {
    RefPtr<Node> root(Node::create());
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::createWithTexture(picture());
        s->setPosition(place(i));
        // Each sprite has its own angle, 0 to 199 degrees for the 200 sprites, so their quads are
        // not all aligned with the axes.
        s->setRotation(static_cast<float>(i % 360));
        root->addChild(s);
    }
    runScene(state, root.get());
}
BENCHMARK(BM_Frame200SeparateSprites)->Unit(benchmark::kMicrosecond);

void BM_Frame50Labels(benchmark::State& state) {
    RefPtr<Node> root(Node::create());
    for (int i = 0; i < 50; ++i) {
        // The number makes each text different, so no label can reuse the shaped text of another.
        Label* l = Label::createWithSystemFont("Label number " + std::to_string(i), "Arial", 24);
        l->setPosition(place(i));
        // Labels 0, 5, 10 and so on get a shadow, ten of the 50.
        if (i % 5 == 0) l->enableShadow();
        root->addChild(l);
    }
    runScene(state, root.get());
}
BENCHMARK(BM_Frame50Labels)->Unit(benchmark::kMicrosecond);

// The floor: the same 200 textured quads, prepared once, one program, one draw call.
void BM_FloorHandWrittenGL200Quads(benchmark::State& state) {
    // Comes first because the GL calls below need a context.
    if (!gl::Context::get()) {
        state.SkipWithError("no GL context");
        return;
    }
    const char* vs = "attribute vec2 p; attribute vec2 t; varying vec2 v; uniform mat4 m;"
                     "void main() { gl_Position = m * vec4(p, 0.0, 1.0); v = t; }";
    const char* fs = "precision mediump float; varying vec2 v; uniform sampler2D s;"
                     "void main() { gl_FragColor = texture2D(s, v); }";
    auto compile = [](GLenum type, const char* src) {
        GLuint sh = glCreateShader(type);
        glShaderSource(sh, 1, &src, nullptr);
        glCompileShader(sh);
        return sh;
    };
    GLuint prog = glCreateProgram();
    glAttachShader(prog, compile(GL_VERTEX_SHADER, vs));
    glAttachShader(prog, compile(GL_FRAGMENT_SHADER, fs));
    // Attribute locations take effect at link time, so they are bound before glLinkProgram. The
    // vertex pointers below rely on 0 being the position and 1 the texture coordinate.
    glBindAttribLocation(prog, 0, "p");
    glBindAttribLocation(prog, 1, "t");
    glLinkProgram(prog);
    GLuint fb, tex, target;
    glGenFramebuffers(1, &fb);
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    // The null pointer allocates the frame's storage without filling it; this texture is what the
    // framebuffer draws into.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // The default minifying filter reads mipmaps, and only level 0 is filled here, so the filter
    // has to be changed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture()->getImage()->getData().data());
    std::vector<float> verts;
    std::vector<GLushort> idx;
    for (int i = 0; i < kSprites; ++i) {
        Vec2 c = place(i);
        const float h = kSide / 2.f;
        // Four corners of x, y, u, v. For the first quad, centred at (30, 30) with h = 24, x and y
        // run from 6 to 54. The v coordinate is 1 at the low y and 0 at the high y, because the
        // image's first row belongs at the top.
        const float q[16] = {c.x - h, c.y - h, 0, 1, c.x + h, c.y - h, 1, 1, c.x - h, c.y + h, 0, 0, c.x + h, c.y + h, 1, 0};
        verts.insert(verts.end(), q, q + 16);
        // Two triangles share the middle edge: quad 2 has b = 8 and gives 8, 9, 10 and 10, 9, 11.
        // The highest index is 199 * 4 + 3 = 799, well within a GLushort.
        const auto b = static_cast<GLushort>(i * 4);
        for (GLushort k : {b, GLushort(b + 1), GLushort(b + 2), GLushort(b + 2), GLushort(b + 1), GLushort(b + 3)})
            idx.push_back(k);
    }
    // Column by column, as GL expects: pixels map to clip space by 2x / 640 - 1, so x = 320 lands
    // at 0 and x = 640 at 1.
    const float m[16] = {2.f / kW, 0, 0, 0, 0, 2.f / kH, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    glUseProgram(prog);
    glUniformMatrix4fv(glGetUniformLocation(prog, "m"), 1, GL_FALSE, m);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // Enabled arrays are context state, not program state, and this program reads only 0 and 1.
    glDisableVertexAttribArray(2);
    // The stride of 16 bytes is four floats, with the texture coordinates two floats in. The
    // arrays stay in client memory and are read at each draw, so verts must not grow or go away
    // before the loop ends.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, verts.data());
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, verts.data() + 2);
    glViewport(0, 0, kW, kH);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_SHORT, idx.data());
        glFinish();
    }
    glDeleteTextures(1, &tex);
    glDeleteTextures(1, &target);
    glDeleteFramebuffers(1, &fb);
    glDeleteProgram(prog);
}
BENCHMARK(BM_FloorHandWrittenGL200Quads)->Unit(benchmark::kMicrosecond);

// The process id keeps two runs at the same time from writing to one file.
std::string benchPath(const char* name) { return "/tmp/td-bench-" + std::to_string(::getpid()) + "-" + name; }

// A frame's worth of picture: the batch scene drawn once.
struct DrawnFrame {
    // Initialised before the constructor body runs, so the body can test it and draw with it.
    // Members are destroyed in reverse order, so the batch goes before the renderer.
    std::unique_ptr<GLRenderer> renderer = GLRenderer::create();
    RefPtr<SpriteBatchNode> batch;
    DrawnFrame() {
        // Leaves both members null; users of this struct must check renderer before anything else.
        if (!renderer) return;
        batch = SpriteBatchNode::createWithTexture(picture(), kSprites);
        for (int i = 0; i < kSprites; ++i) {
            Sprite* s = Sprite::createWithTexture(picture());
            s->setPosition(place(i));
            batch->addChild(s);
        }
        frame(*renderer, batch.get());
    }
};

void BM_CaptureWholeFrameToPng(benchmark::State& state) {
    DrawnFrame f;
    if (!f.renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::string path = benchPath("capture.png");
    std::vector<std::uint8_t> rgba;
    for (auto _ : state) {
        int w = 0, h = 0;
        // The read-back is inside the loop, so each iteration pays for it as well as for the
        // encoding and the file write.
        f.renderer->readPixels(rgba, w, h, true);
        benchmark::DoNotOptimize(writePixels(path, rgba.data(), w, h, true));
    }
    ::unlink(path.c_str());
}
BENCHMARK(BM_CaptureWholeFrameToPng)->Unit(benchmark::kMillisecond);

void BM_LibpngWritesTheSamePixels(benchmark::State& state) {
    DrawnFrame f;
    if (!f.renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    // Read once before the loop: here only libpng's encoding and file write are timed.
    f.renderer->readPixels(rgba, w, h);
    const std::string path = benchPath("libpng.png");
    for (auto _ : state) {
        png_image png;
        // libpng's simplified API needs the structure zeroed and the version set before use, so
        // each iteration prepares a new one.
        std::memset(&png, 0, sizeof png);
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(w);
        png.height = static_cast<png_uint_32>(h);
        png.format = PNG_FORMAT_RGBA;
        // A row stride of 0 means tightly packed rows, here 640 * 4 = 2560 bytes, and the last
        // argument is null because RGBA has no colour map.
        benchmark::DoNotOptimize(png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr));
    }
    ::unlink(path.c_str());
}
BENCHMARK(BM_LibpngWritesTheSamePixels)->Unit(benchmark::kMillisecond);

}  // namespace
