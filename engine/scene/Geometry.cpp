/*
 * Computes rectangle unions, rotations, transformed bounds and inverse transforms from their
 * operands alone, and defines the named colour constants that the header declares.
 */
#include "engine/scene/Geometry.h"

#include <algorithm>

namespace engine {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};

// A rectangle of no size still counts as a point: Rect() joined with (10, 10, 5, 5) gives (0, 0,
// 15, 15).
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::rotationDegrees(float degrees) {
    // Exact for the quarter turns, so a rotated box keeps integral corners.
    float s, c;
    // fmod keeps the sign of its input, so -90 stays -90 and needs the added 360 to reach the 270
    // case.
    float q = std::fmod(degrees, 360.f);
    if (q < 0) q += 360.f;
    if (q == 0.f) { s = 0; c = 1; }
    else if (q == 90.f) { s = 1; c = 0; }
    else if (q == 180.f) { s = 0; c = -1; }
    else if (q == 270.f) { s = -1; c = 0; }
    else {
        float r = q * 0.017453292519943295f;
        s = std::sin(r);
        c = std::cos(r);
    }
    // Clockwise: (1, 0) goes to (cos, -sin).
    return {c, -s, s, c, 0, 0};
}

Rect AffineTransform::apply(const Rect& r) const {
    // A rotation can make any corner the extreme one, so all four are mapped.
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A scale of zero on either axis makes det 0; identity is returned instead of dividing by it.
    if (det == 0.f) return identity();
    float inv = 1.f / det;
    // The translation is undone along the inverted axes: scale 2 with tx 10 has det 4 and gives a
    // = 0.5, tx = -5, so 10 goes back to 0.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine
