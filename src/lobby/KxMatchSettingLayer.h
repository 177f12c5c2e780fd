#pragma once
// The match-setting dialog: which partners random matching looks for (1 men
// only, 2 women only, 3 anyone). It covers the screen, takes every touch and
// stores the choice per user on OK; it reports nothing back.
#include "engine/scene/Scene.h"

namespace engine {
class MenuItemToggle;
}

class KxMatchSettingLayer : public engine::Layer {
public:
    static constexpr int kToggleTagBase = 100;

    static KxMatchSettingLayer* create();
    void onEnterTransitionDidFinish() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    void menuSexPressed(engine::Ref* sender);
    void menuOKPressed(engine::Ref* sender);
    void menuClosePressed(engine::Ref* sender);

    int getSettingIndex() const { return mSettingIndex; }
    const char* getDescriptionKind() const override { return "MatchSettingLayer"; }

private:
    engine::MenuItemToggle* mMaleToggle = nullptr;
    engine::MenuItemToggle* mFemaleToggle = nullptr;
    engine::MenuItemToggle* mAnyToggle = nullptr;
    int mSettingIndex = 0;
};
