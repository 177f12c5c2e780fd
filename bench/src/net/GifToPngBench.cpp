// Conversion speed of square 256-colour GIFs, in megapixels per second.
#include "src/net/GifToPng.h"

#include "tests/src/net/GifBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace giftest;

namespace {

// A photo-like avatar: smooth gradients with some texture, all 256 entries used.
Bytes avatar(int side, std::vector<Rgb>& map) {
    map.clear();
    for (int i = 0; i < 256; ++i) map.push_back(Rgb{uint8_t(i), uint8_t((i * 5) & 0xFF), uint8_t(255 - i)});
    GifBuilder b;
    b.screen(side, side, map);
    Bytes px(size_t(side) * side);
    uint32_t noise = 12345;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            noise = noise * 1103515245u + 12345u;
            int v = (x * 256 / side + y * 128 / side + int((noise >> 16) % 5)) & 0xFF;
            px[size_t(y) * side + x] = uint8_t(v);
        }
    }
    return b.image(ImageSpec().sized(side, side).with(px)).trailer().bytes();
}

void BM_GifConvertPng(benchmark::State& state) {
    const int side = int(state.range(0));
    std::vector<Rgb> map;
    Bytes gif = avatar(side, map);
    char path[] = "/tmp/gif-bench-XXXXXX";
    int fd = mkstemp(path);
    close(fd);
    for (auto _ : state) {
        state.PauseTiming();
        FILE* f = fopen(path, "wb");
        fwrite(gif.data(), 1, gif.size(), f);
        fclose(f);
        state.ResumeTiming();
        if (gifConvertPng(path) != 0) state.SkipWithError("conversion failed");
    }
    unlink(path);
    state.counters["MP/s"] =
        benchmark::Counter(double(side) * side * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["gif_bytes"] = double(gif.size());
}

}  // namespace

BENCHMARK(BM_GifConvertPng)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();
