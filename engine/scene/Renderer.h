#pragma once
// The drawing back end seen by nodes. Node::visit walks the tree and calls
// draw(renderer, worldTransform) on every visible node; a node hands the back end
// triangles in design coordinates (already through its world transform), custom
// commands, and stencil brackets. A back end turns those into pictures.
// NullRenderer draws nothing and only counts.
//
// Commands run in global z order (Node::getGlobalZOrder), equals in the order
// they were added, when the frame ends.
#include "engine/scene/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

class Texture2D;

struct RenderStats {
    std::uint64_t frames = 0;
    std::uint64_t nodesVisited = 0;   // in the last frame
    std::uint64_t drawCalls = 0;      // in the last frame; back ends count what they issue
};

// One vertex of a 2D triangle: design-space position, colour (multiplies the
// texel), texture coordinates (0..1, v down from the top row of the picture).
struct Vertex {
    float x = 0, y = 0;
    Color4B color;
    float u = 0, v = 0;
};

enum class BlendMode {
    Normal,    // source alpha over
    Additive,  // source alpha added
};

struct DrawState {
    Texture2D* texture = nullptr;  // null: untextured (the vertex colour alone)
    BlendMode blend = BlendMode::Normal;
    float globalZ = 0;
    // Fragments whose alpha is not above this are discarded (stencils); < 0: none.
    float alphaThreshold = -1;
};

// The 4 × 4 column-major matrix that takes design coordinates to clip space.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // This × the affine transform (as a 4 × 4 matrix).
    Matrix4 operator*(const AffineTransform& t) const;
};

class Renderer {
public:
    using CustomCommand = std::function<void()>;

    virtual ~Renderer();
    // designSize: the design resolution; viewport: where it lands on the frame (screen) in pixels.
    virtual void beginFrame(const Size& designSize, const Rect& viewport);
    virtual void endFrame();
    virtual const char* name() const = 0;
    // True for back ends that make pixels (and hold a current GL context).
    virtual bool drawsPixels() const { return false; }

    // Triangles by index (indices into vertices). Copied; the pointers need not outlive the call.
    virtual void drawTriangles(const DrawState& state, const Vertex* vertices, std::size_t vertexCount,
                               const std::uint16_t* indices, std::size_t indexCount);
    // Quads of four vertices each: bottom left, bottom right, top left, top right.
    void drawQuads(const DrawState& state, const Vertex* quads, std::size_t quadCount);
    // A piece of code run at its place in the frame (GL back end: with the context current).
    virtual void addCustomCommand(float globalZ, CustomCommand command);
    // Stencil bracket: draws between beginStencil and useStencil mark the stencil
    // (only where they would show pixels); draws between useStencil and endStencil show
    // only inside the mark, or only outside it when inverted. Brackets nest.
    virtual void beginStencil(float globalZ);
    virtual void useStencil(float globalZ, bool inverted);
    virtual void endStencil(float globalZ);
    // The projection of the current frame (design coordinates to clip space).
    const Matrix4& getProjection() const { return projection_; }

    // Called by Node::visit for each visible node.
    void noteVisit() { ++stats_.nodesVisited; }
    void noteDrawCall() { ++stats_.drawCalls; }
    const RenderStats& stats() const { return stats_; }

protected:
    RenderStats stats_;
    Matrix4 projection_;
};

class NullRenderer : public Renderer {
public:
    const char* name() const override { return "null"; }
};

// The four corners of a rectangle through a transform, as one quad for drawQuads.
// uv: the texture part (origin top left, 0..1).
void makeQuad(Vertex out[4], const AffineTransform& t, const Rect& rect, const Color4B& color,
              const Rect& uv = Rect(0, 0, 1, 1));

}  // namespace engine
