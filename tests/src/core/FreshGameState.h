#pragma once
// Puts the process-wide game state back to a fresh start for one test: the
// writable folder and settings store in a test folder, no stored data, no
// text region, no core module, a reset engine.
#include <memory>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/data/UserDefaults.h"
#include "engine/scene/Director.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxClearData.h"
#include "src/data/KxDataHooks.h"
#include "src/data/KxLocalize.h"

namespace coretest {

class FreshGameState {
public:
    void begin(const std::string& folder) {
        savedWritable_ = engine::FileUtils::instance().writablePath();
        engine::FileUtils::instance().setWritablePath(folder);
        store = std::make_unique<engine::UserDefaults>(folder + "UserDefaults.db");
        KxDataHooks::get() = KxDataHooks{};
        KxDataHooks::get().store = store.get();
        KxClearData::purgeInstance();
        KxLocalize::reset();
        engine::Director::instance().reset();
    }
    void end() {
        PindrokeModule::destroyInstance();
        engine::Director::instance().reset();
        KxClearData::purgeInstance();
        KxLocalize::reset();
        KxDataHooks::get() = KxDataHooks{};
        store.reset();
        engine::FileUtils::instance().setWritablePath(savedWritable_);
    }

    std::unique_ptr<engine::UserDefaults> store;

private:
    std::string savedWritable_;
};

}  // namespace coretest
