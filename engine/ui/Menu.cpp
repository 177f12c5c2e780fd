/*
 * Tracks one touch at a time over a layer of items and lays those items out in a column or row.
 * Beginning, moving and ending a touch share tracking_ and selected_: the first claims the touch,
 * moves shift the selection, and release may activate it. selected_ may be null while tracking_ is
 * true, when the finger has slid off the items.
 */
#include "engine/ui/Menu.h"

#include "engine/ui/TouchBinding.h"

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createAutoreleasedWith<Menu>([&](Menu* m) { return m->initWithArray(items); });
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    for (MenuItem* item : items)
        if (item) addChild(item);
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    if (listener_) return;
    listener_ = detail::bindSwallowingTouches(this);
}

void Menu::onExit() {
    detail::unbindTouches(listener_);
    // Leaving mid-touch would otherwise keep the item selected and make touchBegan() refuse the
    // next touch.
    touchCancelled();
    Layer::onExit();
}

MenuItem* Menu::getItemAt(const Vec2& worldPoint) {
    const auto& children = getChildren();
    // Searching from the last child means the later of two overlapping items wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(worldPoint)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    if (tracking_ || !enabled_ || !isVisibleInTree()) return false;
    MenuItem* item = getItemAt(touch->getLocation());
    if (!item) return false;
    tracking_ = true;
    selected_ = item;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracking_) return;
    MenuItem* item = getItemAt(touch->getLocation());
    // Skipping an unchanged item avoids repeating its selection calls on each move.
    if (item == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    if (item) item->selected();
}

void Menu::touchEnded(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    RefPtr<Menu> keepMenu(this);
    // Taking the item out of selected_ clears the menu's state before activate() runs, so a
    // callback sees no selection.
    RefPtr<MenuItem> item = std::move(selected_);
    if (!item) return;
    item->unselected();
    // Released on the item (it may have been disabled or hidden meanwhile).
    if (item->isEnabled() && item->isVisible() && item->hitTest(touch->getLocation())) item->activate();
}

void Menu::touchCancelled() {
    tracking_ = false;
    if (RefPtr<MenuItem> item = std::move(selected_)) item->unselected();
}

void Menu::alignItemsVertically(float padding) {
    // Starting at minus one padding leaves gaps only between items. Heights 40 and 20 with padding
    // 5 total 65, so the positions are y = 12.5 and -22.5, first child on top.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    // Widths 100 and 50 with padding 10 total 160: x starts at -80 and the positions are -30 and
    // 55.
    float x = -width / 2;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

}  // namespace engine
