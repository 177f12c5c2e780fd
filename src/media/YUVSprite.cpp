/*
 * Uploads the three planes of a frame as separate textures and lets a shader combine them into
 * colour. setPixels stores the frame, draw queues a command, and drawYUV issues the GL calls when
 * the renderer runs it. The program is built in init when GL is in use, otherwise at the first
 * draw that makes pixels. The frame's size is tracked with or without GL, because quad derives the
 * geometry from it.
 */
#include "src/media/YUVSprite.h"

#include "engine/base/Log.h"
#include "engine/render/GLContext.h"
#include "engine/scene/Director.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdio>

const char* const YUVSprite::s_vertexShaderString = R"(
attribute vec4 td_Position;
attribute vec2 td_TexCoord;
uniform mat4 td_MVPMatrix;
varying vec2 v_texCoord;
void main() {
    gl_Position = td_MVPMatrix * td_Position;
    v_texCoord = td_TexCoord;
}
)";

// Luminance textures repeat their value in r, g and b, so .r reads the sample. Chroma is centred
// on 0.5: with u and v at 0.5 the result is the grey (y, y, y). With y = 0.5, u = 0.5 and v = 1.0,
// red is 0.5 + 1.402 * 0.5 = 1.201, which is clamped to 1 on output.
const char* const YUVSprite::s_yuvFragmentShaderString = R"(
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
varying vec2 v_texCoord;
uniform sampler2D s_texture_y;
uniform sampler2D s_texture_u;
uniform sampler2D s_texture_v;
void main() {
    float y = texture2D(s_texture_y, v_texCoord).r;
    float u = texture2D(s_texture_u, v_texCoord).r - 0.5;
    float v = texture2D(s_texture_v, v_texCoord).r - 0.5;
    gl_FragColor = vec4(y + 1.402 * v, y - 0.34414 * u - 0.71414 * v, y + 1.772 * u, 1.0);
}
)";

namespace {
bool glDrawing() { return engine::Director::instance().getRenderer().drawsPixels(); }
}  // namespace

YUVSprite* YUVSprite::create() { return engine::createAutoreleased<YUVSprite>(); }

bool YUVSprite::init() {
    if (!Node::init()) return false;
    flippedX_ = false;
    textures_[0] = textures_[1] = textures_[2] = 0;
    if (glDrawing()) loadShader(s_vertexShaderString, s_yuvFragmentShaderString);
    return true;
}

bool YUVSprite::loadShader(const char* vertexSource, const char* fragmentSource) {
    // Set before the attempt, so a program that fails to build is not tried again at each draw.
    shaderTried_ = true;
    program_.reset();
    engine::gl::Program* p = engine::gl::Program::create(vertexSource ? vertexSource : "",
                                                        fragmentSource ? fragmentSource : "");
    if (!p) {
        engine::log("YUVSprite: no video program: %s", engine::gl::Program::lastError().c_str());
        return false;
    }
    program_ = p;
    // A location is -1 when the program has no such active uniform; drawYUV skips those.
    samplers_[0] = p->uniformLocation("s_texture_y");
    samplers_[1] = p->uniformLocation("s_texture_u");
    samplers_[2] = p->uniformLocation("s_texture_v");
    return true;
}

YUVSprite::~YUVSprite() {
    // The three names are generated together, so the first one answers for all. Without a context
    // there is nothing left to delete them from.
    if (textures_[0] != 0 && engine::gl::Context::exists()) glDeleteTextures(3, textures_);
}

void YUVSprite::setPixels(const std::uint8_t* bytes, int w, int h) {
    if (!bytes || w < 1 || h < 1) return;
    // Recorded before the GL test so that hasFrame and getFrameSize also work under a renderer
    // without pixels.
    frameSize_ = engine::Size(static_cast<float>(w), static_cast<float>(h));
    hasFrame_ = true;
    if (!glDrawing()) return;
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // For 640 x 480, n is 307200: Y starts at 0, U at 307200 and V at 307200 + 76800 = 384000.
    const std::uint8_t* planes[3] = {bytes, bytes + n, bytes + n + n / 4};
    const int widths[3] = {w, w / 2, w / 2};
    const int heights[3] = {h, h / 2, h / 2};
    // Rows are packed without padding. With GL's default alignment of 4, a chroma row of 90 bytes
    // would be read as 92 and the picture would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (textures_[0] == 0) glGenTextures(3, textures_);
    for (int i = 0; i < 3; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures_[i]);
        // The default minifying filter needs mipmaps, which are not made here. OpenGL ES 2 also
        // requires clamping for sizes that are not powers of two.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // GL copies the plane during the call, so the caller may free its buffer afterwards.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, widths[i], heights[i], 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                     planes[i]);
    }
}

