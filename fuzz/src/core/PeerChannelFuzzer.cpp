// Whatever bytes the opponent sends, the received-message path (emoji form,
// envelope, ready handshake, listener) never crashes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/data/Json.h"
#include "engine/scene/Director.h"
#include "netlib/kxnetwork_test.h"
#include "src/core/GameServerLiserner.h"
#include "src/core/PindrokeModule.h"

namespace {

// Reads a game message the way the scenes do.
class ReadingListener : public GameServerLiserner {
public:
    void onPeerMessage(const std::string& message) override {
        const engine::Value root = engine::Json::parse(message);
        sink += root["cleartype"].asInt() + static_cast<std::int64_t>(root["text"].asString().size());
    }
    void onSelfReady(int v) override { sink += v; }
    void onPeerReady(int v) override { sink += v; }
    void onAllReady() override { ++sink; }
    std::int64_t sink = 0;
};

ReadingListener gListener;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char dir[] = "/tmp/fuzz-peer-XXXXXX";
    if (!mkdtemp(dir)) return 0;
    engine::FileUtils::instance().setWritablePath(std::string(dir) + "/");
    kxnet_test_mode(1);
    kxnet_test_set_connected(1);
    PindrokeModule::getInstance()->setGameServerLiserner(&gListener);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    PindrokeModule* module = PindrokeModule::getInstance();
    // The first byte: bit 0 sends the own ready first, bit 1 drops the listener.
    const std::uint8_t mode = data[0];
    module->setGameServerLiserner((mode & 2) ? nullptr : &gListener);
    if (mode & 1) module->selfReady();
    // The library hands over zero-terminated texts.
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    module->onGameDataArrived(text.c_str());
    module->update(0);
    // Lets a ready time-out fire now and then.
    if (mode & 4) engine::Director::instance().step(21.0);
    char drain[64];
    while (kxnet_test_take_sent(drain, sizeof drain) >= 0) {
    }
    // Each input starts with no time-out running and an empty pool.
    module->stopReadyTimer();
    engine::AutoreleasePool::instance().drain();
    return 0;
}
