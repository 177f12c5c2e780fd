#pragma once
// Nodes of the lobby's screens that stand in for missing art: a picture that
// cannot be loaded becomes an empty sprite of the given size (named after the
// file, so a scene dump still tells what belongs there), a button keeps its
// size and takes touches, and a missing animation file leaves an empty node.
#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/ui/MenuItem.h"

// The picture of the file, or an empty sprite of the fallback size.
engine::Sprite* kxLobbyPicture(const std::string& file, const engine::Size& fallback = engine::Size());
// An image item with normal, pressed and (optional, empty name for none)
// disabled faces; a missing face is an empty sprite of the fallback size.
engine::MenuItemSprite* kxLobbyButton(const std::string& normal, const std::string& pressed,
                                      const std::string& disabled, const engine::Size& fallback,
                                      engine::MenuItem::Callback callback);
// Shows the file's picture on an existing sprite; when it cannot be loaded the
// sprite keeps its size and shows nothing.
void kxSetLobbyPicture(engine::Sprite* sprite, const std::string& file);
// Loads the animation file and makes the named skeletal animation, or an empty
// node when either is missing.
engine::Node* kxLobbyArmature(const std::string& file, const std::string& name);
// Plays a movement with the file's blending and looping; false when the node is
// not a skeletal animation or has no such movement.
bool kxPlayMovement(engine::Node* node, const std::string& movement);
void kxStopMovement(engine::Node* node);
