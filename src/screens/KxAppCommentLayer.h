#pragma once
// The rate-the-app prompt after a long match: never ask again, later, or rate
// now. It has no owner; it swallows every touch from its entry on and the back
// key answers later.
#include "engine/scene/Scene.h"

namespace engine {
class MenuItem;
}

class KxAppCommentLayer : public engine::Layer {
public:
    static KxAppCommentLayer* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    void menuNeverPressed(engine::Ref* sender);
    void menuLaterPressed(engine::Ref* sender);
    void menuCommetPressed(engine::Ref* sender);
    void quitLayer();
    void setCharacterTouchEnable(bool on);

    engine::MenuItem* getNeverItem() const { return mNeverItem; }
    engine::MenuItem* getLaterItem() const { return mLaterItem; }
    engine::MenuItem* getCommetItem() const { return mCommetItem; }
    const char* getDescriptionKind() const override { return "AppCommentLayer"; }

protected:
    engine::MenuItem* mNeverItem = nullptr;
    engine::MenuItem* mLaterItem = nullptr;
    engine::MenuItem* mCommetItem = nullptr;
};
