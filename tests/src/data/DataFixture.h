#pragma once
// A writable folder and a settings store of their own for each test, with the
// data hooks pointing at recording stand-ins.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/data/UserDefaults.h"
#include "src/data/KxDataHooks.h"
#include "tests/engine/data/TempDir.h"

namespace testutil {

// A request object that counts its own destruction.
class CountingRequest : public engine::Ref {
public:
    explicit CountingRequest(int* destroyed) : destroyed_(destroyed) {}
    ~CountingRequest() override { ++*destroyed_; }

private:
    int* destroyed_;
};

class DataFixture : public ::testing::Test {
protected:
    struct SoundCall {
        std::string what;  // "mute" or "effect"
        bool value;
        bool operator==(const SoundCall& o) const { return what == o.what && value == o.value; }
    };

    void SetUp() override {
        savedWritable_ = engine::FileUtils::instance().writablePath();
        engine::FileUtils::instance().setWritablePath(dir.path());
        store = std::make_unique<engine::UserDefaults>(storePath());
        KxDataHooks& h = KxDataHooks::get();
        h = KxDataHooks{};
        h.store = store.get();
        h.selfUserId = [this] { return userId; };
        h.setMute = [this](bool v) { sound.push_back({"mute", v}); };
        h.enableEffect = [this](bool v) { sound.push_back({"effect", v}); };
        h.uploadData = [this](const std::string& body, KxUploadCompletion done) {
            uploads.push_back(body);
            // The stand-in completes at once, with a request object the receiver must release.
            done(0, "{}", new CountingRequest(&requestsDestroyed));
        };
        h.getPeerVideoFrame = [this](int kind, const std::string& name) {
            shots.emplace_back(kind, name);
            return true;
        };
        h.getShotPathWithName = [](const std::string& name) { return "/shots/" + name; };
    }

    void TearDown() override {
        KxDataHooks::get() = KxDataHooks{};
        store.reset();
        engine::FileUtils::instance().setWritablePath(savedWritable_);
    }

    std::string storePath() const { return dir.file("UserDefaults.db"); }
    // What a fresh process would find in the file: only flushed values.
    std::unique_ptr<engine::UserDefaults> reopenStore() const {
        return std::make_unique<engine::UserDefaults>(storePath());
    }

    TempDir dir;
    std::unique_ptr<engine::UserDefaults> store;
    std::string userId = "10001";
    std::vector<SoundCall> sound;
    std::vector<std::string> uploads;
    int requestsDestroyed = 0;
    std::vector<std::pair<int, std::string>> shots;

private:
    std::string savedWritable_;
};

}  // namespace testutil
