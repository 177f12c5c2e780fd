/*
 * Turns a tree of sprites into one vertex list that goes to the renderer in a single drawQuads()
 * call. Instead of visiting children one by one, visit() lets gatherQuads() walk them, multiply
 * the transforms down the tree and append four vertices for each sprite that shows. The draw uses
 * the batch's own texture and global z. addChild() therefore compares texture pointers and lets in
 * only sprites that hold the batch's texture.
 */
#include "engine/nodes/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/graphics/TextureCache.h"
#include "engine/nodes/SceneDump.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Renderer.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, std::size_t capacity) {
    auto* batch = createAutoreleasedWith<SpriteBatchNode>([&](SpriteBatchNode* b) {
        return b->initWithTexture(TextureCache::instance().addImage(file), capacity);
    });
    if (batch) batch->pictureName_ = file;
    return batch;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, std::size_t capacity) {
    return createAutoreleasedWith<SpriteBatchNode>(
        [&](SpriteBatchNode* b) { return b->initWithTexture(texture, capacity); });
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, std::size_t capacity) {
    if (!texture || !Node::init()) return false;
    texture_ = texture;
    pictureName_ = texture->getKey();
    capacity_ = capacity;
    children_.reserve(capacity);
    return true;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder) {
    if (!child) return;
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log("SpriteBatchNode: only sprites can be added");
        return;
    }
    if (sprite->getTexture() != texture_.get()) {
        log("SpriteBatchNode: sprite of another picture refused");
        return;
    }
    Node::addChild(child, localZOrder);
}

namespace {

void gatherQuads(Node* node, const AffineTransform& parent, Renderer& renderer, std::vector<Vertex>& out) {
    for (Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        renderer.noteVisit();
        AffineTransform t = parent * child->getNodeToParentTransform();
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite && sprite->getTexture() && sprite->getDisplayedOpacity() > 0) {
            // The vector may move its storage when it grows, so the address of the new quad is
            // taken after the resize and not kept.
            out.resize(out.size() + 4);
            sprite->makePictureQuad(&out[out.size() - 4], t);
        }
        // Also reached for a sprite with opacity 0 or no texture: it adds no quad itself, but its
        // children still may. A hidden child was skipped above together with its subtree.
        if (child->getChildrenCount() > 0) gatherQuads(child, t, renderer, out);
    }
}

}  // namespace

void SpriteBatchNode::visit(Renderer& renderer, const AffineTransform& parentTransform, bool) {
    if (!isVisible()) return;
    renderer.noteVisit();
    sortChildrenIfNeeded();
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    quads_.clear();
    gatherQuads(this, world, renderer, quads_);
    if (quads_.empty()) return;
    DrawState st;
    st.texture = texture_.get();
    st.globalZ = getGlobalZOrder();
    // Four vertices make a quad: 12 gathered vertices are 3 quads.
    renderer.drawQuads(st, quads_.data(), quads_.size() / 4);
}

std::string SpriteBatchNode::getDescriptionDetail() const {
    return "picture=" + dumpQuote(pictureName_) + " capacity=" + std::to_string(capacity_);
}

}  // namespace engine
