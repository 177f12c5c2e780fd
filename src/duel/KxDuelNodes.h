#pragma once
// Timers of the duel's nodes.
#include <string>

#include "engine/scene/Node.h"

// A repeating timer whose interval is exact in engine time (a float interval
// would round 0.3 s to one tick more than 18 frames).
void kxScheduleEvery(engine::Node* node, const std::string& key, engine::Node::ScheduleCallback callback,
                     double seconds);
