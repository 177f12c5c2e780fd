#include "host/HeadlessDuel.h"

#include <cstdio>
#include <string>

#include "engine/base/Random.h"
#include "engine/nodes/SceneDump.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/FrameClock.h"
#include "src/duel/KxClearBox.h"
#include "src/duel/KxClearBoxOwner.h"
#include "src/duel/KxClearTile.h"
#include "src/duel/KxDuelHooks.h"
#include "src/duel/KxSimPlayer.h"
#include "src/duel/effects/KxClearEffectManager.h"

namespace host {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kTargetHearts = 250;

long frameNow() { return static_cast<long>(engine::Director::instance().getTotalFrames()); }

// Stands in for the duel controller: prints what the board reports.
class DuelOwner : public KxClearBoxOwner {
public:
    void startPlay() override {
        started = true;
        std::printf("duel: frame %ld: play started\n", frameNow());
    }
    void selfHeartsAdd(int count) override {
        hearts += count;
        ++clears;
        std::printf("duel: frame %ld: hearts +%d = %d\n", frameNow(), count, hearts);
    }
    void subLayerClean() override {
        cleaned = true;
        std::printf("duel: frame %ld: board cleaned up\n", frameNow());
    }
    bool started = false;
    bool cleaned = false;
    int hearts = 0;
    int clears = 0;
};

// FNV-1a over the colours and special kinds of the 49 cells.
std::uint64_t boardHash(const KxClearBox* box) {
    std::uint64_t h = 1469598103934665603ull;
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) {
            const KxClearTile* t = box->tileInline(c, r);
            h = (h ^ static_cast<std::uint64_t>(t->getType() * 8 + t->getSpecialType())) * 1099511628211ull;
        }
    return h;
}

}  // namespace

int runDuel(const DuelOptions& options) {
    auto& director = engine::Director::instance();
    engine::Random::instance().seed(options.seed);
    std::printf("duel: seed %llu, %g s of game time at most, skills %s\n",
                static_cast<unsigned long long>(options.seed), options.seconds, options.skills ? "on" : "off");

    // The controller's node sits the game layer's height above the screen bottom,
    // with the board and the top layer (the effects' pictures) in it.
    DuelOwner owner;
    engine::Scene* scene = engine::Scene::create();
    engine::Node* controller = engine::Node::create();
    auto& layerPos = KxDuelHooks::gameLayerPos();
    controller->setPosition(0, static_cast<float>(layerPos ? layerPos() : 0));
    scene->addChild(controller);
    engine::Layer* top = engine::Layer::create();
    KxClearBox* box = KxClearBox::create(top, &owner);
    controller->addChild(box, 1);
    controller->addChild(top, 3);
    KxSimPlayer* player = KxSimPlayer::create(box);
    scene->addChild(player);
    director.replaceScene(scene);

    phone::FrameClock clock(options.realtime);
    auto step = [&] {
        clock.waitForNextFrame();
        director.step(kFrame);
    };
    step();
    box->startGame();

    const long limit = static_cast<long>(options.seconds * 60.0 + 0.5);
    const long skillFrames[] = {600, 1200, 1800};
    long played = 0;
    for (; played < limit && owner.hearts < kTargetHearts && !director.isEnded(); ++played) {
        for (int i = 0; i < 3; ++i)
            if (options.skills && played == skillFrames[i]) {
                std::printf("duel: frame %ld: skill %d\n", frameNow(), 5 + i);
                box->runCharacterEffect(5 + i);
            }
        step();
    }
    std::printf("duel: frame %ld: %s\n", frameNow(),
                owner.hearts >= kTargetHearts ? "250 hearts reached" : "time is up");

    // No more moves; the board settles (its clears and effects end) before it ends.
    const int moves = player->movesPlayed();
    player->removeFromParent();
    for (int i = 0; i < 60 * 30 && box->isLock(); ++i) step();
    const bool settled = !box->isLock();
    const std::uint64_t hash = boardHash(box);
    const std::size_t effects = box->effectManager()->madeIds().size();
    box->endGame();
    for (int i = 0; i < 60 * 5 && !owner.cleaned; ++i) step();

    std::printf("duel: hearts %d, clears %d, moves %d, effects made %zu, frames %ld, board %016llx\n", owner.hearts,
                owner.clears, moves, effects, frameNow(), static_cast<unsigned long long>(hash));
    if (options.dumpScene) std::fputs(engine::dumpSceneGraph(director.getRunningScene()).c_str(), stdout);
    std::fflush(stdout);
    if (!owner.started || !settled || !owner.cleaned) {
        std::fprintf(stderr, "headless phone: the duel %s\n",
                     !owner.started ? "never started" : !settled ? "did not settle" : "was not cleaned up");
        return 1;
    }
    return 0;
}

}  // namespace host
