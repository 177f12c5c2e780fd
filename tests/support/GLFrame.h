#pragma once
// Draws a node tree with the GLES2 back end into a small frame and reads the
// pixels back (x from the left, y from the top).
#include "engine/render/GLRenderer.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace testgl {

using Rgba = std::array<int, 4>;

class GLFrame {
public:
    GLFrame(int width, int height) : width_(width), height_(height), renderer_(engine::GLRenderer::create()) {}
    bool ok() const { return renderer_ != nullptr; }
    engine::GLRenderer& renderer() { return *renderer_; }

    // One frame of the tree (design space = the frame's pixels).
    void draw(engine::Node* root) {
        const engine::Size design(static_cast<float>(width_), static_cast<float>(height_));
        renderer_->beginFrame(design, engine::Rect(engine::Vec2(), design));
        if (root) root->visit(*renderer_, engine::AffineTransform::identity(), true);
        renderer_->endFrame();
        int w = 0, h = 0;
        ASSERT_TRUE(renderer_->readPixels(pixels_, w, h));
        ASSERT_EQ(w, width_);
        ASSERT_EQ(h, height_);
    }
    Rgba at(int x, int y) const {
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels whose red, green or blue is above the level.
    int countLit(int level = 32) const {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                Rgba c = at(x, y);
                n += (c[0] > level || c[1] > level || c[2] > level) ? 1 : 0;
            }
        return n;
    }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    std::unique_ptr<engine::GLRenderer> renderer_;
    std::vector<std::uint8_t> pixels_;
};

inline bool near(const Rgba& a, const Rgba& b, int tolerance) {
    for (int i = 0; i < 4; ++i)
        if (a[i] - b[i] > tolerance || b[i] - a[i] > tolerance) return false;
    return true;
}

}  // namespace testgl