void YUVSprite::quad(Corner out[4]) const {
    const engine::Vec2& a = getAnchorPoint();
    const float w = frameSize_.width, h = frameSize_.height;
    // With the anchor at 0.5 and a 640 x 480 frame, x runs from -320 to 320 and y from -240 to
    // 240.
    const float xs[4] = {-a.x * w, w - a.x * w, -a.x * w, w - a.x * w};
    const float ys[4] = {-a.y * h, -a.y * h, h - a.y * h, h - a.y * h};
    float us[4] = {0, 1, 0, 1};
    // The first uploaded row lies at v = 0, so the bottom corners take v = 1 to keep the picture
    // upright.
    float vs[4] = {1, 1, 0, 0};
    if (flippedX_) {
        if (static_cast<int>(getRotation()) % 90 == 1) {
            for (float& u : us) u = 1 - u;
        } else {
            for (float& v : vs) v = 1 - v;
        }
    }
    for (int k = 0; k < 4; ++k) out[k] = {xs[k], ys[k], us[k], vs[k]};
}

void YUVSprite::draw(engine::Renderer& renderer, const engine::AffineTransform& transform) {
    if (!renderer.drawsPixels()) return;
    if (!shaderTried_) loadShader(s_vertexShaderString, s_yuvFragmentShaderString);
    // The command runs after draw has returned; the reference keeps the node and its textures
    // alive until then. The transform is copied for the same reason, while the renderer is
    // captured by reference and must outlive the command.
    engine::RefPtr<YUVSprite> keep(this);
    renderer.addCustomCommand(getGlobalZOrder(), [keep, transform, &renderer]() {
        keep->drawYUV(renderer.getProjection(), transform);
    });
}

void YUVSprite::drawYUV(const engine::Matrix4& projection, const engine::AffineTransform& transform) {
    // Before the first frame, or without a program, nothing is drawn and whatever lies behind
    // stays visible.
    if (textures_[0] == 0 || !program_) return;
    Corner c[4];
    quad(c);
    GLfloat positions[8], coords[8];
    for (int k = 0; k < 4; ++k) {
        positions[k * 2] = c[k].x;
        positions[k * 2 + 1] = c[k].y;
        coords[k * 2] = c[k].u;
        coords[k * 2 + 1] = c[k].v;
    }
    program_->apply(projection, transform);
    for (int i = 0; i < 3; ++i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, textures_[i]);
        // Plane i is bound to texture unit i, and its sampler is pointed at that same unit.
        if (samplers_[i] >= 0) glUniform1i(samplers_[i], i);
    }
    // Leaves unit 0 active, so that later texture binds do not land on the V plane's unit.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The shader takes no colour attribute and no array is supplied for it here.
    glDisableVertexAttribArray(engine::gl::kSlotColor);
    glEnableVertexAttribArray(engine::gl::kSlotPosition);
    glEnableVertexAttribArray(engine::gl::kSlotTexCoord);
    // These pointers refer to local arrays, which works because glDrawArrays reads them before
    // this method returns. It also relies on no array buffer being bound, or they would count as
    // offsets.
    glVertexAttribPointer(engine::gl::kSlotPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(engine::gl::kSlotTexCoord, 2, GL_FLOAT, GL_FALSE, 0, coords);
    // In strip order the corners 0, 1, 2 and 1, 2, 3 form the two triangles of the quad.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

std::string YUVSprite::getDescriptionDetail() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "frame=(%g,%g)%s", frameSize_.width, frameSize_.height, flippedX_ ? " flipX" : "");
    return buf;
}
