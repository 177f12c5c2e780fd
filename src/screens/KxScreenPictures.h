#pragma once
// Pictures of the entry screens and dialogs. A picture or animation file that
// cannot be loaded gives an empty node of the size the screen lays out with, so
// each screen keeps its layout and its buttons still take touches without art.
#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"

// A sprite of the file, or an empty sprite of the fallback size.
engine::Sprite* kxScreenSprite(const std::string& file, const engine::Size& fallback);

// An image item with the faces of the files (an empty disabled name: none), or
// an item with an empty face of the fallback size when the normal picture is missing.
engine::MenuItemSprite* kxScreenButton(const std::string& normal, const std::string& selected,
                                       const std::string& disabled, const engine::Size& fallback,
                                       engine::MenuItem::Callback callback);

// Loads the animation file into the data manager and makes the animation node
// of the name; an empty node of the fallback size when either is missing.
engine::Node* kxScreenArmature(const std::string& file, const std::string& name, const engine::Size& fallback);

// Plays a movement with the file's own transition and loop when the node is an
// animation node; false (nothing happens) otherwise.
bool kxPlayMovement(engine::Node* node, const std::string& movement);

// The owner that a dialog may call: the owner when it is still one of the
// dialog's ancestors (it is gone otherwise, or was never set), else null. Only
// the addresses are compared, so a destroyed owner is never touched.
template <class Owner>
Owner* kxLiveOwner(const engine::Node* dialog, Owner* owner) {
    if (!owner) return nullptr;
    for (const engine::Node* n = dialog ? dialog->getParent() : nullptr; n; n = n->getParent()) {
        if (static_cast<const void*>(n) == static_cast<const void*>(static_cast<engine::Node*>(owner))) return owner;
    }
    return nullptr;
}

// A sprite of the file (or the fallback) at (x, y), added to the parent; the sprite.
engine::Sprite* kxAddScreenSprite(engine::Node* parent, const std::string& file, const engine::Size& fallback, float x,
                                  float y, int z = 0);
// A full-screen picture with its lower-left corner at the origin, added to the parent.
engine::Sprite* kxAddBackdrop(engine::Node* parent, const std::string& file, int z = 0);

namespace engine {
class Layer;
}
// Switches the layer's one-by-one swallowing touch listener, bound to its own
// touch handlers, on (once) or off.
void kxSwallowTouches(engine::Layer* layer, bool on);
