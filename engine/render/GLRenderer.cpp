/*
 * Records a frame's draws and plays them back at its end. Between beginFrame() and endFrame() the
 * draw and stencil calls only append commands, which refer by position to shared arrays of
 * vertices, indices and callbacks. endFrame() runs execute(), which sorts by global z if needed
 * and merges neighbouring triangle commands into batches; flushBatch() sends a batch to GL and
 * skips state that is already set. The target is an off-screen framebuffer that beginFrame() sizes
 * and clears and readPixels() reads back.
 */
#include "engine/render/GLRenderer.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/graphics/Texture2D.h"
#include "engine/render/GLContext.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Batch indices are 16 bits wide, so neither a batch nor a single draw may hold more vertices than
// this.
constexpr std::size_t kMaxBatchVertices = 65535;
// Each nesting level owns one bit of the 8-bit stencil buffer.
constexpr int kMaxStencilLevels = 8;

const char* const kVertexShader = R"(
attribute vec4 td_Position;
attribute vec2 td_TexCoord;
attribute vec4 td_Color;
uniform mat4 td_MVPMatrix;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = td_MVPMatrix * td_Position;
    v_texCoord = td_TexCoord;
    v_color = td_Color;
}
)";

const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// For stencils with an alpha threshold (a discard slows every fragment, so apart).
const char* const kAlphaTestFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    if (c.a <= u_alphaThreshold) discard;
    gl_FragColor = c;
}
)";

// Hooked into Texture2D by setUp(). On another thread it posts itself to the main thread and
// returns, so the name is freed later; without a context no GL call is made.
void releaseTextureName(unsigned name) {
    // GL names go back on the main thread, where the context is current.
    if (!MainThread::instance().isMainThread()) {
        MainThread::instance().post([name] { releaseTextureName(name); });
        return;
    }
    if (gl::Context::exists()) {
        GLuint n = name;
        glDeleteTextures(1, &n);
    }
}

void upload(Texture2D* texture) {
    Image* image = texture->getImage();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (image && !image->getData().empty()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->getWidth(), image->getHeight(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image->getData().data());
    }
    // Marks the pixels as sent, so textureName() uploads again only when the pixel version
    // changes.
    texture->setUploadedVersion(texture->getPixelsVersion());
}

}  // namespace

std::unique_ptr<GLRenderer> GLRenderer::create() {
    if (!gl::Context::get()) return nullptr;
    std::unique_ptr<GLRenderer> r(new GLRenderer());
    if (!r->setUp()) return nullptr;
    return r;
}

bool GLRenderer::setUp() {
    Texture2D::setBackendRelease(&releaseTextureName);
    program_ = gl::Program::create(kVertexShader, kFragmentShader);
    alphaTestProgram_ = gl::Program::create(kVertexShader, kAlphaTestFragmentShader);
    if (!program_ || !alphaTestProgram_) return false;
    thresholdUniform_ = alphaTestProgram_->uniformLocation("u_alphaThreshold");
    for (gl::Program* p : {program_.get(), alphaTestProgram_.get()}) {
        glUseProgram(p->name());
        glUniform1i(p->uniformLocation("u_texture"), 0);
    }
    GLuint white = 0;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    // Used for draws without a texture: the shader multiplies texel by vertex colour, so white
    // leaves the colour as it is.
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // GL's default minifying filter needs mipmaps; without this the texture would be incomplete
    // and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    whiteTexture_ = white;
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    framebuffer_ = fb;
    return gl::checkErrors("renderer set-up");
}

GLRenderer::~GLRenderer() {
    if (!gl::Context::exists()) return;
    GLuint names[2] = {whiteTexture_, colorTexture_};
    glDeleteTextures(2, names);
    GLuint rb = stencilBuffer_;
    if (rb) glDeleteRenderbuffers(1, &rb);
    GLuint fb = framebuffer_;
    if (fb) glDeleteFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Makes the GL names on the first call only; later sizes give the same names new storage, whose
// contents are undefined until beginFrame() clears them.
void GLRenderer::resize(int width, int height) {
    width_ = width;
    height_ = height;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (!colorTexture_) {
        GLuint t = 0;
        glGenTextures(1, &t);
        colorTexture_ = t;
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        stencilBuffer_ = rb;
    }
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, stencilBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencilBuffer_);
    framebufferReady_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!framebufferReady_) log("gl: the %d x %d framebuffer is not complete", width, height);
    // The target texture was bound above, so the cached binding is no longer true; 0 forces a new
    // bind.
    boundTexture_ = 0;
}

