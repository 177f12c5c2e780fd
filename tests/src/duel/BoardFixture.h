#pragma once
// A duel board in a running scene under a recording controller and sound seam,
// with frame stepping, painting of colours and finger swaps.
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "src/duel/KxClearBox.h"
#include "src/duel/KxClearBoxOwner.h"
#include "src/duel/KxClearTile.h"
#include "src/duel/effects/KxClearEffect.h"
#include "src/duel/effects/KxClearEffectManager.h"
#include "src/data/KxClearData.h"
#include "src/media/KxAudioEngine.h"
#include "src/media/KxAudioEngineInterfaceAndroid.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace duel_test {

inline constexpr double kFrame = 1.0 / 60.0;

struct EffectSeen {
    int id;
    KxCell centre;
};

class RecordingOwner : public KxClearBoxOwner {
public:
    KxClearBox* box = nullptr;
    int startPlays = 0;
    std::uint64_t startPlayFrame = 0;
    std::vector<int> hearts;
    std::vector<std::vector<EffectSeen>> effects;  // per clear, the running effects
    int cleans = 0;
    std::uint64_t cleanFrame = 0;

    void startPlay() override {
        ++startPlays;
        startPlayFrame = engine::Director::instance().getTotalFrames();
    }
    void selfHeartsAdd(int count) override {
        hearts.push_back(count);
        std::vector<EffectSeen> seen;
        if (box)
            for (const auto& e : box->effectManager()->effects()) {
                KxClearTile* t = e->getCenterTile();
                seen.push_back({e->getEffectType(), KxCell(t->getCol(), t->getRow())});
            }
        effects.push_back(std::move(seen));
    }
    void subLayerClean() override {
        ++cleans;
        cleanFrame = engine::Director::instance().getTotalFrames();
    }
    int totalHearts() const {
        int n = 0;
        for (int h : hearts) n += h;
        return n;
    }
};

// The sound back end, recording the effects asked for instead of playing them.
class RecordingAudio : public KxAudioEngineInterfaceAndroid {
public:
    explicit RecordingAudio(std::vector<std::pair<std::string, float>>* sounds) : sounds_(sounds) {}
    int playEffect(const std::string& path, float volume) override {
        sounds_->emplace_back(path.substr(path.rfind('/') + 1), volume);
        return 0;
    }

private:
    std::vector<std::pair<std::string, float>>* sounds_;
};

class BoardTest : public ::testing::Test {
protected:
    RecordingOwner owner;
    std::vector<std::pair<std::string, float>> sounds;
    engine::Scene* scene = nullptr;
    engine::Node* controller = nullptr;
    engine::Layer* top = nullptr;
    KxClearBox* box = nullptr;

    void SetUp() override {
        engine::Director::instance().reset();
        engine::Random::instance().seed(20240611);
        savedAudio_ = KxAudioEngine::replaceInterface(new RecordingAudio(&sounds));
        KxClearData::instance()->setGameLayerPos(176);
        build();
    }
    void TearDown() override {
        engine::Director::instance().reset();
        delete KxAudioEngine::replaceInterface(savedAudio_);
    }
    KxAudioEngineInterfaceAndroid* savedAudio_ = nullptr;

    // Builds the scene: the controller's node 176 above the screen bottom with the
    // board and the top layer.
    void build() {
        scene = engine::Scene::create();
        controller = engine::Node::create();
        controller->setPosition(0, 176);
        scene->addChild(controller);
        top = engine::Layer::create();
        box = KxClearBox::create(top, &owner);
        owner.box = box;
        controller->addChild(box, 1);
        controller->addChild(top, 3);
        engine::Director::instance().runWithScene(scene);
        step();
    }

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Director::instance().step(kFrame);
    }
    void seconds(double s) { step(static_cast<int>(s * 60.0 + 0.5)); }
    std::uint64_t frame() const { return engine::Director::instance().getTotalFrames(); }

    // Starts the board and runs the 2 s countdown.
    void start() {
        box->startGame();
        seconds(2.0);
        step();
        ASSERT_FALSE(box->isLock());
    }

    // Rows top first: '0'..'5' colours; '.' keeps the no-move pattern (c + 3r) % 6;
    // 'r' / 'w' a rabbit / cow tile of colour 4.
    void paint(const std::vector<std::string>& rows) {
        for (int i = 0; i < kBoardRows; ++i)
            for (int c = 0; c < kBoardCols; ++c) {
                const int r = kBoardRows - 1 - i;
                const char ch = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
                int colour = (c + 3 * r) % 6, special = 0;
                if (ch >= '0' && ch <= '5') colour = ch - '0';
                else if (ch == 'r') colour = 4, special = 1;
                else if (ch == 'w') colour = 4, special = 2;
                box->tileInline(c, r)->setType(colour, special);
            }
    }

    // A finger from one cell onto another.
    void drag(KxCell from, KxCell to) {
        auto& in = engine::Director::instance().getEventDispatcher();
        in.injectTouchBegan(1, box->screenPoint(from.col, from.row));
        step();
        in.injectTouchMoved(1, box->screenPoint(to.col, to.row));
        step();
        in.injectTouchEnded(1, box->screenPoint(to.col, to.row));
    }

    // Steps until the board is idle again (at most `limit` seconds).
    bool settle(double limit = 30.0) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (!box->isLock()) return true;
            step();
        }
        return !box->isLock();
    }

    int colourAt(int c, int r) const { return box->tileInline(c, r)->getType(); }
    int soundCount(const std::string& name) const {
        int n = 0;
        for (auto& s : sounds) n += s.first == name ? 1 : 0;
        return n;
    }
};

}  // namespace duel_test
