#pragma once
// Per-frame updates and keyed timers of any reference-counted target.
//
// Rules:
// - Time counts from the frame after scheduling: something scheduled during
//   frame N (or before frame N+1 begins) first advances in frame N+1.
// - Per-frame updates run before timers; a lower priority runs earlier, equal
//   priorities in the order they were scheduled.
// - A timer's first call comes `delay` after scheduling, or one interval when
//   the delay is 0; later calls come every interval. An interval of 0 calls
//   once per frame.
// - Catch-up: when a frame's dt covers several due calls, all of them run in
//   that frame, in order, each given the interval (or delay) it closes as its
//   dt; the remainder carries on, so the phase never drifts. A callback that
//   unschedules its timer ends the catch-up.
// - Re-scheduling under an existing key of the same target replaces the old
//   schedule (callback, interval, calls, delay) and restarts its time; the old
//   one never fires again, not even later in the same frame.
// - A target that is not a Node is retained while it has schedules; a Node
//   is not: it unschedules itself on cleanup and destruction, however it was
//   scheduled on the director's scheduler (through Node or directly here).
// - While a callback runs, its target is kept alive; callbacks may schedule,
//   unschedule (their own included), release their target or replace the scene.
#include "engine/base/Ref.h"
#include "engine/scene/Time.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX;
    using Callback = std::function<void(float dt)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One per-frame update per target; scheduling again replaces it.
    void scheduleUpdate(Ref* target, Callback fn, int priority, bool paused);
    void unscheduleUpdate(Ref* target);
    bool isUpdateScheduled(Ref* target) const;

    // `calls`: total number of calls (kRepeatForever for no end). Seconds are
    // rounded to the nearest tick (pass a double: 0.3 is 18,000,000 ticks, 0.3f
    // is 18,000,001).
    void schedule(Ref* target, const std::string& key, Callback fn, double interval, unsigned calls,
                  double delay, bool paused);
    void scheduleTicks(Ref* target, const std::string& key, Callback fn, Ticks interval,
                       unsigned calls, Ticks delay, bool paused);
    void scheduleOnce(Ref* target, const std::string& key, Callback fn, double delay, bool paused) {
        schedule(target, key, std::move(fn), 0.0, 1, delay, paused);
    }
    void unschedule(Ref* target, const std::string& key);
    bool isScheduled(Ref* target, const std::string& key) const;
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    // Director: runs the frame's updates and timers (frame = number of the frame being run).
    void update(Ticks dt, std::uint64_t frame);
    // Frame counter used to stamp new schedules (the director keeps it current).
    void setCurrentFrame(std::uint64_t frame) { currentFrame_ = frame; }

    std::size_t updateCount() const;
    std::size_t timerCount() const;

private:
    struct Entry {
        Ref* target = nullptr;
        std::string key;
        Callback fn;
        bool isUpdate = false;
        int priority = 0;
        std::uint64_t seq = 0;
        Ticks interval = 0;
        Ticks delay = 0;
        Ticks elapsed = 0;
        unsigned callsLeft = 0;
        bool firstDone = false;
        std::uint64_t startFrame = 0;
        bool paused = false;
        bool dead = false;
    };
    struct TargetRecord {
        std::vector<Entry*> entries;
        bool paused = false;
        bool retained = false;
    };

    Entry* addEntry(std::unique_ptr<Entry> entry, bool paused);
    void kill(Entry* entry);
    Entry* findTimer(Ref* target, const std::string& key) const;
    Entry* findUpdate(Ref* target) const;
    void insertUpdate(std::unique_ptr<Entry> entry);
    void compact();
    void runTimer(Entry* e, Ticks dt, float dtSeconds);

    std::vector<std::unique_ptr<Entry>> updates_;
    std::vector<std::unique_ptr<Entry>> pendingUpdates_;
    std::vector<std::unique_ptr<Entry>> timers_;
    std::unordered_map<Ref*, TargetRecord> targets_;
    std::uint64_t seq_ = 0;
    std::uint64_t currentFrame_ = 0;
    int walking_ = 0;
    bool hasDead_ = false;
};

}  // namespace engine
