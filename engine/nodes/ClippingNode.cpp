/*
 * Clips a node's children by drawing a separate stencil node's shape first and then visiting the
 * children against it. The stencil is not in the child list, so the enter, exit and cleanup calls
 * are passed on to it by hand here. The same shape is tested without the renderer in
 * isPointShown(), so a change to what counts as inside must be made in both places.
 */
#include "engine/nodes/ClippingNode.h"

#include "engine/nodes/SceneDump.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Renderer.h"

#include <cmath>
#include <cstdio>

namespace engine {

ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
    return createAutoreleasedWith<ClippingNode>([&](ClippingNode* c) { return c->initWithStencil(stencil); });
}

bool ClippingNode::initWithStencil(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() {
    // Covers a node destroyed while its stencil is still running, so the stencil gets its exit
    // call before its reference goes.
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // Holds the previous stencil through its exit calls, since the next line gives up the member's
    // reference to it.
    RefPtr<Node> old = stencil_;
    stencil_ = stencil;
    if (old && old->isRunning()) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    // A stencil set on a running node missed the enter calls and gets them now; one set earlier
    // receives them from onEnter().
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    // Leaving runs in the reverse order of entering: the stencil goes first, then the node and its
    // children.
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!isVisible()) return;
    const float z = getGlobalZOrder();
    // The begin, use and end calls and the stencil's quad share this z; the stencil's own global Z
    // is not read.
    renderer.beginStencil(z);
    if (stencil_ && stencil_->isVisible()) {
        renderer.noteVisit();
        // Read from right to left: stencil space to this node's space, then to the parent's, then
        // through the parent's transform.
        const AffineTransform t = parentTransform * getNodeToParentTransform() * stencil_->getNodeToParentTransform();
        auto* sprite = dynamic_cast<Sprite*>(stencil_.get());
        Vertex q[4];
        DrawState st;
        st.globalZ = z;
        if (sprite && sprite->getTexture() && alphaThreshold_ < 1.f) {
            sprite->makePictureQuad(q, t);
            // White removes the sprite's tint and opacity, so a faded stencil sprite is tested by
            // its picture's alpha alone.
            for (Vertex& v : q) v.color = Color4B::WHITE;
            st.texture = sprite->getTexture();
            st.alphaThreshold = alphaThreshold_;
        } else {
            const Size& size = stencil_->getContentSize();
            makeQuad(q, t, Rect(0, 0, size.width, size.height), Color4B::WHITE);
        }
        // One quad stands for the stencil; its children are not visited and add nothing to the
        // shape.
        renderer.drawQuads(st, q, 1);
    }
    renderer.useStencil(z, inverted_);
    Node::visit(renderer, parentTransform, parentDirty);
    renderer.endStencil(z);
}

bool ClippingNode::isPointShown(const Vec2& worldPoint) const {
    bool inside = false;
    if (stencil_ && stencil_->isVisible()) {
        Vec2 inClip = convertToNodeSpace(worldPoint);
        Vec2 p = stencil_->getParentToNodeTransform().apply(inClip);
        const Size& s = stencil_->getContentSize();
        inside = p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
        auto* sprite = dynamic_cast<Sprite*>(stencil_.get());
        if (inside && sprite && alphaThreshold_ < 1.f) {
            Texture2D* t = sprite->getTexture();
            const Rect& r = sprite->getTextureRect();
            int tx = static_cast<int>(std::floor(r.origin.x + std::min(p.x, r.size.width - 1)));
            // Node y grows upwards and picture rows downwards, hence the flip: with height 100,
            // p.y = 100 reads the first row. The limit keeps p.y = 0 on the last row instead of
            // one past it.
            int ty = static_cast<int>(std::floor(r.origin.y + std::min(s.height - p.y, r.size.height - 1)));
            inside = t && static_cast<float>(t->alphaAt(tx, ty)) / 255.f > alphaThreshold_;
        }
    }
    // Without a visible stencil inside stays false, so nothing is shown, or everything when
    // inverted.
    return inside != inverted_;
}

std::string ClippingNode::getDescriptionDetail() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "alphaThreshold=%g inverted=%d", alphaThreshold_, inverted_ ? 1 : 0);
    std::string out = buf;
    if (stencil_) out += " stencil={" + describeNode(stencil_.get()) + "}";
    return out;
}

}  // namespace engine
