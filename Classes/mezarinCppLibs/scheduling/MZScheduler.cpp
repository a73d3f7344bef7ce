/*
 * Keeps one record per live schedule in targetMap, under a string built from the target's address
 * and the key, and leaves the waiting to the engine: timers for ticks, durations, tweens and
 * counts, an action for a one-shot on a node. Tweens are built on durations, and one-shots without
 * a node on a count of 1. A schedule that finishes or is cancelled loses its record before the
 * engine lets go of its function, so the drop notice that follows finds nothing to do. When the
 * engine drops the work by itself, that notice removes the record. Serial numbers stop a late
 * notice from removing a newer schedule of the same key.
 */
#include "mezarinCppLibs/scheduling/MZScheduler.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionSequence.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"
#include "mezarinCppLibs/scheduling/MZTweenUtils.h"
#include "mezarinCppLibs/utils/MZStringUtils.h"

namespace {

// The "|" is reserved because it separates address and key in a full key, and collectAndCancel
// splits there to get the key back.
bool isValidKey(const std::string& key) {
    return !key.empty() && key.find('|') == std::string::npos;
}

// The frame function of a tween: the eased value between `from` and `to` by `tween`, exactly `to` at the end.
template <class Value, class Callback, class Tween>
MZScheduler::FloatCallback tweenFrames(Callback callback, float duration, Value from, Value to, int ease,
                                       float parameter, Tween tween) {
    // The exact comparison works because scheduleDuration clamps the elapsed time to this same
    // duration value. It also keeps a duration of 0 away from the division: the first frame is
    // clamped to 0, equals the duration and delivers `to`. With a duration of 2, an elapsed time
    // of 0.5 asks the tween for the fraction 0.25.
    return [callback = std::move(callback), duration, from, to, ease, parameter, tween](float elapsed) {
        if (elapsed == duration) {
            callback(to);
        } else {
            callback(tween(elapsed / duration, from, to, ease, parameter));
        }
    };
}

// Runs its function when the last copy of the timer function that holds it goes: the engine drops a
// timer's function when the timer ends, is cancelled or its node is cleaned up.
class DropNotice {
public:
    explicit DropNotice(std::function<void()> onDrop) : onDrop(std::move(onDrop)) {}
    ~DropNotice() { onDrop(); }
    // A copy would run onDrop a second time, so the timer functions share one notice through a
    // shared_ptr.
    DropNotice(const DropNotice&) = delete;
    DropNotice& operator=(const DropNotice&) = delete;

private:
    std::function<void()> onDrop;
};

// The delay-and-call sequence of a one-shot on a node. The action manager stops it when it has run and when
// it is removed (the node's actions stopped, the node cleaned up); either way the schedule is over.
class OnceSequence : public eng::Sequence {
public:
    using eng::Sequence::init;
    // onStop can erase this sequence from delayActionMap, so the local reference keeps the object,
    // and the function being run inside it, alive until the call returns.
    void stop() override {
        eng::RefPtr<OnceSequence> keep(this);
        eng::Sequence::stop();
        if (onStop) onStop();
    }
    std::function<void()> onStop;
};

}  // namespace

MZScheduler* MZScheduler::getInstance() {
    // Made on first use and kept for the whole process.
    static MZScheduler* instance = [] {
        auto* scheduler = new MZScheduler();
        scheduler->init();
        return scheduler;
    }();
    // The target is reset on each access, so a node set by an earlier caller is not inherited. A
    // kept pointer therefore has whatever target the latest access set.
    instance->setTarget(instance);
    return instance;
}

MZScheduler* MZScheduler::getInstance(eng::Node* node) {
    MZScheduler* instance = getInstance();
    ENG_ASSERT(node != nullptr, "MZScheduler::getInstance: null node, the global target is used");
    instance->setTarget(node);
    return instance;
}

MZScheduler* MZScheduler::create() {
    return eng::createAutoreleased<MZScheduler>();
}

bool MZScheduler::init() {
    engineScheduler = eng::Director::getInstance()->getScheduler();
    // Retained because the destructor still needs the scheduler to cancel timers; released there,
    // after the last cancellation.
    if (engineScheduler) engineScheduler->retain();
    target = this;
    return true;
}

MZScheduler::~MZScheduler() {
    // Runs while lifeToken is still valid. The token expires after this body, and from then on a
    // forgetter the engine still holds does nothing.
    unscheduleAll();
    if (engineScheduler) engineScheduler->release();
}

