#pragma once
// Timers: callbacks run once per frame, every frame or at an interval, for a target object.
//
// Semantics the game relies on:
// - interval 0 calls every frame with the frame's dt; an interval I > 0 calls when the time accumulated
//   since registration (plus the delay, when one is given) first reaches I, then every I, with the
//   accumulated time as argument. Overshoot is dropped (the count restarts at 0 after each call) and a
//   timer is called at most once per frame.
// - repeat R gives R + 1 calls in all, then the timer removes itself; REPEAT_FOREVER never ends.
// - a timer registered during a frame first runs in the next frame.
// - (key, target) identifies a timer. Scheduling an existing pair replaces it with a fresh timer.
//   Unscheduling inside the timer's own callback is allowed, and so is scheduling the same pair again
//   there: the new timer survives.
// - timers run in registration order; a paused target's timers do not advance.
// - targets are not retained: whoever owns a target removes its timers before the target dies (nodes do
//   this themselves).
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

/// Repeat count of a timer that never ends.
inline constexpr unsigned REPEAT_FOREVER = std::numeric_limits<unsigned>::max();

using SchedulerFunc = std::function<void(float)>;

class Scheduler : public Ref {
public:
    Scheduler();
    ~Scheduler() override;

    /// Registers `callback` as the timer (`key`, `target`). `paused` is the target's pause state when the
    /// target has no timers yet; otherwise the target keeps its state.
    void schedule(SchedulerFunc callback, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    /// A timer that repeats forever without delay.
    void schedule(SchedulerFunc callback, Ref* target, float interval, bool paused, const std::string& key);

    /// Removes the timer (`key`, `target`); unknown pairs are ignored.
    void unschedule(const std::string& key, Ref* target);
    /// Removes every timer of `target`.
    void unscheduleAllForTarget(Ref* target);
    /// Removes every timer of every target.
    void unscheduleAll();
    bool isScheduled(const std::string& key, Ref* target) const;

    /// Stops the timers of `target` from advancing (they keep their accumulated time).
    void pauseTarget(Ref* target);
    /// Lets the timers of `target` advance again.
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    /// Number of live timers (all targets).
    std::size_t getTimerCount() const { return live_; }

    /// Starts a new frame: timers registered from now on wait for the next frame. Called by the director
    /// at the start of every frame.
    void beginFrame() { ++frame_; }
    /// Advances every unpaused timer by `dt` seconds, calling those that are due.
    void update(float dt);
    /// The same, leaving the timers of the targets `held` says yes to where they are, as if paused.
    void update(float dt, const std::function<bool(Ref*)>& held);

private:
    struct Timer;
    struct TargetEntry {
        bool paused = false;
        std::vector<Timer*> timers;
    };
    struct Timer {
        SchedulerFunc callback;
        Ref* target = nullptr;
        std::string key;
        TargetEntry* entry = nullptr;
        double elapsed = 0;
        float interval = 0;
        float delay = 0;
        unsigned repeat = 0;
        unsigned calls = 0;
        uint64_t frame = 0;
        bool dead = false;
    };

    struct Batch;
    Timer* find(const std::string& key, Ref* target) const;
    void kill(Timer* timer);
    void detach(Timer* timer);
    void compact();

    std::vector<Timer*> timers_;
    std::unordered_map<Ref*, TargetEntry> targets_;
    std::size_t live_ = 0;
    std::size_t dead_ = 0;
    uint64_t frame_ = 0;
    int updating_ = 0;
};

}  // namespace eng
