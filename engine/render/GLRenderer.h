#pragma once
// The OpenGL ES 2.0 back end: draws each frame into an off-screen RGBA
// framebuffer object (with a stencil buffer) of the frame's size. The frame's
// size follows from the viewport of beginFrame (the design area is centred on
// the frame). Triangles of consecutive draws with the same texture, blending and
// alpha test go out in one draw call. Main thread only.
#include "engine/render/GLProgram.h"
#include "engine/scene/Renderer.h"

#include <memory>
#include <vector>

namespace engine {

class GLRenderer : public Renderer {
public:
    // Null when no GL context can be had (logged).
    static std::unique_ptr<GLRenderer> create();
    ~GLRenderer() override;

    const char* name() const override { return "gles2"; }
    bool drawsPixels() const override { return true; }
    void beginFrame(const Size& designSize, const Rect& viewport) override;
    void endFrame() override;
    void drawTriangles(const DrawState& state, const Vertex* vertices, std::size_t vertexCount,
                       const std::uint16_t* indices, std::size_t indexCount) override;
    void addCustomCommand(float globalZ, CustomCommand command) override;
    void beginStencil(float globalZ) override;
    void useStencil(float globalZ, bool inverted) override;
    void endStencil(float globalZ) override;

    // The colour the frame starts from (opaque black by default).
    void setClearColor(const Color4B& color) { clear_ = color; }
    // The framebuffer's size in pixels (0 × 0 before the first frame).
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // The pixels of the last frame drawn: width × height RGBA, rows from the top
    // (from the bottom, as GL has them, when bottomUp).
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height, bool bottomUp = false) const;
    // The GL name of a texture, uploaded (again) as needed; the white texture for null.
    unsigned textureName(Texture2D* texture);

private:
    GLRenderer() = default;
    bool setUp();
    void resize(int width, int height);
    struct Command {
        enum Kind : std::uint8_t { Triangles, Custom, StencilBegin, StencilUse, StencilEnd } kind;
        bool inverted = false;
        float z = 0;
        DrawState state;
        std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        std::uint32_t custom = 0;
    };
    void push(Command command);
    void execute();
    void flushBatch();
    void bindDefaultState();
    void applyStencilLevel();

    unsigned framebuffer_ = 0, colorTexture_ = 0, stencilBuffer_ = 0, whiteTexture_ = 0;
    int width_ = 0, height_ = 0;
    RefPtr<gl::Program> program_, alphaTestProgram_;
    int thresholdUniform_ = -1;
    bool alphaTestOn_ = false, mvpSet_ = false;
    Color4B clear_{0, 0, 0, 255};
    bool framebufferReady_ = false;
    bool hasGlobalZ_ = false;
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
    std::vector<CustomCommand> customs_;
    // Execution: the batch being gathered and the stencil levels in force.
    std::vector<std::uint16_t> batchIndices_;
    std::uint32_t batchFirstVertex_ = 0, batchEndVertex_ = 0;
    DrawState batchState_;
    bool batchOpen_ = false;
    unsigned boundTexture_ = 0;
    int boundBlend_ = -1;
    float boundThreshold_ = -2;
    std::vector<bool> stencilInverted_;  // one per level in force
};

}  // namespace engine
