#pragma once
// The picture node of a live video view: an I420 frame in three one-channel
// textures (Y, U, V), turned into colour by its own shader program. Its quad is
// the frame's size around the node's position (by the anchor point), first frame
// row at the top. Drawn by a custom command in the node's global z order.
//
// Under a renderer that makes no pixels the node keeps only the frame's size and
// makes no GL call; the program is then built at the first draw with GL.
#include "engine/render/GLProgram.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

#include <cstdint>

class YUVSprite : public engine::Node {
public:
    static const char* const s_vertexShaderString;
    static const char* const s_yuvFragmentShaderString;

    static YUVSprite* create();
    bool init() override;

    // Builds the program from the two texts and makes it the node's; false (the
    // info log logged, no program kept) when a shader does not compile or link.
    bool loadShader(const char* vertexSource, const char* fragmentSource);
    bool hasProgram() const { return static_cast<bool>(program_); }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    // The Y texture's name; 0 before the first frame (and always without GL).
    unsigned getTexture() const { return textures_[0]; }
    // True once a frame was handed over (also without GL).
    bool hasFrame() const { return hasFrame_; }
    const engine::Size& getFrameSize() const { return frameSize_; }

    // Uploads an I420 frame of width × height (both at least 1; smaller ones are ignored).
    void setPixels(const std::uint8_t* bytes, int width, int height);

    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override;
    void drawYUV(const engine::Matrix4& projection, const engine::AffineTransform& transform);

    // The quad's vertices (bottom left, bottom right, top left, top right) with the
    // texture coordinates they get, mirror included.
    struct Corner {
        float x, y, u, v;
    };
    void quad(Corner out[4]) const;

    const char* getDescriptionKind() const override { return "YUVSprite"; }
    std::string getDescriptionDetail() const override;

    YUVSprite() = default;
    ~YUVSprite() override;

private:
    engine::RefPtr<engine::gl::Program> program_;
    bool shaderTried_ = false;
    unsigned textures_[3] = {0, 0, 0};
    engine::Size frameSize_;
    bool flippedX_ = false;
    bool hasFrame_ = false;
    int samplers_[3] = {-1, -1, -1};
};
