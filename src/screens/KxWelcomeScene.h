#pragma once
// The welcome scene: the version check, then the stored user's automatic
// log-in into the lobby, or the log-in scene. It is not the module's listener:
// the results come through one-shot callbacks, which reach the scene only
// while it is still shown.
#include <string>

#include "engine/scene/Scene.h"

class KxWelcomeScene : public engine::Layer {
public:
    // mode 0: a cold start (the only one).
    static engine::Scene* createScene(int mode);
    static KxWelcomeScene* create(int mode);
    bool init(int mode);
    void onEnterTransitionDidFinish() override;

    void addWaitingLayer();
    void removeWaitingLayer();
    // The version check's answer: 0 up to date, 1 update offered, 2 update
    // required, any other value a failed check.
    void versionResult(int result);
    void login();
    // 1 logged in, -2 the stored session expired, any other value a failure.
    void loginResult(int result, const std::string& text);
    void messageboxCallbackNewVersion(int tag);
    void messageboxCallbackRetryConnect(int tag);
    void messageboxCallbackRetryLogin(int tag);

    engine::Node* getLoadingNode() const { return mLoadingNode; }
    int getLoginFailCount() const { return mLoginFailCount; }
    const char* getDescriptionKind() const override { return "WelcomeScene"; }

    // Texts longer than this many bytes go in the large message box.
    static constexpr std::size_t kLongTextBytes = 150;

protected:
    void checkVersion();
    void toLoginScene();

    engine::Node* mLoadingNode = nullptr;
    int mLoginFailCount = 0;
    int mMode = 0;
};
