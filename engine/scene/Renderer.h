#pragma once
// The drawing back end seen by nodes. Node::visit walks the tree and calls
// draw(renderer, worldTransform) on every visible node; a back end turns those
// calls into pictures. NullRenderer draws nothing and only counts.
#include "engine/scene/Geometry.h"

#include <cstdint>

namespace engine {

struct RenderStats {
    std::uint64_t frames = 0;
    std::uint64_t nodesVisited = 0;   // in the last frame
    std::uint64_t drawCalls = 0;      // in the last frame; back ends count what they issue
};

class Renderer {
public:
    virtual ~Renderer();
    // designSize: the design resolution; viewport: where it lands on the frame (screen) in pixels.
    virtual void beginFrame(const Size& designSize, const Rect& viewport);
    virtual void endFrame();
    virtual const char* name() const = 0;

    // Called by Node::visit for each visible node.
    void noteVisit() { ++stats_.nodesVisited; }
    void noteDrawCall() { ++stats_.drawCalls; }
    const RenderStats& stats() const { return stats_; }

protected:
    RenderStats stats_;
};

class NullRenderer : public Renderer {
public:
    const char* name() const override { return "null"; }
};

}  // namespace engine
