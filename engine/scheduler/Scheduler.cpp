#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace eng {

namespace {
// Accumulated frame times are compared with this slack so that, say, 30 frames of 1/60 s reach 0.5 s.
constexpr double kEpsilon = 1e-6;
}  // namespace

/// Defers the deletion of removed timers to the end of the outermost operation: callbacks and
/// destructors run from inside an operation may change the timer list again.
struct Scheduler::Batch {
    explicit Batch(Scheduler& s) : scheduler(s) { ++scheduler.updating_; }
    ~Batch() {
        if (--scheduler.updating_ == 0) scheduler.compact();
    }
    Scheduler& scheduler;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (Timer* timer : timers_) delete timer;
}

void Scheduler::schedule(SchedulerFunc callback, Ref* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0, paused, key);
}

void Scheduler::schedule(SchedulerFunc callback, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback || !target) return;
    Batch batch(*this);
    if (Timer* old = find(key, target)) kill(old);
    auto [it, inserted] = targets_.try_emplace(target);
    TargetEntry& entry = it->second;
    if (inserted) entry.paused = paused;
    auto* timer = new Timer();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->entry = &entry;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->frame = frame_;
    entry.timers.push_back(timer);
    timers_.push_back(timer);
    ++live_;
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    Batch batch(*this);
    if (Timer* timer = find(key, target)) kill(timer);
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    Batch batch(*this);
    std::vector<Timer*> timers;
    timers.swap(it->second.timers);
    for (Timer* timer : timers) {
        timer->entry = nullptr;
        kill(timer);
    }
    targets_.erase(target);
}

void Scheduler::unscheduleAll() {
    Batch batch(*this);
    for (Timer* timer : timers_) {
        if (timer->dead) continue;
        timer->entry = nullptr;
        kill(timer);
    }
    targets_.clear();
}

bool Scheduler::isScheduled(const std::string& key, Ref* target) const {
    return find(key, target) != nullptr;
}

void Scheduler::pauseTarget(Ref* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    it->second.paused = false;
    if (it->second.timers.empty()) targets_.erase(it);
}

bool Scheduler::isTargetPaused(Ref* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

Scheduler::Timer* Scheduler::find(const std::string& key, Ref* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Timer* timer : it->second.timers)
        if (timer->key == key) return timer;
    return nullptr;
}

void Scheduler::detach(Timer* timer) {
    TargetEntry* entry = timer->entry;
    if (!entry) return;
    timer->entry = nullptr;
    auto& list = entry->timers;
    list.erase(std::find(list.begin(), list.end(), timer));
    if (list.empty() && !entry->paused) targets_.erase(timer->target);
}

void Scheduler::kill(Timer* timer) {
    if (timer->dead) return;
    detach(timer);
    timer->dead = true;
    --live_;
    ++dead_;
    // The callback may be running right now; it is destroyed with the timer when the batch ends.
}

void Scheduler::compact() {
    // Deleting a timer destroys its callback, whose captures may unschedule more timers.
    ++updating_;
    while (dead_ > 0) {
        std::vector<Timer*> dead;
        auto keep =
            std::stable_partition(timers_.begin(), timers_.end(), [](Timer* timer) { return !timer->dead; });
        dead.assign(keep, timers_.end());
        timers_.erase(keep, timers_.end());
        dead_ = 0;
        for (Timer* timer : dead) delete timer;
    }
    --updating_;
}

void Scheduler::update(float dt) {
    update(dt, nullptr);
}

void Scheduler::update(float dt, const std::function<bool(Ref*)>& held) {
    Batch batch(*this);
    // Timers added while this pass runs are appended beyond `count` and first run next frame.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer* timer = timers_[i];
        if (timer->dead || timer->frame == frame_ || timer->entry->paused) continue;
        if (held && held(timer->target)) continue;
        timer->elapsed += dt;
        float argument = dt;
        if (timer->delay > 0) {
            if (timer->elapsed + kEpsilon < double(timer->delay) + timer->interval) continue;
            argument = static_cast<float>(timer->elapsed);
            timer->delay = 0;
            timer->elapsed = 0;
        } else if (timer->interval > 0) {
            if (timer->elapsed + kEpsilon < timer->interval) continue;
            argument = static_cast<float>(timer->elapsed);
            timer->elapsed = 0;
        } else {
            timer->elapsed = 0;
        }
        ++timer->calls;
        bool last = timer->repeat != REPEAT_FOREVER && timer->calls > timer->repeat;
        timer->callback(argument);
        // The callback may have removed this timer (and maybe scheduled a new one under the same key).
        if (last && !timer->dead) kill(timer);
    }
}

}  // namespace eng
