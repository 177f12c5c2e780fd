/*
 * Points the engine's file lookups and the game's stored state at a temporary folder, then
 * registers a factory that gives the core module a recording bridge. SetUp does not ask for the
 * module itself; a test does so through module() or bridge(), after any preparation of its own.
 * Bridge and listener write to logs they do not own, so a log stays readable when its writer is
 * gone. TearDown undoes the process-wide changes.
 */
#pragma once
// A fresh engine, settings store, text region and core module for each test,
// with the module's shell bridge recording what it asks of the shell.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/data/UserDefaults.h"
#include "engine/scene/Director.h"
#include "src/core/GameServerLiserner.h"
#include "src/core/PindrokeModule.h"
#include "src/core/android/PindrokeInterfaceAndroid.h"
#include "src/data/KxClearData.h"
#include "src/data/KxDataHooks.h"
#include "src/data/KxLocalize.h"
#include "tests/engine/data/TempDir.h"
#include "tests/src/core/FreshGameState.h"

namespace coretest {

// The shell bridge with its queue and mailboxes, recording the shell calls it would make.
class RecordingBridge : public PindrokeInterfaceAndroid {
public:
    // The vector is borrowed and must outlive the bridge; CoreFixture passes its own shellCalls.
    explicit RecordingBridge(std::vector<std::string>* calls) : calls_(calls) {}
    void appEnterForeground() override { calls_->push_back("appEnterForeground"); }
    void setSystemSleepDisable(bool disable) override {
        calls_->push_back(std::string("setSystemSleepDisable ") + (disable ? "true" : "false"));
    }

private:
    std::vector<std::string>* calls_;
};

// A listener that writes down the operations it receives.
class RecordingListener : public GameServerLiserner {
public:
    explicit RecordingListener(std::vector<std::string>* log) : log_(log) {}
    void onAppResume() override { log_->push_back("onAppResume"); }
    void onPeerVideoDataComing() override { log_->push_back("onPeerVideoDataComing"); }
    void onBotVideoDidEnd() override {
        log_->push_back("onBotVideoDidEnd");
        // Runs after the entry is logged, so a test can act from inside the callback; an empty
        // function is skipped.
        if (onBotVideo) onBotVideo();
    }
    std::function<void()> onBotVideo;

private:
    std::vector<std::string>* log_;
};

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Goes first: it resets the engine and remembers the old writable path for end().
        state.begin(dir.path());
        auto& files = engine::FileUtils::instance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.searchPaths();
        files.setResourceRoot(dir.path());
        // With no search paths, lookups cannot reach folders left over from elsewhere.
        files.setSearchPaths({});
        PindrokeModule::setBridgeFactory([this] { return new RecordingBridge(&shellCalls); });
    }

    void TearDown() override {
        // Destroys the module and closes the store while the temporary folder still exists.
        state.end();
        // The factory captured this fixture, so it must not stay registered after the test.
        PindrokeModule::setBridgeFactory(nullptr);
        auto& files = engine::FileUtils::instance();
        files.setSearchPaths(savedPaths_);
        files.setResourceRoot(savedRoot_);
    }

    static void step(int frames = 1) {
        // Game time passes without waiting: step(60) advances one second.
        for (int i = 0; i < frames; ++i) engine::Director::instance().step(1.0 / 60.0);
    }

    PindrokeModule* module() { return PindrokeModule::getInstance(); }
    PindrokeInterfaceAndroid* bridge() { return module()->getInterface(); }

    testutil::TempDir dir;
    FreshGameState state;
    std::vector<std::string> shellCalls;

private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

}  // namespace coretest
