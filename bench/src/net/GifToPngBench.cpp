// Conversion speed of square 256-colour GIFs, in megapixels per second, beside
// libpng alone writing the same indexed pixels with the same settings (what the
// conversion cannot go below). Pictures: "photo" (smooth gradients with
// texture, every entry used) and "flat" (large areas of one index, still
// written at 8 bits).
#include "src/net/GifToPng.h"

#include "tests/src/net/GifBuilder.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace giftest;

namespace {

// The values double as benchmark arguments: pictures() hands them to Args and the benchmarks cast
// range(0) back, so under the argument name "flat" 0 means the photo and 1 the flat picture.
enum Picture { kPhoto = 0, kFlat = 1 };

std::vector<Rgb> colours() {
    std::vector<Rgb> map;
    // Entry 100 is (100, 244, 155), since 500 & 0xFF is 244. Red equals the index, so no two
    // entries share a colour.
    for (int i = 0; i < 256; ++i) map.push_back(Rgb{uint8_t(i), uint8_t((i * 5) & 0xFF), uint8_t(255 - i)});
    return map;
}

Bytes pixels(Picture picture, int side) {
    Bytes px(size_t(side) * side);
    // A fixed start gives the same noise on each run, so timings from different runs concern the
    // same bytes.
    uint32_t noise = 12345;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            uint8_t v;
            if (picture == kPhoto) {
                noise = noise * 1103515245u + 12345u;
                // The sum can pass 255 and the mask wraps it. At side 256, x = 100 and y = 50 give
                // 100 + 25 plus a noise of 0 to 4. The noise is taken from bit 16 up because the
                // low bits of such a generator repeat quickly.
                v = uint8_t((x * 256 / side + y * 128 / side + int((noise >> 16) % 5)) & 0xFF);
            } else {
                // A background, a few large blocks and a disc, among 256 colours.
                const int u = x * 8 / side, w = y * 8 / side;
                const int dx = x - side / 2, dy = y - side / 2;
                // Later tests overwrite earlier ones, so the disc lies on top of the blocks. Its
                // radius is side / 4: at side 256 the limit is 4096, which is 64 squared.
                v = 17;
                if (u >= 1 && u <= 3 && w >= 1 && w <= 2) v = 200;
                // Index 255 makes `highest` 255, so the flat picture too gets a palette of 256
                // entries.
                if (u >= 5 && w >= 5 && w <= 6) v = 255;
                if (dx * dx + dy * dy < side * side / 16) v = 64;
            }
            px[size_t(y) * side + x] = v;
        }
    }
    return px;
}

// Holds one picture as raw indexes and as a finished GIF in memory, with one temporary path that
// both the GIF and the PNG of libpngAlone() use. Call writeGif() before convert(), since the path
// may hold a PNG from the step before.
struct Fixture {
    Fixture(Picture picture, int side) : side(side), map(colours()), px(pixels(picture, side)) {
        GifBuilder b;
        b.screen(side, side, map);
        gif = b.image(ImageSpec().sized(side, side).with(px)).trailer().bytes();
        char tmpl[] = "/tmp/gif-bench-XXXXXX";
        // mkstemp fills in the X's and creates the file. The name is what matters here, so the
        // descriptor is closed at once; the file keeps the name taken until the destructor unlinks
        // it.
        close(mkstemp(tmpl));
        path = tmpl;
        for (uint8_t v : px) highest = v > highest ? v : highest;
    }
    ~Fixture() { unlink(path.c_str()); }

    void writeGif() const {
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(gif.data(), 1, gif.size(), f);
        fclose(f);
    }
    // The converter's diagnostics go to /dev/null, as they would to a log.
    bool convert() const {
        // Opened on the first call and kept, so later iterations don't time another fopen.
        static FILE* quiet = fopen("/dev/null", "w");
        FILE* loud = stderr;
        // This swaps the stream for the whole process, so it has to be put back before returning,
        // whatever the result was.
        stderr = quiet;
        const bool ok = gifConvertPng(path.c_str()) == 0;
        stderr = loud;
        return ok;
    }

