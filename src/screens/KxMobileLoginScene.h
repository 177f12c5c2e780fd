#pragma once
// The log-in scene: the social log-in (WeChat in the Chinese region, Facebook
// elsewhere), then the lobby. It is the module's listener while it is shown and
// keeps every listener operation's empty default. The back key asks, once at a
// time, whether to end the application.
#include <string>

#include "engine/scene/Scene.h"
#include "src/core/GameServerLiserner.h"

namespace engine {
class LayerColor;
class MenuItem;
}  // namespace engine

class KxMobileLoginScene : public engine::Layer, public GameServerLiserner {
public:
    // Every caller passes false; the layer does not use it.
    static engine::Scene* createScene(bool flag);
    static KxMobileLoginScene* createLayer(bool flag);
    static KxMobileLoginScene* create(bool flag) { return createLayer(flag); }
    bool init(bool flag);

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    void menuWeChatPressed(engine::Ref* sender);
    void menuFacebookPressed(engine::Ref* sender);
    void severCalusePressed(engine::Ref* sender);
    // 1 logged in; any other value a failure with its text.
    void loginResult(int result, const std::string& text);
    void addWaitingLayer();
    void removeWaitingLayer();
    void enterAnimate();
    void afterEnterAnimate();
    void exitApplicationMessageboxCallback(int tag);

    // The terms page of the region, on the static-content host (a server setting).
    static std::string termsUrl(int region);

    bool isBusy() const { return mBusy; }
    bool isExitBoxOpen() const { return mExitBoxOpen; }
    engine::LayerColor* getWaitingLayer() const { return mWaitingLayer; }
    engine::MenuItem* getFacebookItem() const { return mFacebookItem; }
    engine::MenuItem* getWeChatItem() const { return mWeChatItem; }
    engine::MenuItem* getTermsItem() const { return mTermsItem; }
    const char* getDescriptionKind() const override { return "MobileLoginScene"; }

    // Texts longer than this many bytes go in the large message box.
    static constexpr std::size_t kLongTextBytes = 150;

protected:
    void providerPressed(int provider);

    bool mBusy = true;
    engine::LayerColor* mWaitingLayer = nullptr;
    engine::MenuItem* mFacebookItem = nullptr;
    engine::MenuItem* mWeChatItem = nullptr;
    engine::MenuItem* mTermsItem = nullptr;
    bool mExitBoxOpen = false;
};
