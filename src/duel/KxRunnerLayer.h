#pragma once
// The race track above the board: the own character runs in place at the
// centre, the opponent's drifts ahead or behind by the heart difference along
// an arc, a progress bar fills with the own hearts and raises a finish flag,
// clouds drift and a ring of grass tufts turns. At the end the winner dashes
// off and the controller is told.
#include <cstdint>

#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/RefContainers.h"
#include "engine/scene/Scene.h"

class KxBrindolay;

// One animated character ("pao" running, "chong" dashing).
class KxRunner : public engine::Layer {
public:
    static KxRunner* create(int type);
    bool init(int type);
    void running();
    void beQuick();
    int getRunnerType() const { return runnerType; }
    engine::Node* getArmature() const { return armature; }
    const char* getDescriptionKind() const override { return "Runner"; }

private:
    int runnerType = 0;
    engine::Node* armature = nullptr;
};

// The progress bar of the own hearts with the finish flag.
class KxRunnerSignLayer : public engine::Layer {
public:
    static KxRunnerSignLayer* create();
    bool init() override;
    void setSignPos(int hearts);
    void startAction() {}
    engine::ProgressTimer* getProgressBar() const { return progressBar; }
    bool isFlagRaised() const { return flagRaised; }
    const char* getDescriptionKind() const override { return "RunnerSignLayer"; }

private:
    float heartsPerPercent = 2.5f;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Node* flagArmature = nullptr;
    bool flagRaised = false;
};

// The ring of twelve grass tuft groups turning 0.2 degrees a frame.
class KxCirclePath : public engine::Layer {
public:
    static KxCirclePath* create();
    bool init() override;
    void startAction() { scheduleUpdate(); }
    void update(float dt) override;
    const engine::RefVector<engine::Sprite>& getGroups() const { return groups; }
    const char* getDescriptionKind() const override { return "CirclePath"; }

private:
    engine::RefVector<engine::Sprite> groups;
};

class KxRunnerLayer : public engine::Layer {
public:
    static KxRunnerLayer* create();
    bool init() override;
    virtual KxBrindolay* getBrindolay() const { return controller; }
    virtual void setBrindolay(KxBrindolay* brindolay) { controller = brindolay; }

    // Moves the progress bar into `parent` at (320, 855).
    void setSignParent(engine::Node* parent);
    void setRunnerType(int selfType, int otherType);
    void startRunner();
    void heartsAdd(int n);
    void otherStatusNotify(int hearts);
    int getSelfHearts() const { return selfHearts; }
    int getOtherHearts() const { return otherHearts; }
    // A tie counts as ahead.
    bool isAhead() const { return selfHearts >= otherHearts; }
    void runEnd(bool selfRuns);
    void update(float dt) override;

    int getOtherPosX() const { return otherPosX; }
    KxRunner* getSelfRunner() const { return selfRunner; }
    KxRunner* getOtherRunner() const { return otherRunner; }
    KxRunnerSignLayer* getSignLayer() const { return signLayer; }
    KxCirclePath* getCirclePath() const { return circlePath; }
    engine::Sprite* getCloud(int i) const { return i == 1 ? cloud1 : cloud3; }
    bool isEnded() const { return ended; }
    const char* getDescriptionKind() const override { return "RunnerLayer"; }

    // Where the opponent heads for: 320 minus the lead, kept within 40..600.
    static int targetPosX(std::int64_t selfHearts, std::int64_t otherHearts);
    // The arc's height at x: its top is (320, 215), its ends (40, 127) and (600, 127).
    static int arcY(int x);

private:
    void setOtherPosX();
    void cloudMove();

    KxBrindolay* controller = nullptr;
    int selfHearts = 0;
    int otherHearts = 0;
    KxCirclePath* circlePath = nullptr;
    KxRunner* selfRunner = nullptr;
    KxRunner* otherRunner = nullptr;
    int otherPosX = 320;
    engine::Sprite* cloud1 = nullptr;
    engine::Sprite* cloud3 = nullptr;
    KxRunnerSignLayer* signLayer = nullptr;
    bool ended = false;
};
