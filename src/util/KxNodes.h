#pragma once
// Nodes that stand in for missing art, shared by every screen: where the engine
// returns null for a picture, animation file or digit strip that cannot be
// loaded, an empty node of the size the layout expects takes its place (named
// after the file, so a scene dump still tells what belongs there), so screens
// lay out and their buttons take touches without art.
#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/MenuItem.h"

namespace engine {
class LabelAtlas;
}

// The picture of the file, or an empty sprite of the fallback size.
engine::Sprite* kxSprite(const std::string& file, const engine::Size& fallback = engine::Size());
// kxSprite of the file at (x, y) in the parent.
engine::Sprite* kxAddSprite(engine::Node* parent, const std::string& file, const engine::Size& fallback, float x,
                            float y, int z = 0);
// Shows the file's picture on an existing sprite; when it cannot be loaded the
// sprite keeps its size and shows nothing.
void kxSetSprite(engine::Sprite* sprite, const std::string& file);
// An image item with normal, pressed and (empty name: none) disabled faces; a
// missing face is an empty sprite of the normal face's size, else the fallback.
engine::MenuItemSprite* kxButton(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                 const engine::Size& fallback, engine::MenuItem::Callback callback);
// Loads the animation file and makes the named skeletal animation, or an empty
// node of the fallback size when either is missing.
engine::Node* kxArmature(const std::string& file, const std::string& name,
                         const engine::Size& fallback = engine::Size());
// Plays a movement with the file's blending and looping; false when the node is
// not a skeletal animation or has no such movement.
bool kxPlayMovement(engine::Node* node, const std::string& movement);
void kxStopMovement(engine::Node* node);

// The owner a dialog may call: the owner while it is still one of the dialog's
// ancestors, else null (gone, or never set). Only addresses are compared, so a
// destroyed owner is never touched.
template <class Owner>
Owner* kxLiveOwner(const engine::Node* dialog, Owner* owner) {
    if (!owner) return nullptr;
    const void* target = static_cast<const void*>(static_cast<const engine::Node*>(owner));
    for (const engine::Node* n = dialog ? dialog->getParent() : nullptr; n; n = n->getParent())
        if (static_cast<const void*>(n) == target) return owner;
    return nullptr;
}

// A number shown with a digit strip (a character-map label). Without the strip
// the node stays empty but keeps the size the text would take (characters x
// cell width by cell height) and still holds its text.
class KxDigitLabel : public engine::Node {
public:
    static KxDigitLabel* create(const std::string& text, const std::string& strip, int cellWidth, int cellHeight,
                                int firstChar = '0');
    bool init(const std::string& text, const std::string& strip, int cellWidth, int cellHeight, int firstChar);

    void setString(const std::string& text);
    // The number written with "%d".
    void setNumber(int n);
    const std::string& getString() const { return mText; }
    // The engine label, null when the strip is missing.
    engine::LabelAtlas* getAtlas() const { return mAtlas; }

    const char* getDescriptionKind() const override { return "DigitLabel"; }
    std::string getDescriptionDetail() const override;

private:
    void fitSize();

    engine::LabelAtlas* mAtlas = nullptr;
    std::string mText;
    std::string mStrip;
    int mCellWidth = 0;
    int mCellHeight = 0;
};
