#pragma once
// Sprites of one picture drawn together. Its children must be sprites of the
// batch's texture; any other child is refused (and logged).
#include "engine/graphics/Texture2D.h"
#include "engine/scene/Node.h"

#include "engine/scene/Renderer.h"

#include <string>
#include <vector>

namespace engine {

class SpriteBatchNode : public Node {
public:
    static constexpr std::size_t kDefaultCapacity = 29;
    // Null when the picture cannot be loaded.
    static SpriteBatchNode* create(const std::string& file, std::size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, std::size_t capacity = kDefaultCapacity);

    bool initWithTexture(Texture2D* texture, std::size_t capacity);
    Texture2D* getTexture() const { return texture_.get(); }
    // The room reserved up front; the batch grows past it when needed.
    std::size_t getCapacity() const { return capacity_; }

    using Node::addChild;
    void addChild(Node* child, int localZOrder) override;

    // Draws every visible sprite of the batch (and their sprite children) in one call.
    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;
    const char* getDescriptionKind() const override { return "SpriteBatchNode"; }
    std::string getDescriptionDetail() const override;

    SpriteBatchNode() = default;

private:
    RefPtr<Texture2D> texture_;
    std::string pictureName_;
    std::size_t capacity_ = kDefaultCapacity;
    std::vector<Vertex> quads_;  // reused each frame
};

}  // namespace engine