void GLRenderer::beginFrame(const Size& design, const Rect& viewport) {
    Renderer::beginFrame(design, viewport);
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    customs_.clear();
    hasGlobalZ_ = false;
    // The design area is centred on the frame.
    int w = static_cast<int>(std::lround(2 * viewport.origin.x + viewport.size.width));
    // The margin counts on both sides: origin.y 60 and height 600 give a frame 720 high.
    int h = static_cast<int>(std::lround(2 * viewport.origin.y + viewport.size.height));
    w = std::max(1, w);
    h = std::max(1, h);
    if (w != width_ || h != height_) resize(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, w, h);
    // glClear obeys the scissor test and the write masks, so what an earlier frame left set is
    // reset before it.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clear_.r / 255.f, clear_.g / 255.f, clear_.b / 255.f, clear_.a / 255.f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glViewport(static_cast<GLint>(std::lround(viewport.origin.x)), static_cast<GLint>(std::lround(viewport.origin.y)),
               static_cast<GLsizei>(std::lround(viewport.size.width)),
               static_cast<GLsizei>(std::lround(viewport.size.height)));
}

void GLRenderer::push(Command command) {
    if (command.z != 0) hasGlobalZ_ = true;
    commands_.push_back(command);
}

void GLRenderer::drawTriangles(const DrawState& state, const Vertex* vertices, std::size_t vertexCount,
                               const std::uint16_t* indices, std::size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0 || vertexCount > kMaxBatchVertices) return;
    Command c{Command::Triangles};
    c.z = state.globalZ;
    c.state = state;
    // The position where this draw's vertices will start, so it is read before the insert below.
    c.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    c.vertexCount = static_cast<std::uint32_t>(vertexCount);
    c.firstIndex = static_cast<std::uint32_t>(indices_.size());
    c.indexCount = static_cast<std::uint32_t>(indexCount);
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    indices_.insert(indices_.end(), indices, indices + indexCount);
    push(c);
}

void GLRenderer::addCustomCommand(float globalZ, CustomCommand command) {
    if (!command) return;
    Command c{Command::Custom};
    c.z = globalZ;
    c.custom = static_cast<std::uint32_t>(customs_.size());
    customs_.push_back(std::move(command));
    push(c);
}

void GLRenderer::beginStencil(float globalZ) {
    Command c{Command::StencilBegin};
    c.z = globalZ;
    push(c);
}

void GLRenderer::useStencil(float globalZ, bool inverted) {
    Command c{Command::StencilUse};
    c.z = globalZ;
    c.inverted = inverted;
    push(c);
}

void GLRenderer::endStencil(float globalZ) {
    Command c{Command::StencilEnd};
    c.z = globalZ;
    push(c);
}

void GLRenderer::endFrame() {
    execute();
    Renderer::endFrame();
}

// Gives the GL name to draw with, creating the texture on first use and refreshing it after a
// pixel change. Either may bind the texture, so boundTexture_ is kept in step.
unsigned GLRenderer::textureName(Texture2D* texture) {
    if (!texture) return whiteTexture_;
    if (texture->getBackendName() == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        texture->setBackendName(name);
        glBindTexture(GL_TEXTURE_2D, name);
        boundTexture_ = name;
        upload(texture);
    } else if (texture->getUploadedVersion() != texture->getPixelsVersion()) {
        glBindTexture(GL_TEXTURE_2D, texture->getBackendName());
        boundTexture_ = texture->getBackendName();
        upload(texture);
    }
    return texture->getBackendName();
}

