#pragma once
// The strip below the board: the skill button with its cooldown cover and
// ready ring, and a box of the three newest tips (every 5 s ahead or behind,
// and at once on skills and when either side nears the goal).
#include <cstdint>
#include <string>

#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/RefContainers.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/MenuItem.h"

class KxBrindolay;

// One tip line: its text and colour kind (0 white, 1 red, any other yellow).
class KxBarTip : public engine::Ref {
public:
    KxBarTip(std::string text, std::int32_t colorKind) : mText(std::move(text)), mColorKind(colorKind) {}
    std::string mText;
    std::int32_t mColorKind = 0;
};

class KxBrindolayBar : public engine::Layer {
public:
    static constexpr int kCooldownTicks = 100;
    static constexpr std::size_t kTipLines = 3;

    static KxBrindolayBar* create(KxBrindolay* game);
    bool init() override;

    void startWithType(int characterIndex);
    void startEffectCooldown();
    void effectCooldown(float dt);
    void effectOkPressed(engine::Ref* sender);
    void tipUpdate(float dt);
    void setNewTip(const std::string& text, int colorKind);
    void showTip();
    void selfSkillUsed();
    void peerSkillUsed();
    void selfToWin();
    void peerToWin();
    void gameEnd();

    // ---- inspection (tests, the headless phone)
    engine::MenuItem* getSkillButton() const { return mSkillButton; }
    engine::ProgressTimer* getCooldownMask() const { return mCooldownMask; }
    engine::Sprite* getSkillBlink() const { return mSkillBlink; }
    const engine::RefVector<engine::Label>& getTipLabels() const { return mTipLabels; }
    const engine::RefVector<KxBarTip>& getTips() const { return mTips; }
    int getCooldown() const { return mCooldown; }
    int getCharType() const { return mCharType; }
    bool isPeerWarnShown() const { return mPeerWarnShown; }
    bool isSkillReady() const { return mSkillButton && mSkillButton->isEnabled(); }
    const char* getDescriptionKind() const override { return "BrindolayBar"; }

    explicit KxBrindolayBar(KxBrindolay* game) : mGame(game) {}

private:
    void dropOldTips();

    KxBrindolay* mGame = nullptr;
    int mCharType = 0;
    engine::MenuItem* mSkillButton = nullptr;
    int mCooldown = 0;
    engine::ProgressTimer* mCooldownMask = nullptr;
    engine::Sprite* mSkillBlink = nullptr;
    engine::RefVector<engine::Label> mTipLabels;
    engine::RefVector<KxBarTip> mTips;
    bool mPeerWarnShown = false;
};
