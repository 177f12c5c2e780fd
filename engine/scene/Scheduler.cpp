/*
 * Runs per-frame updates and interval timers for targets. Entries are owned by updates_, timers_
 * or pendingUpdates_, while targets_ maps each target to raw pointers to its live entries, for
 * lookup and pausing. Callbacks may schedule and unschedule freely during update: kill only marks
 * an entry dead, new updates wait in pendingUpdates_, and compact frees the dead once no walk is
 * running. Updates run before timers within a frame, and an entry does not run in the frame that
 * added it.
 */
#include "engine/scene/Scheduler.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

Scheduler::Entry* Scheduler::addEntry(std::unique_ptr<Entry> entry, bool paused) {
    Entry* e = entry.get();
    TargetRecord& rec = targets_[e->target];
    // Holds for a target's first entry. A target that is not a Node gets one reference for the
    // whole record, however many entries follow, and kill gives it back with the last one.
    if (rec.entries.empty() && !rec.retained && e->target) {
        if (auto* node = dynamic_cast<Node*>(e->target)) {
            // The node unschedules itself when it goes, whoever scheduled it.
            node->hasSchedules_ = true;
        } else {
            e->target->retain();
            rec.retained = true;
        }
    }
    rec.entries.push_back(e);
    // A new entry joins a paused target as paused, even when the caller did not ask for it.
    e->paused = paused || rec.paused;
    e->seq = ++seq_;
    e->startFrame = currentFrame_;
    if (e->isUpdate) {
        insertUpdate(std::move(entry));
    } else {
        timers_.push_back(std::move(entry));
    }
    return e;
}

void Scheduler::insertUpdate(std::unique_ptr<Entry> entry) {
    // Inserting into updates_ now would shift the elements that update is indexing, so the entry
    // waits until the walk ends.
    if (walking_) {
        pendingUpdates_.push_back(std::move(entry));
        return;
    }
    // Lower priorities run first, and equal ones in the order they were added. With priorities -1,
    // 0, 0, 5 in the list, a new 0 lands just before the 5.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), entry,
                                [](const std::unique_ptr<Entry>& a, const std::unique_ptr<Entry>& b) {
                                    if (a->priority != b->priority) return a->priority < b->priority;
                                    return a->seq < b->seq;
                                });
    updates_.insert(pos, std::move(entry));
}

void Scheduler::kill(Entry* e) {
    // This check makes a second kill harmless, so a target's reference is not given back twice.
    if (e->dead) return;
    e->dead = true;
    hasDead_ = true;
    auto it = targets_.find(e->target);
    if (it == targets_.end()) return;
    auto& list = it->second.entries;
    list.erase(std::remove(list.begin(), list.end(), e), list.end());
    if (list.empty()) {
        bool retained = it->second.retained;
        Ref* target = it->first;
        targets_.erase(it);
        // Dropped at the end of the frame: the target may be inside its own callback.
        if (retained) target->autorelease();
    }
}

Scheduler::Entry* Scheduler::findTimer(Ref* target, const std::string& key) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Entry* e : it->second.entries) {
        if (!e->isUpdate && !e->dead && e->key == key) return e;
    }
    return nullptr;
}

Scheduler::Entry* Scheduler::findUpdate(Ref* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Entry* e : it->second.entries) {
        if (e->isUpdate && !e->dead) return e;
    }
    return nullptr;
}

void Scheduler::scheduleUpdate(Ref* target, Callback fn, int priority, bool paused) {
    // Looked up before the new entry is added, since afterwards the search could not tell the two
    // apart. Keeping the record alive through the swap also preserves the target's paused flag.
    Entry* old = findUpdate(target);
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->fn = std::move(fn);
    e->isUpdate = true;
    e->priority = priority;
    addEntry(std::move(e), paused);
    // The old entry goes after the new one is in, so a retained target stays retained.
    if (old) {
        kill(old);
        compact();
    }
}

void Scheduler::unscheduleUpdate(Ref* target) {
    if (Entry* e = findUpdate(target)) {
        kill(e);
        compact();
    }
}

bool Scheduler::isUpdateScheduled(Ref* target) const { return findUpdate(target) != nullptr; }

void Scheduler::schedule(Ref* target, const std::string& key, Callback fn, double interval, unsigned calls,
                         double delay, bool paused) {
    scheduleTicks(target, key, std::move(fn), secondsToTicks(interval), calls, secondsToTicks(delay), paused);
}

void Scheduler::scheduleTicks(Ref* target, const std::string& key, Callback fn, Ticks interval, unsigned calls,
                              Ticks delay, bool paused) {
    // Zero calls schedules nothing and leaves a timer already under this key as it was.
    if (calls == 0) return;
    Entry* old = findTimer(target, key);
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->key = key;
    e->fn = std::move(fn);
    e->interval = std::max<Ticks>(interval, 0);
    e->delay = std::max<Ticks>(delay, 0);
    e->callsLeft = calls;
    addEntry(std::move(e), paused);
    // The old entry goes after the new one is in, so a retained target stays retained.
    if (old) {
        kill(old);
        compact();
    }
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
    if (Entry* e = findTimer(target, key)) {
        kill(e);
        compact();
    }
}

