#pragma once
// The keyed scheduler: every delayed call, repeating tick, per-frame callback and tween of the game goes
// through it. Each schedule has a string key (given, or generated as "__key_%d__") and a target: a node, so
// that the work runs on the node's own timers and actions and pauses with the node, or the scheduler itself,
// so that it runs on the engine's global scheduler whatever scene is shown. Scheduling a key again on the
// same target replaces the earlier schedule of any kind.
//
// The operations work on the current target, set by the access right before them:
//     MZScheduler::getInstance(layer)->scheduleOnce(callback, 0.5f, "MapLayer::startAutoMovingBlock");
//     MZScheduler::getInstance()->scheduleOnce(callback, 0.3f);
//
// Keys given by callers must be non-empty and must not contain "|": the bulk cancellations skip such keys.
//
// A schedule on a node also ends when the engine drops its work: the node's clean-up (leaving the stage
// with clean-up) drops its timers and actions, stopping its actions drops a pending one-shot. The
// scheduler then lets go of the node, so that nothing is held for work that can never run again.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RefMap.h"
#include "engine/core/Types.h"

namespace eng {
class ActionInterval;
class Node;
class Scheduler;
}  // namespace eng

class MZScheduler : public eng::Ref {
public:
    using FloatCallback = std::function<void(float)>;
    using PointCallback = std::function<void(eng::Vec2)>;
    using CountCallback = std::function<void(unsigned)>;
    using OnceCallback = std::function<void()>;

    /// The global instance with the current target set to itself (global work).
    static MZScheduler* getInstance();
    /// The global instance with the current target set to `node` (work that pauses and ends with the node).
    static MZScheduler* getInstance(eng::Node* node);
    /// A private instance of its own (autoreleased); its current target is itself.
    static MZScheduler* create();

    MZScheduler() = default;
    /// Cancels every live schedule of this instance.
    ~MZScheduler() override;
    /// Takes the engine's global scheduler and makes the instance its own target; always succeeds.
    virtual bool init();

    /// The current target: this instance or a node.
    eng::Ref* getTarget() const { return target; }
    /// Sets the current target; null means this instance.
    void setTarget(eng::Ref* object);
    /// The next generated key of this instance: "__key_0__", "__key_1__", ...
    std::string getNewKey();

    /// Every frame, with the frame's delta time.
    std::string schedule(FloatCallback callback);
    std::string schedule(FloatCallback callback, const std::string& key);
    /// Every `interval` seconds, with the time the engine's timer reports.
    std::string scheduleInterval(FloatCallback callback, float interval);
    std::string scheduleInterval(FloatCallback callback, float interval, const std::string& key);
    /// Every frame for `duration` seconds, with the elapsed time clamped to the duration; the last call gets
    /// exactly the duration, after the schedule has ended (so it may schedule the same key again).
    std::string scheduleDuration(FloatCallback callback, float duration);
    std::string scheduleDuration(FloatCallback callback, float duration, const std::string& key);
    /// Every frame for `duration` seconds, with the eased value from `from` to `to`. The start value itself
    /// is never delivered; the last call gets exactly `to`. A duration of 0 gives one call with `to`.
    std::string scheduleTween(FloatCallback callback, float duration, float from, float to, int ease = 0,
                              float parameter = 0);
    std::string scheduleTween(FloatCallback callback, float duration, float from, float to, int ease,
                              float parameter, const std::string& key);
    /// The same tween for points.
    std::string scheduleTween(PointCallback callback, float duration, eng::Vec2 from, eng::Vec2 to,
                              int ease = 0, float parameter = 0);
    std::string scheduleTween(PointCallback callback, float duration, eng::Vec2 from, eng::Vec2 to, int ease,
                              float parameter, const std::string& key);
    /// `count` calls, one every `interval` seconds (the first one interval after now), with the call number 1
    /// to count. A count of 0 schedules nothing and leaves a live schedule under the key untouched.
    std::string scheduleCount(CountCallback callback, float interval, unsigned count);
    std::string scheduleCount(CountCallback callback, float interval, unsigned count, const std::string& key);
    /// One call after `delay` seconds. On a node the delay is a node action, so it counts only while the node
    /// runs and is not paused, and stopping the node's actions drops it.
    std::string scheduleOnce(OnceCallback callback, float delay);
    std::string scheduleOnce(OnceCallback callback, float delay, const std::string& key);

    /// Cancels `key` on the current target.
    void unschedule(const std::string& key);
    /// Cancels `key` on `object`; a key that is not live there is ignored.
    void unschedule(const std::string& key, eng::Ref* object);
    /// Cancels every live schedule of `object`.
    void unscheduleTarget(eng::Ref* object);
    /// Cancels every live schedule of this instance.
    void unscheduleAll();
    /// Kept for completeness; they do nothing.
    void pauseAll() {}
    void resumeAll() {}

private:
    /// "%p|%s" of the target and the key.
    static std::string getFullKey(eng::Ref* object, const std::string& key);
    /// A live schedule: its target and the number that tells it from earlier schedules of the same key.
    struct LiveSchedule {
        eng::Ref* target = nullptr;
        uint64_t serial = 0;
    };

    /// Steps shared by every registration: replace a live schedule of the key, hold the target. Returns the
    /// full key; `serial` receives the new schedule's number.
    std::string beginSchedule(const std::string& key, uint64_t& serial);
    /// Hands a timer to the node's timers or to the engine's global scheduler. When the engine drops the
    /// timer (it ended, was cancelled, or its node was cleaned up) the schedule `serial` is forgotten.
    void addTimer(eng::Ref* object, const std::string& key, FloatCallback callback, float interval,
                  unsigned repeat, const std::string& fullKey, uint64_t serial);
    /// A function that forgets the schedule `serial` under `fullKey` when that schedule is still the live
    /// one; it does nothing once this instance is gone.
    std::function<void()> forgetter(const std::string& fullKey, uint64_t serial);
    /// Enters a live schedule's target; returns its serial number.
    uint64_t holdTarget(const std::string& fullKey, eng::Ref* object);
    /// Forgets a schedule's target; the target stays alive until the end of the frame, so a callback that
    /// ends its own schedule never frees the object it runs on.
    void dropTarget(const std::string& fullKey);
    /// Forgets the schedule whose work the engine dropped, when it is still the live one under its key.
    void forgetDropped(const std::string& fullKey, uint64_t serial);
    void collectAndCancel(eng::Ref* onlyTarget);

    uint32_t keyCounter = 0;
    uint64_t serialCounter = 0;
    std::map<std::string, int> countMap;
    std::map<std::string, float> elapsedMap;
    /// The target of every live schedule by full key; each target but this instance itself is held (holding
    /// itself would keep a private instance with live schedules alive for ever).
    std::map<std::string, LiveSchedule> targetMap;
    eng::RefMap<eng::ActionInterval> delayActionMap;
    eng::Ref* target = nullptr;
    eng::Scheduler* engineScheduler = nullptr;
    /// Expires with the instance: the engine may drop a timer or an action after the instance is gone.
    std::shared_ptr<bool> lifeToken = std::make_shared<bool>(true);
};