    // The PNG the conversion writes, by libpng alone: 8-bit palette, no
    // interlace, the used palette entries, the same text chunk and defaults.
    bool libpngAlone() const {
        FILE* out = fopen(path.c_str(), "wb+");
        if (!out) return false;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports errors by jumping back here, so a failure in the calls below ends in this
        // one clean-up.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            fclose(out);
            return false;
        }
        png_init_io(png, out);
        png_set_IHDR(png, info, png_uint_32(side), png_uint_32(side), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_color palette[256];
        // Entries above `highest` stay unset; they are never read because the count passed on is
        // highest + 1.
        for (int i = 0; i <= highest; ++i) palette[i] = png_color{map[i].r, map[i].g, map[i].b};
        png_set_PLTE(png, info, palette, highest + 1);
        png_text software{};
        software.compression = PNG_TEXT_COMPRESSION_NONE;
        software.key = const_cast<char*>("Software");
        software.text = const_cast<char*>("gifconv version");
        png_set_text(png, info, &software, 1);
        png_write_info(png, info);
        // Without interlacing one pass is enough, and at 8 bits a pixel is one byte, so row r
        // starts at r * side.
        for (int r = 0; r < side; ++r) png_write_row(png, px.data() + size_t(r) * size_t(side));
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        // Closing flushes the last buffered bytes, so a write error such as a full disk can first
        // show here.
        return fclose(out) == 0;
    }

    int side;
    int highest = 0;
    std::vector<Rgb> map;
    Bytes px;
    Bytes gif;
    std::string path;
};

void megapixels(benchmark::State& state, int side) {
    // kIsRate divides the total by the measured seconds: 100 iterations at side 1024 are 104.86
    // megapixels, which over 2 seconds gives about 52.4 MP/s.
    state.counters["MP/s"] =
        benchmark::Counter(double(side) * side * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void BM_GifConvertPng(benchmark::State& state) {
    const Fixture f(Picture(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        // Putting the GIF back is needed before each conversion but is kept out of the measured
        // time.
        state.PauseTiming();
        f.writeGif();
        state.ResumeTiming();
        if (!f.convert()) state.SkipWithError("conversion failed");
    }
    megapixels(state, f.side);
    state.counters["gif_bytes"] = double(f.gif.size());
}

void BM_LibpngAlone(benchmark::State& state) {
    const Fixture f(Picture(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        if (!f.libpngAlone()) state.SkipWithError("libpng failed");
    megapixels(state, f.side);
}

// Both, turn about, in one run: "ratio" is the conversion's time over libpng's.
void BM_ConversionOverLibpngAlone(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Fixture f(Picture(state.range(0)), int(state.range(1)));
    Clock::duration conversion{}, alone{};
    for (auto _ : state) {
        // The previous iteration left libpng's PNG at this path. The rewrite comes before t0, so
        // it counts for neither side.
        f.writeGif();
        const auto t0 = Clock::now();
        const bool converted = f.convert();
        const auto t1 = Clock::now();
        const bool written = f.libpngAlone();
        const auto t2 = Clock::now();
        if (!converted || !written) state.SkipWithError("conversion or libpng failed");
        conversion += t1 - t0;
        alone += t2 - t1;
        // The reported time is the conversion's alone; libpng's share appears just in the ratio.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    // A quotient of sums, not a mean of quotients: 30 ms over 20 ms in total gives 1.5, and long
    // iterations weigh more.
    state.counters["ratio"] = std::chrono::duration<double>(conversion).count() /
                              std::chrono::duration<double>(alone).count();
}

void pictures(benchmark::internal::Benchmark* b) {
    b->ArgNames({"flat", "side"});
    for (int picture : {kPhoto, kFlat})
        for (int side : {256, 1024}) b->Args({picture, side});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

// The extra 64-pixel photo shows the costs per file that larger pictures hide. Real time is used
// so that waiting on the file counts too.
BENCHMARK(BM_GifConvertPng)->Apply(pictures)->Args({kPhoto, 64})->UseRealTime();
BENCHMARK(BM_LibpngAlone)->Apply(pictures)->UseRealTime();
BENCHMARK(BM_ConversionOverLibpngAlone)->Apply(pictures)->UseManualTime();
