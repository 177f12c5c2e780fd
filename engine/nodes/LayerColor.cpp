/*
 * Fills its content rectangle with one colour as a single untextured quad. The creation paths end
 * in the initialiser that takes a size, which stores colour, opacity and size in the node's own
 * properties, and drawing reads them back from there.
 */
#include "engine/nodes/LayerColor.h"

#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"

#include <cstdio>

namespace engine {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    return createAutoreleasedWith<LayerColor>([&](LayerColor* l) { return l->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleasedWith<LayerColor>(
        [&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

// Starts fully transparent, so nothing is drawn until the opacity is raised.
bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    // The design size is read once here; a later change to it does not resize the layer.
    Size s = Director::instance().getDesignResolutionSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The base must be named: a plain init() would call the override above, which leads back here
    // without end.
    if (!Layer::init()) return false;
    setColor(color.rgb());
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    if (getDisplayedOpacity() == 0) return;
    const Size& s = getContentSize();
    Vertex q[4];
    makeQuad(q, transform, Rect(0, 0, s.width, s.height), Color4B(getDisplayedColor(), getDisplayedOpacity()));
    DrawState st;
    st.globalZ = getGlobalZOrder();
    renderer.drawQuads(st, q, 1);
}

std::string LayerColor::getDescriptionDetail() const {
    char buf[64];
    const Color3B& c = getColor();
    std::snprintf(buf, sizeof buf, "color=(%d,%d,%d)", c.r, c.g, c.b);
    return buf;
}

}  // namespace engine
