// Cost of a label's text change (shaping and measuring with the packaged fonts):
// a player's name, a name in Chinese, and a wrapped message in a fixed box.
#include "engine/base/Ref.h"
#include "engine/text/Label.h"

#include <benchmark/benchmark.h>

namespace {

void measure(benchmark::State& state, const std::string& a, const std::string& b, engine::Size box) {
    engine::Label* label = engine::Label::createWithSystemFont(a, "Arial", 24, box);
    label->retain();
    bool flip = false;
    for (auto _ : state) {
        label->setString((flip = !flip) ? b : a);
        benchmark::DoNotOptimize(label->getContentSize());
    }
    label->release();
    engine::AutoreleasePool::instance().drain();
}

void BM_NameLabel(benchmark::State& state) { measure(state, "Mina Alexandra", "Mina Alexandro", {}); }
void BM_ChineseName(benchmark::State& state) {
    measure(state, "\xE5\xB0\x8F\xE6\x98\x8E\xE5\x90\x8C\xE5\xAD\xA6", "\xE5\xB0\x8F\xE7\xBA\xA2\xE5\x90\x8C\xE5\xAD\xA6", {});
}
void BM_WrappedMessage(benchmark::State& state) {
    const std::string text =
        "Your opponent left the match. The hearts you won are kept and the duel counts as a win for you.";
    measure(state, text, text + "!", engine::Size(400, 0));
}

}  // namespace

BENCHMARK(BM_NameLabel);
BENCHMARK(BM_ChineseName);
BENCHMARK(BM_WrappedMessage);