void MZScheduler::setTarget(eng::Ref* object) {
    target = object ? object : this;
}

std::string MZScheduler::getNewKey() {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "__key_%u__", keyCounter);
    ++keyCounter;
    return buffer;
}

// The same key on two targets gives two different full keys, so schedules of different nodes do
// not replace each other.
std::string MZScheduler::getFullKey(eng::Ref* object, const std::string& key) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p|", static_cast<void*>(object));
    return buffer + key;
}

std::string MZScheduler::beginSchedule(const std::string& key, uint64_t& serial) {
    ENG_ASSERT(isValidKey(key), "MZScheduler: a key must be non-empty and free of \"|\"");
    // The old schedule is cancelled before the new record is entered; the other way round, this
    // call would cancel the new one.
    unschedule(key);
    std::string fullKey = getFullKey(target, key);
    serial = holdTarget(fullKey, target);
    return fullKey;
}

void MZScheduler::addTimer(eng::Ref* object, const std::string& key, FloatCallback callback, float interval,
                           unsigned repeat, const std::string& fullKey, uint64_t serial) {
    // The notice is captured by the timer function, so it lives exactly as long as the engine
    // keeps a copy of that function. If there is neither a node nor an engine scheduler, the
    // function dies on return and the notice removes the record just made.
    auto notice = std::make_shared<DropNotice>(forgetter(fullKey, serial));
    FloatCallback timer = [notice, callback = std::move(callback)](float dt) { callback(dt); };
    if (auto* node = dynamic_cast<eng::Node*>(object)) {
        node->schedule(std::move(timer), key, interval, repeat, 0);
    } else if (engineScheduler) {
        // Global timers are registered under this instance and the plain key, the same pair
        // unschedule uses to find them.
        engineScheduler->schedule(std::move(timer), this, interval, repeat, 0, false, key);
    }
}

std::function<void()> MZScheduler::forgetter(const std::string& fullKey, uint64_t serial) {
    std::weak_ptr<bool> alive = lifeToken;
    return [this, alive, fullKey, serial]() {
        if (!alive.expired()) forgetDropped(fullKey, serial);
    };
}

uint64_t MZScheduler::holdTarget(const std::string& fullKey, eng::Ref* object) {
    // The new target is retained before an old one is released, so an object that is both never
    // drops to zero references in between.
    if (object != this) object->retain();
    // Incremented first, so serials start at 1 and 0 is never given to a schedule.
    const uint64_t serial = ++serialCounter;
    auto [it, added] = targetMap.emplace(fullKey, LiveSchedule{object, serial});
    if (!added) {
        eng::Ref* old = it->second.target;
        it->second = LiveSchedule{object, serial};
        if (old != this) old->release();
    }
    return serial;
}

void MZScheduler::dropTarget(const std::string& fullKey) {
    auto it = targetMap.find(fullKey);
    if (it == targetMap.end()) return;
    eng::Ref* object = it->second.target;
    targetMap.erase(it);
    if (object != this) object->autorelease();
}

void MZScheduler::forgetDropped(const std::string& fullKey, uint64_t serial) {
    auto it = targetMap.find(fullKey);
    // A schedule that ended or was cancelled is gone already; a newer one under the key is not this one.
    if (it == targetMap.end() || it->second.serial != serial) return;
    // The bookkeeping of all schedule kinds is cleared, as the notice does not know which kind it
    // belonged to; erasing an absent entry does nothing.
    countMap.erase(fullKey);
    elapsedMap.erase(fullKey);
    delayActionMap.erase(fullKey);
    dropTarget(fullKey);
}

std::string MZScheduler::schedule(FloatCallback callback) {
    return schedule(std::move(callback), getNewKey());
}

std::string MZScheduler::schedule(FloatCallback callback, const std::string& key) {
    uint64_t serial = 0;
    const std::string fullKey = beginSchedule(key, serial);
    addTimer(target, key, std::move(callback), 0, eng::REPEAT_FOREVER, fullKey, serial);
    return key;
}

std::string MZScheduler::scheduleInterval(FloatCallback callback, float interval) {
    return scheduleInterval(std::move(callback), interval, getNewKey());
}

