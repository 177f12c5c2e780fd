/*
 * Implements menu items whose visible parts are child nodes: faces, a label or sub-items. The base
 * item holds the callback and the enabled and selected flags, and the subclasses pick what to show
 * from those flags. Each create function runs an init method that reaches initWithCallback before
 * any child is added. A state change therefore has two halves, the base flag and the children's
 * look, and the order of the two matters in the overrides. The content size follows the normal
 * face, the label or the current sub-item.
 */
#include "engine/ui/MenuItem.h"

#include "engine/nodes/Sprite.h"
#include "engine/text/Label.h"

namespace engine {

// ---------------------------------------------------------------- plain item

MenuItem* MenuItem::create(Callback callback) {
    return createAutoreleasedWith<MenuItem>([&](MenuItem* m) { return m->initWithCallback(std::move(callback)); });
}

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init()) return false;
    // Faces and labels show the item's opacity and colour (a dimmed button).
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    callback_ = std::move(callback);
    return true;
}

// An empty callback is checked along with the flag because calling an empty std::function throws.
void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item from its menu; this reference keeps the object alive until
    // the call returns.
    RefPtr<MenuItem> keep(this);
    Callback cb = callback_;  // the callback may replace itself
    cb(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

std::string MenuItem::stateText() const {
    std::string s = enabled_ ? "enabled=1" : "enabled=0";
    if (selected_) s += " selected";
    return s;
}

std::string MenuItem::getDescriptionDetail() const { return stateText(); }

// ---------------------------------------------------------------- sprite item

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    return createAutoreleasedWith<MenuItemSprite>([&](MenuItemSprite* m) {
        return m->initWithNormalSprite(normal, selected, disabled, std::move(callback));
    });
}

// A null normal face fails before the node is initialised. Null selected and disabled faces simply
// leave their slots empty.
bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!normal || !initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// The slot is a reference to one of the three face members, so the setters share this code.
// Setting the same node again returns early, which keeps it from being removed and cleaned up.
void MenuItemSprite::replaceFace(Node*& slot, Node* image) {
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
        addChild(image);
    }
    // A new face must be matched to the current state at once: a selected face set while the item
    // is not selected has to start hidden.
    updateFaces();
}

// Only the normal face sets the content size, so a larger selected face does not change the item's
// rectangle. Without a normal face the size is reset.
void MenuItemSprite::setNormalImage(Node* image) {
    replaceFace(normal_, image);
    setContentSize(normal_ ? normal_->getContentSize() : Size());
}
void MenuItemSprite::setSelectedImage(Node* image) { replaceFace(selectedFace_, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceFace(disabled_, image); }

// Disabled wins over selected. A disabled item without a disabled face shows the normal one, even
// while its selected flag is set.
Node* MenuItemSprite::getShownImage() const {
    if (!isEnabled() && disabled_) return disabled_;
    if (isEnabled() && isSelected() && selectedFace_) return selectedFace_;
    return normal_;
}

void MenuItemSprite::updateFaces() {
    Node* shown = getShownImage();
    for (Node* face : {normal_, selectedFace_, disabled_})
        if (face) face->setVisible(face == shown);
}

// The base call comes first because updateFaces reads the flag it sets; the other two overrides
// below keep the same order.
void MenuItemSprite::selected() {
    MenuItem::selected();
    updateFaces();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateFaces();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateFaces();
}

// ---------------------------------------------------------------- image item

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Callback callback) {
    return create(normal, selected, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    return createAutoreleasedWith<MenuItemImage>(
        [&](MenuItemImage* m) { return m->initWithFiles(normal, selected, disabled, std::move(callback)); });
}

// The normal picture is loaded first, so a failure returns before the item is initialised. A
// sprite that fails to load for the other two arrives as null and leaves that slot empty.
bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, Callback callback) {
    Sprite* n = Sprite::create(normal);
    if (!n) return false;
    Sprite* s = selected.empty() ? nullptr : Sprite::create(selected);
    Sprite* d = disabled.empty() ? nullptr : Sprite::create(disabled);
    return initWithNormalSprite(n, s, d, std::move(callback));
}

