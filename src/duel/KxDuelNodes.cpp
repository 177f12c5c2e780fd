#include "src/duel/KxDuelNodes.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Time.h"

void kxScheduleEvery(engine::Node* node, const std::string& key, engine::Node::ScheduleCallback callback,
                     double seconds) {
    // The node's own schedule first, so it unschedules the key on clean-up; then the exact interval.
    node->schedule(key, callback, static_cast<float>(seconds));
    engine::Director::instance().getScheduler().scheduleTicks(node, key, std::move(callback),
                                                              engine::secondsToTicks(seconds),
                                                              engine::Node::kRepeatForever, 0, node->isPaused());
}