std::string MZScheduler::scheduleInterval(FloatCallback callback, float interval, const std::string& key) {
    uint64_t serial = 0;
    const std::string fullKey = beginSchedule(key, serial);
    addTimer(target, key, std::move(callback), interval, eng::REPEAT_FOREVER, fullKey, serial);
    return key;
}

std::string MZScheduler::scheduleDuration(FloatCallback callback, float duration) {
    return scheduleDuration(std::move(callback), duration, getNewKey());
}

std::string MZScheduler::scheduleDuration(FloatCallback callback, float duration, const std::string& key) {
    uint64_t serial = 0;
    const std::string fullKey = beginSchedule(key, serial);
    // Entered before the timer is added, so that a timer dropped at once also takes this entry
    // with it.
    elapsedMap[fullKey] = 0;
    // The target is captured now, because the current target may belong to another caller by the
    // time the last frame cancels the schedule.
    eng::Ref* object = target;
    addTimer(
        object, key,
        [this, fullKey, key, object, duration, callback = std::move(callback)](float dt) {
            auto it = elapsedMap.find(fullKey);
            if (it == elapsedMap.end()) return;
            // With a duration of 1 and frames of 0.4, the callback gets 0.4, 0.8 and then 1, since
            // 1.2 is clamped; the third frame ends the schedule.
            float elapsed = it->second + dt;
            if (elapsed > duration) elapsed = duration;
            it->second = elapsed;
            // Copied out first: ending the schedule drops the timer that holds this function.
            FloatCallback call = callback;
            if (elapsed == duration) {
                // unschedule can destroy this lambda and its captures while it runs, so the values
                // it needs are moved to locals first. After it, only locals are used.
                MZScheduler* self = this;
                std::string ownKey = key;
                eng::Ref* ownTarget = object;
                self->unschedule(ownKey, ownTarget);
            }
            call(elapsed);
        },
        0, eng::REPEAT_FOREVER, fullKey, serial);
    return key;
}

std::string MZScheduler::scheduleTween(FloatCallback callback, float duration, float from, float to, int ease,
                                       float parameter) {
    return scheduleTween(std::move(callback), duration, from, to, ease, parameter, getNewKey());
}

std::string MZScheduler::scheduleTween(FloatCallback callback, float duration, float from, float to, int ease,
                                       float parameter, const std::string& key) {
    return scheduleDuration(
        tweenFrames(std::move(callback), duration, from, to, ease, parameter, MZTweenUtils::tween), duration,
        key);
}

std::string MZScheduler::scheduleTween(PointCallback callback, float duration, eng::Vec2 from, eng::Vec2 to,
                                       int ease, float parameter) {
    return scheduleTween(std::move(callback), duration, from, to, ease, parameter, getNewKey());
}

std::string MZScheduler::scheduleTween(PointCallback callback, float duration, eng::Vec2 from, eng::Vec2 to,
                                       int ease, float parameter, const std::string& key) {
    return scheduleDuration(
        tweenFrames(std::move(callback), duration, from, to, ease, parameter, MZTweenUtils::tweenPoint),
        duration, key);
}

std::string MZScheduler::scheduleCount(CountCallback callback, float interval, unsigned count) {
    return scheduleCount(std::move(callback), interval, count, getNewKey());
}

std::string MZScheduler::scheduleCount(CountCallback callback, float interval, unsigned count,
                                       const std::string& key) {
    // Returns before beginSchedule, and also keeps `count - 1` below from wrapping round to a huge
    // repeat number.
    if (count == 0) return key;
    uint64_t serial = 0;
    const std::string fullKey = beginSchedule(key, serial);
    countMap[fullKey] = 0;
    addTimer(
        target, key,
        [this, fullKey, count, callback = std::move(callback)](float) {
            auto it = countMap.find(fullKey);
            if (it == countMap.end()) return;
            const unsigned number = static_cast<unsigned>(++it->second);
            CountCallback call = callback;
            // The records go before the last call, so the callback may schedule the same key
            // again. The engine timer is not cancelled here, as its repeat number ends it.
            if (number >= count) {
                MZScheduler* self = this;
                std::string ownFullKey = fullKey;
                self->countMap.erase(ownFullKey);
                self->dropTarget(ownFullKey);
            }
            call(number);
        },
        interval, count - 1, fullKey, serial);
    return key;
}

std::string MZScheduler::scheduleOnce(OnceCallback callback, float delay) {
    return scheduleOnce(std::move(callback), delay, getNewKey());
}

