#pragma once
// Nodes of the duel scene that stand in for missing art: where the engine
// returns null for a missing picture, animation file or glyph sheet, an empty
// node of the given size takes its place, so buttons exist and take touches.
#include <string>

#include "engine/nodes/Armature.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Time.h"
#include "engine/ui/MenuItem.h"

// A sprite of the file, or an empty sprite of the given size (anchor centred).
engine::Sprite* kxPictureOfSize(const std::string& file, const engine::Size& fallback);
// Loads `file` into the animation data manager and makes the animation `name`;
// a plain node of the given size (anchor centred) when either is missing.
engine::Node* kxArmature(const std::string& file, const std::string& name, const engine::Size& fallback);
// The animation of a node made by kxArmature, or null for a stand-in.
engine::ArmatureAnimation* kxAnimationOf(engine::Node* node);
// Plays a movement with the file's blend and loop; nothing for a stand-in.
void kxPlay(engine::Node* armature, const std::string& movement);
// An image item of the two pictures, or one of two empty faces of the size.
engine::MenuItem* kxImageItem(const std::string& normal, const std::string& pressed, const engine::Size& fallback,
                              engine::MenuItem::Callback callback);
// A character-map label, or an empty node as large as the label would be.
engine::Node* kxNumberLabel(const std::string& text, const std::string& glyphs, int cellWidth, int cellHeight,
                            int firstChar);
// A repeating timer whose interval is exact in engine time (a float interval
// would round 0.3 s to one tick more than 18 frames).
void kxScheduleEvery(engine::Node* node, const std::string& key, engine::Node::ScheduleCallback callback,
                     double seconds);
