#pragma once
// A small menu of picture buttons: the menu claims a touch that begins on one
// of its enabled buttons (swallowing it), shows that button's pressed picture
// while the touch stays inside it, and runs its callback when the touch ends
// inside. The menu and the button stay alive while the callback runs.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
class Touch;
class TouchListener;
}  // namespace engine

class KxImageButton : public engine::Node {
public:
    using Callback = std::function<void(engine::Node* sender)>;
    // Null when the normal picture is missing; a missing pressed picture keeps the normal one.
    static KxImageButton* create(const std::string& normal, const std::string& pressed, Callback callback);

    bool init(const std::string& normal, const std::string& pressed, Callback callback);
    void setSelected(bool selected);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void activate();
    // Whether a point in world coordinates lies on the button.
    bool hits(const engine::Vec2& worldPoint) const;
    const char* getDescriptionKind() const override { return "ImageButton"; }

private:
    engine::Sprite* normal_ = nullptr;
    engine::Sprite* pressed_ = nullptr;
    Callback callback_;
    bool enabled_ = true;
};

class KxButtonMenu : public engine::Node {
public:
    static KxButtonMenu* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::vector<KxImageButton*> buttons();
    const char* getDescriptionKind() const override { return "ButtonMenu"; }

private:
    KxImageButton* buttonAt(const engine::Vec2& worldPoint);
    engine::RefPtr<engine::TouchListener> listener_;
    engine::RefPtr<KxImageButton> selected_;
};
