#pragma once
// JVM tests of the bridge and the native callbacks: the stand-in shell loads
// the game's library (libbrindolay.so), which this test program also links,
// so the JVM's callbacks and the test see one module, one queue and one engine.
#include <memory>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/data/UserDefaults.h"
#include "engine/scene/Director.h"
#include "shell/testing/JvmTest.h"
#include "src/core/PindrokeModule.h"
#include "src/core/android/PindrokeInterfaceAndroid.h"
#include "src/data/KxClearData.h"
#include "src/data/KxDataHooks.h"
#include "src/data/KxLocalize.h"
#include "tests/engine/data/TempDir.h"
#include "tests/src/core/FreshGameState.h"

namespace bridgetest {

using shell::testing::ShellScript;

class BridgeJvmFixture : public shell::testing::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        state.begin(dir.path());
    }
    void TearDown() override {
        EXPECT_TRUE(ShellScript::waitIdle());
        EXPECT_EQ(ShellScript::errors(), "");
        state.end();
        JvmTest::TearDown();
    }

    static PindrokeInterfaceAndroid* bridge() { return PindrokeModule::getInstance()->getInterface(); }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::instance().step(1.0 / 60.0);
    }

    testutil::TempDir dir;
    coretest::FreshGameState state;
};

}  // namespace bridgetest
