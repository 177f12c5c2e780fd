#pragma once
// Shows its children only where its stencil is. The stencil is a node of its own
// (not a child), placed in the clipping node's space, entering and leaving with
// it. A sprite stencil counts where its picture's alpha is above the threshold
// (1 by default: the stencil's whole content rectangle counts); other stencils
// count over their content rectangle. Inverted shows the children outside it.
#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool initWithStencil(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool on) { inverted_ = on; }
    bool isInverted() const { return inverted_; }

    // Whether a world point is shown (inside the stencil, or outside when inverted).
    bool isPointShown(const Vec2& worldPoint) const;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;
    const char* getDescriptionKind() const override { return "ClippingNode"; }
    std::string getDescriptionDetail() const override;

    ClippingNode() = default;
    ~ClippingNode() override;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1.f;
    bool inverted_ = false;
};

}  // namespace engine
