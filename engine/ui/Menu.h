#pragma once
// A menu: a layer holding menu items, at the origin by default (items are placed
// in the menu's space). While entered it takes touches through a swallowing
// one-by-one listener at its scene-graph priority, so a menu drawn above other
// nodes gets a touch before their listeners, and one drawn below a modal layer
// that swallows gets nothing.
//
// A touch that begins on an enabled, visible item selects it; moving selects the
// item under the finger; releasing on the selected item activates it. The menu
// and the item stay alive while the item's callback runs, so the callback may
// remove the menu's whole dialog.
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/TouchBinding.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"

#include <initializer_list>
#include <vector>

namespace engine {

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    // Null items are skipped.
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool initWithArray(const std::vector<MenuItem*>& items);

    void addItem(MenuItem* item) { addChild(item); }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Lays the items out in a column / row centred on the menu's origin.
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);
    // The item a touch would hit at a world point (enabled, visible), or null.
    MenuItem* getItemAt(const Vec2& worldPoint);
    MenuItem* getSelectedItem() const { return selected_.get(); }

    void onEnter() override;
    void onExit() override;
    const char* getDescriptionKind() const override { return "Menu"; }
    std::string getDescriptionDetail() const override { return enabled_ ? "enabled=1" : "enabled=0"; }

    Menu() = default;

private:
    template <class T>
    friend RefPtr<TouchListener> detail::bindSwallowingTouches(T*);
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();

    RefPtr<TouchListener> listener_;
    RefPtr<MenuItem> selected_;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine
