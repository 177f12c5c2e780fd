// The shell event queue: one post from a shell thread's view (lock, append)
// and one frame's drain (lock, take the oldest, hand it to the module).
#include <benchmark/benchmark.h>

#include "engine/scene/Director.h"
#include "src/core/PindrokeModule.h"
#include "src/core/android/PindrokeInterfaceAndroid.h"

namespace {

void BM_PostAndDrainOneEvent(benchmark::State& state) {
    PindrokeInterfaceAndroid* bridge = PindrokeModule::getInstance()->getInterface();
    GameEvent event;
    event.type = SystemMessage;
    event.strArg1 = "{\"type\":\"game_random_match\",\"info\":{\"from\":\"10001\",\"to\":\"10002\"}}";
    for (auto _ : state) {
        bridge->addEvent(event);
        bridge->update(1.0f / 60.0f);
    }
    PindrokeModule::destroyInstance();
    engine::Director::instance().reset();
}
BENCHMARK(BM_PostAndDrainOneEvent);

void BM_DrainAnEmptyQueue(benchmark::State& state) {
    PindrokeInterfaceAndroid* bridge = PindrokeModule::getInstance()->getInterface();
    for (auto _ : state) bridge->update(1.0f / 60.0f);
    PindrokeModule::destroyInstance();
    engine::Director::instance().reset();
}
BENCHMARK(BM_DrainAnEmptyQueue);

}  // namespace
