// One director frame for a scene of N nodes, half of them running an action,
// with the null renderer. Reported per node: per_node (target < 50 ns).
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

// A tree of 20 groups of 49 nodes (a board-like layout) plus the groups themselves.
void buildScene(int nodes, bool actions) {
    Director& d = Director::instance();
    d.reset();
    Scene* scene = Scene::create();
    d.runWithScene(scene);
    d.step(1.0 / 60);
    int made = 0;
    Node* group = nullptr;
    while (made < nodes) {
        if (!group || group->getChildrenCount() == 49) {
            group = Node::create();
            group->setPosition(10.f * made, 5.f);
            scene->addChild(group, made % 3);
            ++made;
            continue;
        }
        Node* n = Node::create();
        n->setContentSize(Size(90, 90));
        n->setPosition(90.f * (made % 7), 90.f * ((made / 7) % 7));
        group->addChild(n, made % 5);
        if (actions && made % 2 == 0) {
            // Half run an action: alternately a repeating move and a repeating sequence.
            if (made % 4 == 0) {
                n->runAction(RepeatForever::create(MoveBy::create(1.f, Vec2(1, 1))));
            } else {
                n->runAction(RepeatForever::create(
                    Sequence::create(RotateBy::create(0.5f, 90.f), Delay::create(0.25f), FadeTo::create(0.25f, 100))));
            }
        }
        ++made;
    }
    d.step(1.0 / 60);
}

void BM_Frame(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    buildScene(nodes, state.range(1) != 0);
    Director& d = Director::instance();
    for (auto _ : state) d.step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * nodes);
    // Seconds per node (shown with an SI prefix: "30n" is 30 ns).
    state.counters["per_node"] = benchmark::Counter(
        static_cast<double>(nodes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    d.reset();
}
// Args: nodes, whether half of them run an action (0 measures the tree walk alone).
BENCHMARK(BM_Frame)->Args({1000, 1})->Args({1000, 0})->Args({5000, 1});

// The action walk alone for the 1,000-node scene (500 actions).
void BM_ActionsOnly(benchmark::State& state) {
    buildScene(1000, true);
    Director& d = Director::instance();
    std::uint64_t frame = d.getTotalFrames() + 1;
    for (auto _ : state) d.getActionManager().update(secondsToTicks(1.0 / 60), frame++);
    d.reset();
}
BENCHMARK(BM_ActionsOnly);

}  // namespace
