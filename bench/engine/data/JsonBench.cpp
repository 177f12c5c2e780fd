// Our JSON reader against nlohmann-json on the same texts, each checked to be
// read by both before timing: a peer message and a document of about 1 MB. The
// peer message as the opponent's phone sends it (emoji in the Java surrogate
// form, which is not UTF-8 and which nlohmann refuses) is timed for ours alone.
// The "ratio" benchmarks time both readers turn about in one run: ours over
// nlohmann's.
#include <benchmark/benchmark.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/data/Json.h"

namespace {

// Builds two kinds of JSON text with the engine's own writer and times the readers on them. The
// benchmarks get a text through an accessor passed as a function pointer, which builds it once in
// a function-local static, before the timing loop, and hands later runs the same string. Each
// benchmark first parses its text once untimed and skips with an error if a reader it times
// refuses it. The parsed value is made and destroyed within each iteration, so freeing the tree is
// part of the measured cost.
std::string smallDocument(bool surrogateForm) {
    engine::Value v;
    v["cleartype"] = 7;
    // The same emoji, U+1F600, as Java's modified UTF-8 or as UTF-8.
    v["userName"] = surrogateForm ? "\xed\xa0\xbd\xed\xb8\x80 player" : "\xf0\x9f\x98\x80 player";
    v["headUrl"] = "https://static.example.test/avatars/1234567.png";
    v["userSex"] = 1;
    v["userCountry"] = "CN";
    v["userCity"] = "\xe5\x8c\x97\xe4\xba\xac";
    v["userlat"] = 39.904211;
    v["userlon"] = 116.407395;
    v["socialType"] = 13;
    v["socialId"] = "10203040506070";
    engine::Value envelope;
    envelope["type"] = 26;
    // The message goes into the envelope as a string, not as an object. Its quotes and line breaks
    // are therefore escaped, and a reader of the envelope undoes those escapes without parsing the
    // inner document.
    envelope["msg"] = engine::Json::writeIndented(v);
    return engine::Json::writeIndented(envelope);
}

std::string largeDocument() {
    std::uint32_t seed = 12345;
    // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on each run: the first
    // call gives 3554416254, which makes the first id 54416254.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    engine::Value root;
    engine::Value& list = root["players"];
    // Measuring the size means writing the whole document, so it is done once per 100 players. The
    // limit applies to the compact form; the indented text returned below adds its whitespace to
    // that.
    while (engine::Json::writeCompact(root).size() < 1000000) {
        for (int i = 0; i < 100; ++i) {
            engine::Value p;
            p["id"] = std::to_string(next() % 100000000);
            // The quotes and the tab have to be escaped in JSON, and the last two characters are
            // multi-byte UTF-8, so no name is plain ASCII.
            p["nickName"] = "player \"" + std::to_string(next() % 1000) + "\"\t\xc3\xa9\xe6\x98\x9f";
            p["gold"] = static_cast<int>(next() % 100000);
            p["level"] = static_cast<int>(next() % 50);
            // The draw of 0 to 17999999 becomes a latitude from -90 to 89.99999 with five
            // decimals: 4500000 gives 45 - 90 = -45.
            p["lat"] = (next() % 18000000) / 100000.0 - 90.0;
            p["lon"] = (next() % 36000000) / 100000.0 - 180.0;
            // The generator's lowest bit flips at each call and a player uses nine calls, so this
            // alternates: true for the first player, false for the second.
            p["female"] = next() % 2 == 0;
            p["pets"].append(static_cast<int>(next() % 8 + 1));
            p["pets"].append(static_cast<int>(next() % 8 + 1));
            p["note"] = engine::Value();
            list.append(std::move(p));
        }
    }
    return engine::Json::writeIndented(root);
}

const std::string& small() {
    static const std::string s = smallDocument(false);
    return s;
}

const std::string& smallSurrogates() {
    static const std::string s = smallDocument(true);
    return s;
}

const std::string& large() {
    static const std::string s = largeDocument();
    return s;
}

bool oursReads(const std::string& text) {
    engine::Value v;
    return engine::Json::parse(text, v);
}

// With the last argument false, bad text gives a discarded value instead of an exception.
bool nlohmannReads(const std::string& text) { return !nlohmann::json::parse(text, nullptr, false).is_discarded(); }

void BM_Ours(benchmark::State& state, const std::string& (*doc)()) {
    const std::string& text = doc();
    if (!oursReads(text)) return state.SkipWithError("our reader refuses the text");
    for (auto _ : state) {
        engine::Value v;
        bool ok = engine::Json::parse(text, v);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(v);
    }
    // Total bytes parsed, from which the library reports a throughput that can be compared across
    // text sizes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Nlohmann(benchmark::State& state, const std::string& (*doc)()) {
    const std::string& text = doc();
    if (!nlohmannReads(text)) return state.SkipWithError("nlohmann refuses the text");
    for (auto _ : state) {
        nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Both readers, turn about; the time is ours, "ratio" ours over nlohmann's.
void BM_OursOverNlohmann(benchmark::State& state, const std::string& (*doc)()) {
    using Clock = std::chrono::steady_clock;
    const std::string& text = doc();
    if (!oursReads(text) || !nlohmannReads(text)) return state.SkipWithError("a reader refuses the text");
    // Running totals over all iterations, used only for the ratio.
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            engine::Value v;
            bool ok = engine::Json::parse(text, v);
            benchmark::DoNotOptimize(ok);
            benchmark::DoNotOptimize(v);
        }
        // One reading ends our interval and starts the other. The inner blocks make each value's
        // destructor run before its closing reading.
        const auto t1 = Clock::now();
        {
            nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
            benchmark::DoNotOptimize(v);
        }
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    // A ratio of totals, not a mean of ratios: rounds of 1 against 4 ms and 4 against 2 ms give
    // 5/6, about 0.83.
    state.counters["ratio"] =
        std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(theirs).count();
}

}  // namespace

BENCHMARK_CAPTURE(BM_Ours, small_peer_message, &small);
BENCHMARK_CAPTURE(BM_Nlohmann, small_peer_message, &small);
BENCHMARK_CAPTURE(BM_Ours, small_peer_message_surrogate_form, &smallSurrogates);
BENCHMARK_CAPTURE(BM_Ours, large_1MB, &large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Nlohmann, large_1MB, &large)->Unit(benchmark::kMillisecond);
// UseManualTime makes the library report what SetIterationTime was given; otherwise the time shown
// would cover both readers.
BENCHMARK_CAPTURE(BM_OursOverNlohmann, small_peer_message, &small)->UseManualTime();
BENCHMARK_CAPTURE(BM_OursOverNlohmann, large_1MB, &large)->UseManualTime()->Unit(benchmark::kMillisecond);
