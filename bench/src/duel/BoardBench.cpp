// The board's speed: a deal with no line and a move, the move search, a swap
// resolved with its cascades (logic only), and one frame of a running board
// with effects under the null renderer.
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "src/duel/KxBoardModel.h"
#include "src/duel/KxClearBox.h"
#include "src/duel/KxClearBoxOwner.h"
#include "src/duel/KxClearTile.h"
#include "src/duel/KxSimPlayer.h"
#include "src/duel/effects/KxClearEffectManager.h"

#include <benchmark/benchmark.h>

namespace {

// Times the board at two levels: KxBoardModel alone for dealing, searching and swapping, and a
// KxClearBox in a Director scene for filling tiles and running frames. Each benchmark seeds the
// shared random generator with its own number before dealing, so its starting boards do not depend
// on what ran earlier. The scene benchmarks reset the Director before building and after the loop,
// and their boards report to a NullOwner that ignores the calls.
void BM_Deal(benchmark::State& state) {
    engine::Random::instance().seed(1);
    KxBoardModel m;
    for (auto _ : state) {
        m.deal();
        benchmark::DoNotOptimize(m.grid.types);
    }
}
BENCHMARK(BM_Deal);

void BM_FindFirstMove(benchmark::State& state) {
    engine::Random::instance().seed(2);
    // The search time depends on the board, so the loop goes round 64 deals made before timing
    // starts.
    std::vector<KxBoardModel> boards(64);
    for (auto& b : boards) b.deal();
    std::size_t i = 0;
    for (auto _ : state) {
        KxMove move;
        // The mask wraps the index, 64 back to 0, and works because the board count is a power of
        // two; change both together.
        benchmark::DoNotOptimize(boards[i++ & 63].findMove(&move));
    }
}
BENCHMARK(BM_FindFirstMove);

void BM_FindAllMoves(benchmark::State& state) {
    engine::Random::instance().seed(3);
    std::vector<KxBoardModel> boards(64);
    for (auto& b : boards) b.deal();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(boards[i++ & 63].allMoves());
}
BENCHMARK(BM_FindAllMoves);

void BM_ResolveSwapWithCascades(benchmark::State& state) {
    engine::Random::instance().seed(4);
    KxBoardModel m;
    m.deal();
    int clears = 0;
    for (auto _ : state) {
        // The first swap that lines up (the search's third tile is not the one to drag).
        auto moves = m.allMoves();
        // The swap changes m, so each iteration starts from the board the last one left. front()
        // needs at least one move in the list.
        KxBoardModel::Outcome out = m.resolveSwap(moves.front().first, moves.front().second);
        clears += out.clears;
    }
    // Divided by the iteration count: 30 clears in 10 swaps show as 3.
    state.counters["clears/swap"] = benchmark::Counter(clears, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ResolveSwapWithCascades);

class NullOwner : public KxClearBoxOwner {
public:
    void startPlay() override {}
    void selfHeartsAdd(int) override {}
    void subLayerClean() override {}
};

// The deal onto a board's tiles: colours dealt, then each cell's picture taken
// from its colour's pool (what the board's own deal does).
void BM_DealOntoTiles(benchmark::State& state) {
    engine::Director& d = engine::Director::instance();
    d.reset();
    engine::Random::instance().seed(6);
    NullOwner owner;
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* top = engine::Layer::create();
    KxClearBox* box = KxClearBox::create(top, &owner);
    scene->addChild(box);
    scene->addChild(top);
    d.runWithScene(scene);
    d.step(1.0 / 60);
    KxBoardModel m;
    for (auto _ : state) {
        m.deal();
        // Both the tile lookup and the grid take the column first, then the row.
        for (int r = 0; r < kBoardRows; ++r)
            for (int c = 0; c < kBoardCols; ++c) box->tileInline(c, r)->setType(m.grid.type(c, r), 0);
    }
    // Resets while owner is still in scope, since the box was given its address.
    d.reset();
}
BENCHMARK(BM_DealOntoTiles);

void BM_FrameWithEffects(benchmark::State& state) {
    engine::Director& d = engine::Director::instance();
    d.reset();
    engine::Random::instance().seed(5);
    NullOwner owner;
    engine::Scene* scene = engine::Scene::create();
    engine::Node* controller = engine::Node::create();
    controller->setPosition(0, 176);
    scene->addChild(controller);
    engine::Layer* top = engine::Layer::create();
    KxClearBox* box = KxClearBox::create(top, &owner);
    controller->addChild(box, 1);
    // The higher order, 3 against 1, puts the top layer above the board.
    controller->addChild(top, 3);
    scene->addChild(KxSimPlayer::create(box, 0.1f));
    d.runWithScene(scene);
    d.step(1.0 / 60);
    box->startGame();
    // About 2.2 seconds of game time (130 / 60) pass untimed after the start, so the loop measures
    // a board already running.
    for (int i = 0; i < 130; ++i) d.step(1.0 / 60);
    int skill = 5;
    std::int64_t withEffects = 0, frames = 0;
    for (auto _ : state) {
        // A skill is started only while the board is unlocked; the number then goes 5, 6, 7 and
        // back to 5.
        if (!box->isLock()) {
            box->runCharacterEffect(skill);
            skill = skill == 7 ? 5 : skill + 1;
        }
        d.step(1.0 / 60);
        ++frames;
        // Counted after the step, so it tells whether effects are still present at the end of the
        // frame.
        withEffects += box->effectManager()->effects().empty() ? 0 : 1;
    }
    // The share of frames with effects, 30 of 120 giving 25. The test on frames avoids dividing by
    // zero when no iteration ran.
    state.counters["effect frames %"] =
        benchmark::Counter(frames ? 100.0 * static_cast<double>(withEffects) / static_cast<double>(frames) : 0);
    d.reset();
}
BENCHMARK(BM_FrameWithEffects);

}  // namespace
