#pragma once
// Shared fixture: a clean director before and after each test, and frame stepping.
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace engine::test {

inline constexpr double kFrame = 1.0 / 60.0;

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { Director::instance().reset(); }
    void TearDown() override { Director::instance().reset(); }

    Director& director() { return Director::instance(); }
    EventDispatcher& input() { return Director::instance().getEventDispatcher(); }
    void steps(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) director().step(dt);
    }
    // Runs a fresh scene and steps once so that it is the running scene.
    Scene* runScene() {
        Scene* s = Scene::create();
        director().runWithScene(s);
        director().step(kFrame);
        return s;
    }
};

// Counts its lifecycle notices into a shared log.
class Probe : public Node {
public:
    static Probe* create(std::vector<std::string>* log, std::string name) {
        auto* p = createAutoreleased<Probe>();
        p->log_ = log;
        p->setName(std::move(name));
        return p;
    }
    void onEnter() override {
        Node::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        note("enterDone");
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Node::cleanup();
    }
    ~Probe() override {
        if (destroyed_) *destroyed_ = true;
    }
    bool* destroyed_ = nullptr;

private:
    void note(const char* what) {
        if (log_) log_->push_back(getName() + ":" + what);
    }
    std::vector<std::string>* log_ = nullptr;
};

}  // namespace engine::test
