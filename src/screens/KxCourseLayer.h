#pragma once
// The first-run tutorial the lobby lays over itself: a guide enters, speaks
// through two bubbles and shows one explanation page; three taps lead through
// it. Making it stores that it was shown. A tap counts when its touch ends, one
// touch at a time; a cancelled touch counts nothing. At the end it tells the
// lobby (when still there) and removes itself.
#include "engine/scene/Scene.h"

namespace engine {
class LayerColor;
class Sprite;
}  // namespace engine

class KxMatchScene;

// The two speech-bubble picture keys, first and second bubble.
extern const char* const kCourseWordPictures[2];

class KxCourseLayer : public engine::Layer {
public:
    static KxCourseLayer* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    KxMatchScene* getMatchScene() const { return mMatchScene; }
    // Sets the lobby that this dialog reports to (not owned).
    void setMatchScene(KxMatchScene* owner) { mMatchScene = owner; }

    void load();
    void pop_dialog_word();
    void setCharacterTouchEnable(bool on);
    void quit_course_layer();

    // The explanation picture's key for the own place and the random-match settings.
    static const char* explanationKey();

    int getStep() const { return mStep; }
    bool isTapEnabled() const { return mTapEnabled; }
    engine::Node* getGuide() const { return mGuide; }
    engine::Sprite* getBubble() const { return mBubble; }
    engine::Sprite* getTapHint() const { return mTapHint; }
    engine::LayerColor* getPage() const { return mPage; }
    engine::Sprite* getExplanation() const { return mExplanation; }
    const char* getDescriptionKind() const override { return "CourseLayer"; }

protected:
    KxMatchScene* mMatchScene = nullptr;
    engine::Node* mGuide = nullptr;
    engine::Sprite* mBubble = nullptr;
    engine::Sprite* mTapHint = nullptr;
    engine::LayerColor* mPage = nullptr;
    int mStep = 0;
    bool mTapEnabled = false;
    engine::Sprite* mExplanation = nullptr;
    // The touch that will count when it ends; -1 when none.
    int mTouchId = -1;
};