// ---------------------------------------------------------------- label item

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    return createAutoreleasedWith<MenuItemLabel>(
        [&](MenuItemLabel* m) { return m->initWithLabel(label, std::move(callback)); });
}

bool MenuItemLabel::initWithLabel(Node* label, Callback callback) {
    if (!label || !initWithCallback(std::move(callback))) return false;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label_ == label) return;
    if (label_) removeChild(label_, true);
    label_ = label;
    if (label_) {
        // The label's own colour is saved before the disabled colour can cover it, so a label set
        // on a disabled item gets its colour back on enabling.
        enabledColor_ = label_->getColor();
        label_->setAnchorPoint(Vec2(0, 0));
        label_->setPosition(0, 0);
        addChild(label_);
        if (!isEnabled()) label_->setColor(disabledColor_);
    }
    fitLabel();
}

void MenuItemLabel::fitLabel() { setContentSize(label_ ? label_->getContentSize() : Size()); }

// New text changes the label's size, so the item is fitted again. Nodes of other types are left
// unchanged.
void MenuItemLabel::setString(const std::string& text) {
    if (auto* l = dynamic_cast<Label*>(label_)) {
        l->setString(text);
        fitLabel();
    }
}

// On an enabled item the colour is only stored; it shows at the next disabling.
void MenuItemLabel::setDisabledColor(const Color3B& color) {
    disabledColor_ = color;
    if (label_ && !isEnabled()) label_->setColor(color);
}

// Colours change only on a real transition. A red label that is disabled saves red and turns gray;
// a second setEnabled(false) must not save the gray as the enabled colour. The base call comes
// last because the comparison needs the old flag.
void MenuItemLabel::setEnabled(bool enabled) {
    if (enabled != isEnabled() && label_) {
        if (!enabled) enabledColor_ = label_->getColor();
        label_->setColor(enabled ? enabledColor_ : disabledColor_);
    }
    MenuItem::setEnabled(enabled);
}

// ---------------------------------------------------------------- toggle item

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback, const std::vector<MenuItem*>& items) {
    return createAutoreleasedWith<MenuItemToggle>(
        [&](MenuItemToggle* m) { return m->initWithItems(std::move(callback), items); });
}

// The whole list is checked before anything is added, so a null entry fails without attaching the
// other items.
bool MenuItemToggle::initWithItems(Callback callback, const std::vector<MenuItem*>& items) {
    for (MenuItem* item : items)
        if (!item) return false;
    if (!initWithCallback(std::move(callback))) return false;
    for (MenuItem* item : items) addSubItem(item);
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    items_.emplace_back(item);
    item->setVisible(false);
    addChild(item);
    // Selecting the current index again shows the first item added and keeps later ones hidden. It
    // also refreshes the size and position.
    setSelectedIndex(index_);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return index_ < items_.size() ? items_[index_].get() : nullptr;
}

// The toggle takes the size of the shown sub-item and centres it: an 80 by 40 item is placed at
// (40, 20). The toggle's size can therefore change with each selection.
void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= items_.size()) return;
    index_ = index;
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->setVisible(i == index_);
    MenuItem* item = items_[index_].get();
    Size s = item->getContentSize();
    setContentSize(s);
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(s.width / 2, s.height / 2);
}

// With three items, index 2 gives (2 + 1) % 3 = 0. The empty check prevents a modulo by zero.
void MenuItemToggle::advanceSelection() {
    if (!items_.empty()) setSelectedIndex(static_cast<unsigned>((index_ + 1) % items_.size()));
}

void MenuItemToggle::activate() {
    if (isEnabled()) advanceSelection();
    MenuItem::activate();
}

// Only the shown sub-item gets the pressed state, so its own selected face can appear.
void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

// Hidden sub-items are updated too, so one shown later already has the right state.
void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (auto& item : items_) item->setEnabled(enabled);
}

// The index counts from zero and is followed by the item count, as in "enabled=1 index=0/2".
std::string MenuItemToggle::getDescriptionDetail() const {
    return stateText() + " index=" + std::to_string(index_) + "/" + std::to_string(items_.size());
}

}  // namespace engine
