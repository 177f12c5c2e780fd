// One 640 x 480 I420 frame through a mailbox: the shell thread's store (a
// copy, reusing the waiting buffer when the frame was not taken) and the
// main thread's take.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "src/media/AndroidVideoData.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kSize = kWidth * kHeight * 3 / 2;

void BM_StoreOverUntakenFrame(benchmark::State& state) {
    AndroidVideoData slot;
    const std::string frame(kSize, 'y');
    for (auto _ : state) slot.setVideoData(frame.data(), kSize, kWidth, kHeight, 90, false);
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_StoreOverUntakenFrame);

void BM_StoreAndTake(benchmark::State& state) {
    AndroidVideoData slot;
    const std::string frame(kSize, 'y');
    std::uint8_t* buffer = nullptr;
    std::int32_t w = 0, h = 0, r = 0;
    bool flag = false;
    for (auto _ : state) {
        slot.setVideoData(frame.data(), kSize, kWidth, kHeight, 90, false);
        slot.getVideoData(buffer, w, h, r, flag);
        benchmark::DoNotOptimize(buffer);
        std::free(buffer);
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_StoreAndTake);

}  // namespace
