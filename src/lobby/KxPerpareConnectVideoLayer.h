#pragma once
// The panel over the opponent's video area while the call comes up: the
// opponent's head picture, a "preparing video" caption and a countdown from 5
// to 0, one number a second. The lobby takes it away (first frame, end of the
// match, a newer panel); left alone it asks the lobby to remove it 7 s after
// it entered.
#include <string>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
}
class KxMatchScene;
class KxNetImageSprite;

class KxPerpareConnectVideoLayer : public engine::Layer {
public:
    static constexpr int kCountdownStart = 5;
    static constexpr float kCountdownInterval = 1.0f;

    // Null when init fails. Autoreleased.
    static KxPerpareConnectVideoLayer* create();

    bool init() override;
    void onEnterTransitionDidFinish() override;

    // The lobby that owns the panel; not retained.
    void setMatchScene(KxMatchScene* scene) { mMatchScene = scene; }
    KxMatchScene* getMatchScene() const { return mMatchScene; }
    // Shows the opponent's avatar (texture cache, disk cache or download); a URL
    // that does not begin with "http" keeps the default picture.
    void updateHeadImage(const std::string& url);
    // Forgets the lobby, stops the countdown and leaves the parent. The lobby's
    // removePerpareVideoLayer calls it.
    void removeSelf();
    void timeCount(float elapsed);

    KxNetImageSprite* getHeadPicture() const { return mHeadPicture; }
    engine::Label* getCountdownLabel() const { return mCountdownLabel; }
    int getCountdown() const { return mCountdown; }
    const char* getDescriptionKind() const override { return "PerpareConnectVideoLayer"; }

private:
    KxMatchScene* mMatchScene = nullptr;
    KxNetImageSprite* mHeadPicture = nullptr;
    engine::Label* mCountdownLabel = nullptr;
    int mCountdown = 0;
};