void GLRenderer::bindDefaultState() {
    program_->apply(projection_, AffineTransform::identity());
    alphaTestOn_ = false;
    mvpSet_ = false;
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glEnableVertexAttribArray(gl::kSlotPosition);
    glEnableVertexAttribArray(gl::kSlotTexCoord);
    glEnableVertexAttribArray(gl::kSlotColor);
    boundTexture_ = 0;
    boundBlend_ = -1;
    // No alpha-tested batch has this value, as their thresholds start at 0, so the next one sends
    // its threshold again.
    boundThreshold_ = -2;
}

void GLRenderer::flushBatch() {
    if (!batchOpen_) return;
    batchOpen_ = false;
    if (batchIndices_.empty()) return;
    unsigned tex = textureName(batchState_.texture);
    if (tex != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, tex);
        boundTexture_ = tex;
    }
    int blend = static_cast<int>(batchState_.blend);
    if (blend != boundBlend_) {
        // Normal blending gives alpha its own source factor of one, which keeps an opaque target
        // opaque: source alpha 0.5 over 1 gives 0.5 + 1 × 0.5 = 1, where GL_SRC_ALPHA would give
        // 0.75.
        if (batchState_.blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        boundBlend_ = blend;
    }
    // A negative threshold means no alpha test. From 0 up the discarding shader is used; 0 itself
    // drops only fragments of alpha 0.
    const bool alphaTest = batchState_.alphaThreshold >= 0;
    if (alphaTest != alphaTestOn_) {
        gl::Program* p = alphaTest ? alphaTestProgram_.get() : program_.get();
        // The alpha-test program needs the projection once after each bindDefaultState(); uniforms
        // stay with their program, so later switches only select it.
        if (alphaTest && !mvpSet_) {
            p->apply(projection_, AffineTransform::identity());
            mvpSet_ = true;
        } else {
            glUseProgram(p->name());
        }
        alphaTestOn_ = alphaTest;
    }
    if (alphaTest && batchState_.alphaThreshold != boundThreshold_) {
        glUniform1f(thresholdUniform_, batchState_.alphaThreshold);
        boundThreshold_ = batchState_.alphaThreshold;
    }
    // The pointers start at the batch's first vertex, so its indices count from 0. GL reads
    // vertices and indices straight from these vectors during the draw.
    const Vertex* base = vertices_.data() + batchFirstVertex_;
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(gl::kSlotPosition, 2, GL_FLOAT, GL_FALSE, stride, &base->x);
    glVertexAttribPointer(gl::kSlotTexCoord, 2, GL_FLOAT, GL_FALSE, stride, &base->u);
    glVertexAttribPointer(gl::kSlotColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &base->color);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batchIndices_.size()), GL_UNSIGNED_SHORT,
                   batchIndices_.data());
    noteDrawCall();
    batchIndices_.clear();
}

