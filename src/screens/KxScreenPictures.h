#pragma once
// Helpers of the entry screens and dialogs over the shared stand-ins for
// missing art (src/util/KxNodes.h).
#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "src/util/KxNodes.h"

// A full-screen picture with its lower-left corner at the origin, added to the
// parent; an empty sprite of the screen's size when the picture is missing.
engine::Sprite* kxAddBackdrop(engine::Node* parent, const std::string& file, int z = 0);

// Switches the layer's one-by-one swallowing touch listener, bound to its own
// touch handlers, on (once) or off.
void kxSwallowTouches(engine::Layer* layer, bool on);
