#pragma once
// The lobby's settings popup: the account, the music and effect switches, the
// feedback button outside the Chinese region, log-out and close. It opens with
// a 0.1 s growth of its panel, during which it takes no touches; closing
// (close button, back key or the lobby's peerQuit) shrinks it, tells the lobby
// and removes it. A lobby that is gone is not called.
#include "engine/scene/Scene.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class MenuItemToggle;
class Sprite;
}  // namespace engine

class KxMatchScene;

class KxConfigLayer : public engine::Layer {
public:
    static KxConfigLayer* create(KxMatchScene* owner);
    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // Enables or disables the log-out button; before the opening has ended only
    // the flag changes, and the end applies it.
    void setQuitEnable(bool enable);
    // Closes the popup (also when the peer left).
    void peerQuit();

    void soundPressed(engine::Ref* sender);
    void effectPressed(engine::Ref* sender);
    void feedbackPressed(engine::Ref* sender);
    void quitPressed(engine::Ref* sender);
    void backMenuPressed(engine::Ref* sender);
    void startAnimate();
    void endAnimate();
    void afterQuitAnimate();
    void setLayerTouchEnable(bool on);

    bool isQuitEnable() const { return mQuitEnable; }
    bool isAnimateEnded() const { return mAnimateEnded; }
    bool isClosing() const { return mClosing; }
    engine::Sprite* getPanel() const { return mPanel; }
    engine::Menu* getMenu() const { return mMenu; }
    engine::MenuItemToggle* getMusicToggle() const { return mMusicToggle; }
    engine::MenuItemToggle* getEffectToggle() const { return mEffectToggle; }
    engine::MenuItem* getFeedbackItem() const { return mFeedbackItem; }
    engine::MenuItem* getQuitItem() const { return mQuitItem; }
    engine::MenuItem* getCloseItem() const { return mCloseItem; }
    engine::Label* getQuitLabel() const { return mQuitLabel; }
    engine::Label* getAccountLabel() const { return mAccountLabel; }
    const char* getDescriptionKind() const override { return "ConfigLayer"; }

protected:
    engine::MenuItemToggle* makeSwitch(void (KxConfigLayer::*handler)(engine::Ref*));
    KxMatchScene* owner() const;

    KxMatchScene* mMatchScene = nullptr;
    engine::Sprite* mPanel = nullptr;
    engine::Menu* mMenu = nullptr;
    engine::MenuItemToggle* mMusicToggle = nullptr;
    engine::MenuItemToggle* mEffectToggle = nullptr;
    engine::Label* mQuitLabel = nullptr;
    engine::MenuItem* mQuitItem = nullptr;
    bool mQuitEnable = true;
    bool mAnimateEnded = false;
    bool mClosing = false;
    engine::MenuItem* mFeedbackItem = nullptr;
    engine::MenuItem* mCloseItem = nullptr;
    engine::Label* mAccountLabel = nullptr;
};
