#include "engine/scene/Renderer.h"

namespace engine {

Renderer::~Renderer() = default;

void Renderer::beginFrame(const Size&, const Rect&) {
    stats_.nodesVisited = 0;
    stats_.drawCalls = 0;
}

void Renderer::endFrame() { ++stats_.frames; }

}  // namespace engine
