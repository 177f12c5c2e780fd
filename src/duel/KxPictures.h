#pragma once
// Pictures of the duel. A picture file that cannot be loaded gives a sprite
// without texture, and a missing frame of an animation keeps its place (showing
// nothing), so the board times and behaves the same with or without its art.
#include "engine/nodes/Sprite.h"

#include <string>
#include <vector>

// A sprite of the file, or an empty sprite when it cannot be loaded.
engine::Sprite* kxPicture(const std::string& file);
// Frames named by printf(format, i) for i in [first, last], `delay` s each.
engine::Animation* kxAnimation(const char* format, int first, int last, float delay);
engine::Animation* kxAnimation(const std::vector<std::string>& names, float delay);
// The effects' fire ball (a sun-style burst of 300 particles of "xhFire.png") and
// the cow's trailing fire (250 particles, gravity (-500, 0)).
engine::Node* kxFireBall();
engine::Node* kxTrailFire();
