/*
 * Supplies what back ends share: frame statistics, the projection from design to clip space, and
 * the splitting of quads into indexed triangles. drawQuads hands its batches to the virtual
 * drawTriangles, so a back end that overrides drawTriangles receives quads as well. The custom
 * command and stencil hooks have empty bodies here, so requests to a renderer that does not
 * override them are dropped. makeQuad writes corners in the order that the indices in drawQuads
 * rely on.
 */
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <vector>

namespace engine {

Renderer::~Renderer() = default;

Matrix4 Matrix4::operator*(const AffineTransform& t) const {
    // t as a 4 × 4 column-major matrix: columns (a b 0 0) (c d 0 0) (0 0 1 0) (tx ty 0 1).
    const float o[16] = {t.a, t.b, 0, 0, t.c, t.d, 0, 0, 0, 0, 1, 0, t.tx, t.ty, 0, 1};
    Matrix4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            // Element (row, col) sits at col * 4 + row in both factors. The product therefore
            // applies t first and this matrix second.
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o[col * 4 + k];
            r.m[col * 4 + row] = s;
        }
    return r;
}

void Renderer::beginFrame(const Size& design, const Rect&) {
    // The per-frame counts restart here, while frames is a running total that endFrame raises.
    stats_.nodesVisited = 0;
    stats_.drawCalls = 0;
    // Orthographic: x 0..w, y 0..h to −1..1.
    projection_ = Matrix4();
    // An empty design size keeps the identity matrix and avoids dividing by zero. With a width of
    // 800, x = 0 maps to -1, 400 to 0 and 800 to 1.
    if (design.width > 0 && design.height > 0) {
        projection_.m[0] = 2.f / design.width;
        projection_.m[5] = 2.f / design.height;
        projection_.m[12] = -1.f;
        projection_.m[13] = -1.f;
    }
}

void Renderer::endFrame() { ++stats_.frames; }

void Renderer::drawTriangles(const DrawState&, const Vertex*, std::size_t vertexCount, const std::uint16_t*,
                             std::size_t indexCount) {
    if (vertexCount > 0 && indexCount > 0) noteDrawCall();
}

void Renderer::drawQuads(const DrawState& state, const Vertex* quads, std::size_t quadCount) {
    if (quadCount == 0) return;
    // Quads beyond what 16-bit indices reach go in further calls.
    constexpr std::size_t kMaxQuads = 65536 / 4;
    // The index pattern is the same for each batch, so one buffer per thread is kept and only ever
    // grows.
    static thread_local std::vector<std::uint16_t> indices;
    for (std::size_t first = 0; first < quadCount; first += kMaxQuads) {
        std::size_t n = std::min(kMaxQuads, quadCount - first);
        if (indices.size() < n * 6) {
            std::size_t have = indices.size() / 6;
            indices.resize(n * 6);
            for (std::size_t q = have; q < n; ++q) {
                // Quad 1 gives b = 4 and the triangles 4 5 6 and 6 5 7. The last quad of a full
                // batch, 16383, ends at index 65535, the largest that fits.
                auto b = static_cast<std::uint16_t>(q * 4);
                std::uint16_t* i = &indices[q * 6];
                i[0] = b; i[1] = static_cast<std::uint16_t>(b + 1); i[2] = static_cast<std::uint16_t>(b + 2);
                i[3] = static_cast<std::uint16_t>(b + 2); i[4] = static_cast<std::uint16_t>(b + 1);
                i[5] = static_cast<std::uint16_t>(b + 3);
            }
        }
        // The vertex pointer advances while the indices start again from 0. 20000 quads go out as
        // 16384 and then 3616.
        drawTriangles(state, quads + first * 4, n * 4, indices.data(), n * 6);
    }
}

void Renderer::addCustomCommand(float, CustomCommand) {}
void Renderer::beginStencil(float) {}
void Renderer::useStencil(float, bool) {}
void Renderer::endStencil(float) {}

void makeQuad(Vertex out[4], const AffineTransform& t, const Rect& r, const Color4B& color, const Rect& uv) {
    const float x0 = r.getMinX(), x1 = r.getMaxX(), y0 = r.getMinY(), y1 = r.getMaxY();
    const float u0 = uv.getMinX(), u1 = uv.getMaxX(), vTop = uv.getMinY(), vBottom = uv.getMaxY();
    const float xs[4] = {x0, x1, x0, x1};
    const float ys[4] = {y0, y0, y1, y1};
    const float us[4] = {u0, u1, u0, u1};
    // v grows downwards and y upwards, so the two bottom corners take the larger v.
    const float vs[4] = {vBottom, vBottom, vTop, vTop};
    for (int k = 0; k < 4; ++k) {
        out[k].x = t.a * xs[k] + t.c * ys[k] + t.tx;
        out[k].y = t.b * xs[k] + t.d * ys[k] + t.ty;
        out[k].color = color;
        out[k].u = us[k];
        out[k].v = vs[k];
    }
}

}  // namespace engine
