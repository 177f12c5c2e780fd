#pragma once
// The modal message box: a text, a confirm button (tag 0) and optionally a
// cancel button (tag 1), added to a parent at z-order 999. It swallows every
// touch that does not hit one of its buttons; a press plays the click, calls
// the callback once with the button's tag and removes the box. A box removed
// with its parent (a scene replaced) never calls back. The back key is not handled.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine

class KxMessageBox : public engine::Layer {
public:
    using Callback = std::function<void(int tag)>;
    enum MessageBoxButtonTag { kConfirmTag = 0, kCancelTag = 1 };
    static constexpr int kZOrder = 999;

    // Null picture names select the localized default pictures ("ts_qd",
    // "ts_qd_hui" for confirm, "ts_qx", "ts_qx_hui" for cancel). dimPicture:
    // "msgBoxBg.png" behind the box instead of a translucent black layer.
    static void showMessage(engine::Node* parent, const std::string& text, bool hasCancel, const Callback& callback,
                            const char* confirmNormal, const char* confirmPressed, const char* cancelNormal,
                            const char* cancelPressed, bool dimPicture);
    // The large box for long texts.
    static void showMessage1(engine::Node* parent, const std::string& text, bool hasCancel, const Callback& callback,
                             const char* confirmNormal, const char* confirmPressed, const char* cancelNormal,
                             const char* cancelPressed, bool dimPicture);

    static KxMessageBox* create();
    static KxMessageBox* create(const std::string& boxPicture);
    // fallback: the box's size when its picture is missing.
    static KxMessageBox* create(const std::string& boxPicture, const engine::Size& fallback);

    ~KxMessageBox() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void setContentText(const std::string& text, int fontSize, const engine::Vec2& origin, const engine::Size& size);
    bool addButton(const std::string& normal, const std::string& pressed, const std::string& title, int tag);
    void setLayerTouchEnable(bool on);
    void buttonCallback(engine::Ref* sender);

    engine::Menu* getButtonMenu() const { return mButtonMenu; }
    // The buttons in the order added.
    std::vector<engine::MenuItem*> buttons() const;
    engine::Sprite* getBackground() const { return mBackground; }
    engine::Label* getContentLabel() const { return mContentLabel; }
    const char* getDescriptionKind() const override { return "MessageBox"; }

private:
    static void show(engine::Node* parent, const std::string& boxPicture, const engine::Size& boxSize,
                     const engine::Vec2& textOrigin, const engine::Size& textSize, const std::string& text,
                     bool hasCancel, const Callback& callback, const char* confirmNormal, const char* confirmPressed,
                     const char* cancelNormal, const char* cancelPressed, bool dimPicture);

    static bool mUseBgSp;

    Callback mCallback;
    engine::Menu* mButtonMenu = nullptr;
    engine::Sprite* mBackground = nullptr;
    engine::Label* mContentLabel = nullptr;
};