bool Scheduler::isScheduled(Ref* target, const std::string& key) const { return findTimer(target, key) != nullptr; }

void Scheduler::unscheduleAllForTarget(Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // A copy is needed because kill removes entries from the record's list and erases the record
    // itself with the last one.
    std::vector<Entry*> entries = it->second.entries;
    for (Entry* e : entries) kill(e);
    compact();
}

void Scheduler::unscheduleAll() {
    // Targets are collected first, since unscheduling erases from targets_ and would invalidate
    // the loop.
    std::vector<Ref*> targets;
    for (auto& [t, rec] : targets_) targets.push_back(t);
    for (Ref* t : targets) unscheduleAllForTarget(t);
    for (auto& e : pendingUpdates_) kill(e.get());
    compact();
}

void Scheduler::pauseTarget(Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // The flag lives in the record, so it also covers entries added later, but it disappears when
    // the target's last entry is killed.
    it->second.paused = true;
    for (Entry* e : it->second.entries) e->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    it->second.paused = false;
    for (Entry* e : it->second.entries) e->paused = false;
}

bool Scheduler::isTargetPaused(Ref* target) const {
    auto it = targets_.find(target);
    // An entry scheduled with paused set does not make its target count as paused; only
    // pauseTarget does.
    return it != targets_.end() && it->second.paused;
}

void Scheduler::compact() {
    // During a walk, update and runTimer hold raw Entry pointers, so freeing must wait. The dead
    // flag stays set for the compact call that ends the walk.
    if (walking_ || !hasDead_) return;
    auto dead = [](const std::unique_ptr<Entry>& e) { return e->dead; };
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), dead), updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), dead), timers_.end());
    pendingUpdates_.erase(std::remove_if(pendingUpdates_.begin(), pendingUpdates_.end(), dead), pendingUpdates_.end());
    hasDead_ = false;
}

// Catches up on missed periods. With delay 30, interval 100 and dt 250, calls fall due at 30, 130
// and 230, and 20 ticks carry over to the next frame.
void Scheduler::runTimer(Entry* e, Ticks dt, float dtSeconds) {
    e->elapsed += dt;
    while (!e->dead && !e->paused) {
        Ticks due = e->firstDone ? e->interval : (e->delay > 0 ? e->delay : e->interval);
        if (e->elapsed < due) return;
        e->firstDone = true;
        e->elapsed -= due;
        // The callback receives the nominal period, not the frame time, unless nothing had to be
        // waited for.
        float arg = due > 0 ? static_cast<float>(ticksToSeconds(due)) : dtSeconds;
        // Killed before its last call, so the callback already sees the key as free and can
        // schedule it again.
        if (e->callsLeft != kRepeatForever && --e->callsLeft == 0) kill(e);
        if (due == 0) e->elapsed = 0;
        // Keeps the target alive through the call, even if the callback drops the last other
        // reference.
        RefPtr<Ref> keep(e->target);
        e->fn(arg);
        // An interval of 0 runs once per frame.
        if (due == 0 && e->interval == 0) return;
    }
}

void Scheduler::update(Ticks dt, std::uint64_t frame) {
    currentFrame_ = frame;
    const float dtSeconds = static_cast<float>(ticksToSeconds(dt));
    ++walking_;
    const std::size_t nu = updates_.size();
    for (std::size_t i = 0; i < nu; ++i) {
        Entry* e = updates_[i].get();
        if (e->dead || e->paused || e->startFrame >= frame) continue;
        RefPtr<Ref> keep(e->target);
        e->fn(dtSeconds);
    }
    // Timers added by callbacks are appended past nt and are not visited. The append may
    // reallocate the vector, but the Entry objects stay where they are. Paused timers are skipped
    // without gaining elapsed time.
    const std::size_t nt = timers_.size();
    for (std::size_t i = 0; i < nt; ++i) {
        Entry* e = timers_[i].get();
        if (e->dead || e->paused || e->startFrame >= frame) continue;
        runTimer(e, dt, dtSeconds);
    }
    --walking_;
    if (walking_ == 0) {
        // Dead entries go before the waiting updates are sorted in. This needs walking_ at 0, or
        // insertUpdate would push them back onto the list being looped over.
        compact();
        for (auto& p : pendingUpdates_) {
            if (!p->dead) insertUpdate(std::move(p));
        }
        pendingUpdates_.clear();
    }
}

// Counts waiting updates too, so one scheduled inside a callback shows up at once, while killed
// ones not yet freed are left out.
std::size_t Scheduler::updateCount() const {
    std::size_t n = 0;
    for (auto& e : updates_) n += !e->dead;
    for (auto& e : pendingUpdates_) n += !e->dead;
    return n;
}

std::size_t Scheduler::timerCount() const {
    std::size_t n = 0;
    for (auto& e : timers_) n += !e->dead;
    return n;
}

}  // namespace engine
