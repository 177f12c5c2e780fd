#pragma once
// Menu items cascade their opacity and colour to their faces.
//
// Menu items: a plain item with a callback, image items (normal, selected and
// disabled faces), label items (with a disabled colour) and toggle items
// (sub-items, one shown, selected by index).
//
// Activation: Menu calls activate() on release inside an enabled item. The plain
// MenuItem::activate runs the callback when the item is enabled. The toggle's
// activate first advances to the next sub-item (the face change, advanceSelection)
// and then does the plain activation, so the callback sees the new index; a
// subclass that wants no automatic advance overrides activate() and calls
// MenuItem::activate() alone.
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    bool initWithCallback(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The item's rectangle in its parent's (the menu's) space.
    Rect rect() const { return getBoundingBox(); }

    const char* getDescriptionKind() const override { return "MenuItem"; }
    std::string getDescriptionDetail() const override;

    MenuItem() = default;

protected:
    std::string stateText() const;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// Faces are child nodes filling the item (anchor and position at the bottom left);
// the content size is the normal face's.
class MenuItemSprite : public MenuItem {
public:
    // Null when normal is null; selected and disabled may be null.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  Callback callback = nullptr);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedFace_; }
    Node* getDisabledImage() const { return disabled_; }
    // The face shown now.
    Node* getShownImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    const char* getDescriptionKind() const override { return "MenuItemSprite"; }

    MenuItemSprite() = default;

protected:
    void updateFaces();

private:
    void replaceFace(Node*& slot, Node* image);
    Node* normal_ = nullptr;
    Node* selectedFace_ = nullptr;
    Node* disabled_ = nullptr;
};

// Faces from picture files. Null when the normal picture cannot be loaded; a
// selected or disabled picture that cannot be loaded is left out.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 Callback callback = nullptr);
    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                       Callback callback);
    const char* getDescriptionKind() const override { return "MenuItemImage"; }

    MenuItemImage() = default;
};

// A label (any node; a Label gets its colour changed) as an item. While disabled
// the label shows the disabled colour (gray by default).
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback callback = nullptr);
    bool initWithLabel(Node* label, Callback callback);

    void setLabel(Node* label);
    Node* getLabel() const { return label_; }
    // Sets the text when the label is a Label.
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& color);
    const Color3B& getDisabledColor() const { return disabledColor_; }
    void setEnabled(bool enabled) override;
    const char* getDescriptionKind() const override { return "MenuItemLabel"; }

    MenuItemLabel() = default;

private:
    void fitLabel();
    Node* label_ = nullptr;
    Color3B disabledColor_{126, 126, 126};
    Color3B enabledColor_;
};

class MenuItemToggle : public MenuItem {
public:
    // Null when an item is null. Starts at index 0 (when there are items).
    static MenuItemToggle* createWithCallback(Callback callback, const std::vector<MenuItem*>& items);
    bool initWithItems(Callback callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return items_; }
    // Shows the sub-item at the index (ignored when out of range).
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return index_; }
    MenuItem* getSelectedItem() const;
    // The face change of a press: the next sub-item, wrapping to the first.
    void advanceSelection();

    // Advances (when enabled), then the plain activation.
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    const char* getDescriptionKind() const override { return "MenuItemToggle"; }
    std::string getDescriptionDetail() const override;

    MenuItemToggle() = default;

private:
    std::vector<RefPtr<MenuItem>> items_;
    unsigned index_ = 0;
};

}  // namespace engine