std::string MZScheduler::scheduleOnce(OnceCallback callback, float delay, const std::string& key) {
    auto* node = dynamic_cast<eng::Node*>(target);
    if (!node) {
        return scheduleCount([callback = std::move(callback)](unsigned) { callback(); }, delay, 1, key);
    }
    uint64_t serial = 0;
    const std::string fullKey = beginSchedule(key, serial);
    auto* call = eng::CallFunc::create([this, fullKey, callback = std::move(callback)]() {
        OnceCallback once = callback;
        MZScheduler* self = this;
        std::string ownFullKey = fullKey;
        // Both records are removed before the callback runs, so it can schedule the same key
        // afresh. When the sequence stops afterwards, its onStop finds no record, or one with
        // another serial, and leaves it alone.
        self->dropTarget(ownFullKey);
        self->delayActionMap.erase(ownFullKey);
        once();
    });
    auto* sequence = eng::createAutoreleased<OnceSequence>(
        std::vector<eng::FiniteTimeAction*>{eng::DelayTime::create(delay), call});
    // Set before the action runs, so that a stop at any later moment is reported.
    sequence->onStop = forgetter(fullKey, serial);
    delayActionMap.insert(fullKey, sequence);
    node->runAction(sequence);
    return key;
}

void MZScheduler::unschedule(const std::string& key) {
    unschedule(key, target);
}

void MZScheduler::unschedule(const std::string& key, eng::Ref* object) {
    const std::string fullKey = getFullKey(object, key);
    // targetMap decides what is live; a finished or unknown key ends here without touching the
    // engine.
    if (targetMap.find(fullKey) == targetMap.end()) return;
    // Removed first, so the drop notice set off by the cancellation below finds nothing. The
    // target's reference is only autoreleased, which leaves `object` usable for the rest of this
    // method.
    dropTarget(fullKey);

    if (eng::ActionInterval* sequence = delayActionMap.at(fullKey)) {
        // Erasing the map entry may give up a reference to the sequence, so this one keeps it
        // valid until it has been stopped.
        eng::RefPtr<eng::ActionInterval> keep(sequence);
        delayActionMap.erase(fullKey);
        if (eng::Node* owner = sequence->getTarget()) {
            owner->stopAction(sequence);
        } else {
            // Without a target there is no node to stop the action through, so it is stopped
            // directly.
            sequence->stop();
        }
        return;
    }

    countMap.erase(fullKey);
    elapsedMap.erase(fullKey);
    if (auto* node = dynamic_cast<eng::Node*>(object)) {
        node->unschedule(key);
    } else if (engineScheduler) {
        engineScheduler->unschedule(key, this);
    }
}

void MZScheduler::collectAndCancel(eng::Ref* onlyTarget) {
    // Collected first, as cancelling changes the map; each target but this instance is held meanwhile.
    std::vector<std::string> keys;
    std::vector<eng::Ref*> targets;
    for (const auto& [fullKey, live] : targetMap) {
        eng::Ref* object = live.target;
        const std::vector<std::string> pieces = MZStringUtils::getSplitVector(fullKey, "|");
        // A key such as "a|b" makes three pieces and cannot be restored, so its record is passed
        // over here.
        if (pieces.size() != 2) continue;
        if (onlyTarget && object != onlyTarget) continue;
        keys.push_back(pieces[1]);
        targets.push_back(object);
        // Retained once for each collected schedule, and released equally often below.
        if (object != this) object->retain();
    }
    for (size_t i = 0; i < keys.size(); ++i) unschedule(keys[i], targets[i]);
    for (eng::Ref* object : targets) {
        if (object != this) object->release();
    }
}

void MZScheduler::unscheduleTarget(eng::Ref* object) {
    // Null is filtered out because collectAndCancel takes it to mean the schedules of all targets.
    if (object) collectAndCancel(object);
}

void MZScheduler::unscheduleAll() {
    collectAndCancel(nullptr);
    countMap.clear();
    elapsedMap.clear();
    // Records the pass above skipped are still here, and their targets are given back. Autorelease
    // puts off the destruction of a node, whose dropped timers would otherwise erase entries from
    // targetMap during this loop.
    for (auto& [fullKey, live] : targetMap) {
        if (live.target != this) live.target->autorelease();
    }
    targetMap.clear();
    delayActionMap.clear();
}
