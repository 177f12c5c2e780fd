// The peer channel's per-message costs: the two emoji conversions over a lobby
// profile message, and one received envelope processed on a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "netlib/kxnetwork_test.h"
#include "src/core/GameServerLiserner.h"
#include "src/core/PindrokeModule.h"
#include "src/util/Emoji.h"

namespace {

// A profile-sized message with a few emoji in the Java side's form.
std::string javaMessage() {
    const std::string smile = "\xED\xA0\xBD\xED\xB8\x80";
    std::string text = "{\n\t\"cleartype\" : 7,\n\t\"nickname\" : \"Ann" + smile + "\",\n\t\"text\" : \"";
    for (int i = 0; i < 40; ++i) text += "hello " + smile;
    return text + "\"\n}";
}

void BM_AndroidToIphone(benchmark::State& state) {
    const std::string text = javaMessage();
    for (auto _ : state) benchmark::DoNotOptimize(unicodeAndroidToIphone(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AndroidToIphone);

void BM_IphoneToAndroid(benchmark::State& state) {
    const std::string text = unicodeAndroidToIphone(javaMessage());
    for (auto _ : state) benchmark::DoNotOptimize(unicodeIphoneToAndroid(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_IphoneToAndroid);

class CountingListener : public GameServerLiserner {
public:
    void onPeerMessage(const std::string& message) override { bytes += message.size(); }
    std::size_t bytes = 0;
};

// One received game message: queued, taken on the frame, converted, parsed, handed on.
void BM_ReceivedMessageFrame(benchmark::State& state) {
    engine::FileUtils::instance().setWritablePath("/tmp/");
    kxnet_test_mode(1);
    PindrokeModule* module = PindrokeModule::getInstance();
    CountingListener listener;
    module->setGameServerLiserner(&listener);
    const std::string envelope = unicodeAndroidToIphone(PindrokeModule::peerGameEnvelope(javaMessage()));
    for (auto _ : state) {
        module->onGameDataArrived(envelope.c_str());
        module->update(1.0f / 60.0f);
    }
    module->setGameServerLiserner(nullptr);
    engine::AutoreleasePool::instance().drain();
    if (listener.bytes == 0) state.SkipWithError("no message reached the listener");
}
BENCHMARK(BM_ReceivedMessageFrame);

}  // namespace