void GLRenderer::applyStencilLevel() {
    const auto levels = static_cast<int>(stencilInverted_.size());
    if (levels == 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    // One bit per open level. With three levels and the second inverted, the mask is 7 and the
    // reference 1 + 4 = 5: a fragment passes where bits 0 and 2 are set and bit 1 is clear.
    GLuint mask = (1u << levels) - 1u;
    GLuint ref = 0;
    for (int i = 0; i < levels; ++i)
        if (!stencilInverted_[static_cast<std::size_t>(i)]) ref |= 1u << i;
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(ref), mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GLRenderer::execute() {
    if (!framebufferReady_ || commands_.empty()) return;
    // The sort is stable, so commands of equal z keep their call order; a stencil bracket relies
    // on this for its begin, shape, use, content and end.
    if (hasGlobalZ_)
        std::stable_sort(commands_.begin(), commands_.end(),
                         [](const Command& a, const Command& b) { return a.z < b.z; });
    bindDefaultState();
    stencilInverted_.clear();
    int levels = 0;        // stencil brackets opened (some may be past the limit)
    for (const Command& c : commands_) {
        switch (c.kind) {
        case Command::Triangles: {
            const DrawState& s = c.state;
            // Commands merge only if texture, blend and threshold match and their vertices follow
            // on directly, a run that sorting can break. The last test keeps the merged batch
            // within 16-bit indices.
            bool same = batchOpen_ && s.texture == batchState_.texture && s.blend == batchState_.blend &&
                        s.alphaThreshold == batchState_.alphaThreshold && c.firstVertex == batchEndVertex_ &&
                        batchEndVertex_ + c.vertexCount - batchFirstVertex_ <= kMaxBatchVertices;
            if (!same) {
                flushBatch();
                batchOpen_ = true;
                batchState_ = s;
                batchFirstVertex_ = c.firstVertex;
                batchEndVertex_ = c.firstVertex;
            }
            // Indices count from the draw's own first vertex and are shifted to the batch's: a
            // second quad behind a first has offset 4, so its index 2 becomes 6. An index out of
            // range is turned into the draw's first vertex, so GL does not read past the vertices.
            const auto offset = static_cast<std::uint16_t>(c.firstVertex - batchFirstVertex_);
            const std::uint16_t* src = indices_.data() + c.firstIndex;
            std::size_t at = batchIndices_.size();
            batchIndices_.resize(at + c.indexCount);
            std::uint16_t* dst = batchIndices_.data() + at;
            for (std::uint32_t i = 0; i < c.indexCount; ++i) {
                std::uint16_t k = src[i];
                dst[i] = k < c.vertexCount ? static_cast<std::uint16_t>(k + offset) : offset;
            }
            batchEndVertex_ = c.firstVertex + c.vertexCount;
            break;
        }
        case Command::Custom:
            flushBatch();
            customs_[c.custom]();
            noteDrawCall();
            // The command may have changed any state: restore the renderer's own.
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
            bindDefaultState();
            break;
        case Command::StencilBegin:
            flushBatch();
            ++levels;
            // Brackets beyond the limit are counted but get no bit, so stencilInverted_ holds the
            // smaller of levels and 8 entries.
            if (levels <= kMaxStencilLevels) {
                GLuint bit = 1u << (levels - 1);
                stencilInverted_.push_back(false);
                glEnable(GL_STENCIL_TEST);
                // The mask also limits glClear: just this level's bit is wiped and the outer
                // levels keep theirs. Level 3 has bit 1 << 2 = 4.
                glStencilMask(bit);
                glClearStencil(0);
                glClear(GL_STENCIL_BUFFER_BIT);
                // The test always fails and the failure writes the bit, so the shape's triangles
                // mark the stencil without touching colour. Discarded fragments write nothing,
                // which is how an alpha threshold shapes the clip.
                glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
                glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            } else {
                log("gl: clipping nested deeper than %d levels is not clipped", kMaxStencilLevels);
            }
            break;
        case Command::StencilUse:
            flushBatch();
            if (levels >= 1 && levels <= kMaxStencilLevels) {
                // The shape is complete here; what follows is kept inside it, or outside when
                // inverted.
                stencilInverted_.back() = c.inverted;
                applyStencilLevel();
            }
            break;
        case Command::StencilEnd:
            flushBatch();
            if (levels >= 1 && levels <= kMaxStencilLevels) {
                stencilInverted_.pop_back();
                applyStencilLevel();
            }
            // Counts down for brackets past the limit too: with nine open, the first end only
            // lowers levels to 8, and the next removes the eighth entry.
            if (levels > 0) --levels;
            break;
        }
    }
    flushBatch();
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    gl::checkErrors("frame");
}

bool GLRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height, bool bottomUp) const {
    if (!framebufferReady_ || width_ <= 0 || height_ <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    rgba.resize(row * static_cast<std::size_t>(height_));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's first row is the bottom one.
    std::vector<std::uint8_t> tmp(row);
    // Rows are swapped from the outside in and an odd middle row stays: with height 5, rows 0 and
    // 4 change places, then 1 and 3. With bottomUp the loop does not run.
    for (int y = 0; !bottomUp && y < height_ / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    width = width_;
    height = height_;
    return gl::checkErrors("read pixels");
}

}  // namespace engine
