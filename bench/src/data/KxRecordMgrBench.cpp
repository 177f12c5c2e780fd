// The game history with a full file of 50 games: one append (read, rewrite,
// atomic replace) and one read of the whole list.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/base/FileUtils.h"
#include "src/data/KxDataHooks.h"
#include "src/data/KxRecordMgr.h"

namespace {

// Times one append to, and one full read of, a history filled with 50 games. Each benchmark builds
// its own History, which points the writable path at a new temporary directory and sets the user
// id before the record manager is first used. Its destructor frees the manager before the
// directory is removed.
struct History {
    History() {
        char tmpl[] = "/tmp/record-bench-XXXXXX";
        // mkdtemp replaces the X's in place, so the template has to be a writable array.
        dir = ::mkdtemp(tmpl);
        engine::FileUtils::instance().setWritablePath(dir);
        KxDataHooks::get().selfUserId = [] { return std::string("10001"); };
        for (int n = 0; n < 50; ++n) append(n);
    }
    ~History() {
        KxRecordMgr::freeInstance();
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    static void append(int n) {
        auto r = engine::RefPtr<KxGameRecord>::adopt(new KxGameRecord());
        // Seven opponents take turns, so ids repeat: games 0 and 7 are both with peer-0.
        r->id = "peer-" + std::to_string(n % 7);
        r->headUrl = "https://static.example.test/avatars/1234567.png";
        r->nickName = "\xed\xa0\xbd\xed\xb8\x80 player <" + std::to_string(n) + ">";
        r->lac = "Beijing  CN";
        r->distance = "1067.3 km";
        // One second later per game, so dates and the picture names made from them do not repeat.
        r->date = std::to_string(1700000000 + n);
        r->peerShotName = r->date + ".png";
        r->socialId = "10203040506070";
        // The record must be current before the save, which is given only the result, cycling
        // through 0, 1 and 2.
        KxRecordMgr::getInstance()->setCurrentRecord(r.get());
        KxRecordMgr::getInstance()->saveRecordWithResult(n % 3);
    }
    std::string dir;
};

void BM_AppendToFullHistory(benchmark::State& state) {
    History h;
    // Continues after the constructor's games 0 to 49, so new dates follow the old ones.
    int n = 50;
    for (auto _ : state) History::append(n++);
}
BENCHMARK(BM_AppendToFullHistory)->Unit(benchmark::kMicrosecond);

void BM_ReadFullHistory(benchmark::State& state) {
    History h;
    for (auto _ : state) {
        KxGameRecordArray all = KxRecordMgr::getInstance()->getRecordArr();
        benchmark::DoNotOptimize(all.data());
    }
}
BENCHMARK(BM_ReadFullHistory)->Unit(benchmark::kMicrosecond);

}  // namespace
