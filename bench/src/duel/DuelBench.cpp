// One frame of the whole duel scene under the null renderer: the board played
// by the simulated player with character skills keeping effects running, the
// race track walking, the skill bar ticking and the tips changing.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/base/Random.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "src/data/KxClearData.h"
#include "src/duel/KxBrindolay.h"
#include "src/duel/KxClearBox.h"
#include "src/duel/KxGameLayer.h"
#include "src/duel/KxSimPlayer.h"
#include "src/duel/effects/KxClearEffectManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// A practice duel is rebuilt (untimed) after 30 s or once decided, before any
// result is applied (so nothing is uploaded).
constexpr int kFramesPerDuel = 30 * 60;

KxGameLayer* newDuel() {
    engine::Director& d = engine::Director::instance();
    KxClearData::instance()->setOnlineGame(false);
    KxGameLayer* layer = nullptr;
    engine::Scene* scene = KxGameLayer::createScene(-1, 7, 0, &layer);
    scene->addChild(KxSimPlayer::create(layer->getBrindolay()->getClearBox(), 0.1f));
    if (d.getRunningScene())
        d.replaceScene(scene);
    else
        d.runWithScene(scene);
    // Into the scene and through the countdown.
    for (int i = 0; i < 125; ++i) d.step(kFrame);
    return layer;
}

void duelFrames(benchmark::State& state) {
    engine::Director& d = engine::Director::instance();
    engine::Random::instance().seed(11);
    KxGameLayer* layer = newDuel();
    int frames = 0, skill = 5;
    std::int64_t withEffects = 0, all = 0;
    for (auto _ : state) {
        if (frames == kFramesPerDuel || !layer->getBrindolay()->isPlaying()) {
            state.PauseTiming();
            layer = newDuel();
            frames = 0;
            state.ResumeTiming();
        }
        KxBrindolay* game = layer->getBrindolay();
        if (!game->getClearBox()->isLock()) {
            game->runCharacterEffect(skill);
            skill = skill == 7 ? 5 : skill + 1;
        }
        d.step(kFrame);
        ++frames;
        ++all;
        withEffects += game->getClearBox()->effectManager()->effects().empty() ? 0 : 1;
    }
    state.counters["effect frames %"] =
        benchmark::Counter(all ? 100.0 * static_cast<double>(withEffects) / static_cast<double>(all) : 0);
}

void BM_DuelFrame(benchmark::State& state) {
    engine::Director::instance().reset();
    duelFrames(state);
    engine::Director::instance().reset();
}
BENCHMARK(BM_DuelFrame);

// The same frame drawn by the GLES2 back end into its off-screen framebuffer.
void BM_DuelFrameGL(benchmark::State& state) {
    engine::Director& d = engine::Director::instance();
    d.reset();
    std::unique_ptr<engine::GLRenderer> gl = engine::GLRenderer::create();
    if (!gl) {
        state.SkipWithError("no GL context");
        return;
    }
    d.setFrameSize(640, 1136);
    std::unique_ptr<engine::Renderer> previous = d.setRenderer(std::move(gl));
    duelFrames(state);
    d.reset();
    d.setRenderer(std::move(previous));
}
BENCHMARK(BM_DuelFrameGL);

}  // namespace
