#pragma once
// The lucky-box prize dialog: draws one prize when its entry has finished,
// shows it in a box with a flashing glow, and grants it on the get button (with
// an interstitial when the prize asks for one). Get and close act once.
#include "engine/scene/Scene.h"
#include "src/data/KxRandomRewardsMgr.h"

class KxMatchScene;

namespace engine {
class Label;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class KxRandomRewardsLayer : public engine::Layer {
public:
    static constexpr double kGlowInterval = 0.1;

    static KxRandomRewardsLayer* create();
    ~KxRandomRewardsLayer() override = default;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override { return true; }

    // Sets the lobby that this dialog reports to (not owned).
    void setMatchScene(KxMatchScene* owner) { matchScene = owner; }
    KxMatchScene* getMatchScene() const { return matchScene; }

    void showRewardsBox();
    void addRewardData();
    void menuViewAdPressed(engine::Ref* sender);
    void menuClosePressed(engine::Ref* sender);
    void removeSelf();

    // State, for tests.
    const KxReward& getReward() const { return reward; }
    bool isClosing() const { return closing; }
    int getGlowTick() const { return glowTick; }
    engine::Sprite* getBox() const { return boxSprite; }
    engine::MenuItemSprite* getGetButton() const { return getButton; }
    engine::MenuItemSprite* getCloseButton() const { return closeButton; }
    engine::Sprite* getGlow() const { return glowSprite; }
    engine::Sprite* getIcon() const { return iconSprite; }
    engine::Label* getAmountLabel() const { return amountLabel; }
    engine::Sprite* getAdIcon() const { return adIcon; }
    engine::Label* getGetLabel() const { return getLabel; }

    const char* getDescriptionKind() const override { return "RandomRewardsLayer"; }

protected:
    KxMatchScene* matchScene = nullptr;
    int glowTick = 0;
    engine::Sprite* boxSprite = nullptr;
    engine::MenuItemSprite* getButton = nullptr;
    engine::Sprite* glowSprite = nullptr;
    engine::Sprite* iconSprite = nullptr;
    engine::Label* amountLabel = nullptr;
    engine::Sprite* adIcon = nullptr;
    engine::Label* getLabel = nullptr;
    KxReward reward;

    engine::MenuItemSprite* closeButton = nullptr;
    // Set by the first of get and close; the box is closing.
    bool closing = false;
};
