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

bool isValidKey(const std::string& key) {
    return !key.empty() && key.find('|') == std::string::npos;
}

}  // namespace

MZScheduler* MZScheduler::getInstance() {
    // Made on first use and kept for the whole process.
    static MZScheduler* instance = [] {
        auto* scheduler = new MZScheduler();
        scheduler->init();
        return scheduler;
    }();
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
    engineScheduler_ = eng::Director::getInstance()->getScheduler();
    if (engineScheduler_) engineScheduler_->retain();
    target_ = this;
    return true;
}

MZScheduler::~MZScheduler() {
    unscheduleAll();
    if (engineScheduler_) engineScheduler_->release();
}

void MZScheduler::setTarget(eng::Ref* target) {
    target_ = target ? target : this;
}

std::string MZScheduler::getNewKey() {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "__key_%u__", keyCounter_);
    ++keyCounter_;
    return buffer;
}

std::string MZScheduler::getFullKey(eng::Ref* target, const std::string& key) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p|", static_cast<void*>(target));
    return buffer + key;
}

std::string MZScheduler::beginSchedule(const std::string& key) {
    ENG_ASSERT(isValidKey(key), "MZScheduler: a key must be non-empty and free of \"|\"");
    unschedule(key);
    std::string fullKey = getFullKey(target_, key);
    holdTarget(fullKey, target_);
    return fullKey;
}

void MZScheduler::addTimer(eng::Ref* target, const std::string& key, FloatCallback callback, float interval,
                           unsigned repeat) {
    if (auto* node = dynamic_cast<eng::Node*>(target)) {
        node->schedule(std::move(callback), key, interval, repeat, 0);
    } else if (engineScheduler_) {
        engineScheduler_->schedule(std::move(callback), this, interval, repeat, 0, false, key);
    }
}

void MZScheduler::holdTarget(const std::string& fullKey, eng::Ref* target) {
    if (target != this) target->retain();
    auto [it, added] = targetMap_.emplace(fullKey, target);
    if (!added) {
        eng::Ref* old = it->second;
        it->second = target;
        if (old != this) old->release();
    }
}

void MZScheduler::dropTarget(const std::string& fullKey) {
    auto it = targetMap_.find(fullKey);
    if (it == targetMap_.end()) return;
    eng::Ref* target = it->second;
    targetMap_.erase(it);
    if (target != this) target->autorelease();
}

std::string MZScheduler::schedule(FloatCallback callback) {
    return schedule(std::move(callback), getNewKey());
}

std::string MZScheduler::schedule(FloatCallback callback, const std::string& key) {
    beginSchedule(key);
    addTimer(target_, key, std::move(callback), 0, eng::REPEAT_FOREVER);
    return key;
}

std::string MZScheduler::scheduleInterval(FloatCallback callback, float interval) {
    return scheduleInterval(std::move(callback), interval, getNewKey());
}

std::string MZScheduler::scheduleInterval(FloatCallback callback, float interval, const std::string& key) {
    beginSchedule(key);
    addTimer(target_, key, std::move(callback), interval, eng::REPEAT_FOREVER);
    return key;
}

std::string MZScheduler::scheduleDuration(FloatCallback callback, float duration) {
    return scheduleDuration(std::move(callback), duration, getNewKey());
}

std::string MZScheduler::scheduleDuration(FloatCallback callback, float duration, const std::string& key) {
    const std::string fullKey = beginSchedule(key);
    elapsedMap_[fullKey] = 0;
    eng::Ref* target = target_;
    addTimer(
        target, key,
        [this, fullKey, key, target, duration, callback = std::move(callback)](float dt) {
            auto it = elapsedMap_.find(fullKey);
            if (it == elapsedMap_.end()) return;
            float elapsed = it->second + dt;
            if (elapsed > duration) elapsed = duration;
            it->second = elapsed;
            // Copied out first: ending the schedule drops the timer that holds this function.
            FloatCallback call = callback;
            if (elapsed == duration) {
                MZScheduler* self = this;
                std::string ownKey = key;
                eng::Ref* ownTarget = target;
                self->unschedule(ownKey, ownTarget);
            }
            call(elapsed);
        },
        0, eng::REPEAT_FOREVER);
    return key;
}

std::string MZScheduler::scheduleTween(FloatCallback callback, float duration, float from, float to, int ease,
                                       float parameter) {
    return scheduleTween(std::move(callback), duration, from, to, ease, parameter, getNewKey());
}

std::string MZScheduler::scheduleTween(FloatCallback callback, float duration, float from, float to, int ease,
                                       float parameter, const std::string& key) {
    return scheduleDuration(
        [callback = std::move(callback), duration, from, to, ease, parameter](float elapsed) {
            if (elapsed == duration) {
                callback(to);
            } else {
                callback(MZTweenUtils::tween(elapsed / duration, from, to, ease, parameter));
            }
        },
        duration, key);
}

std::string MZScheduler::scheduleTween(PointCallback callback, float duration, eng::Vec2 from, eng::Vec2 to,
                                       int ease, float parameter) {
    return scheduleTween(std::move(callback), duration, from, to, ease, parameter, getNewKey());
}

std::string MZScheduler::scheduleTween(PointCallback callback, float duration, eng::Vec2 from, eng::Vec2 to,
                                       int ease, float parameter, const std::string& key) {
    return scheduleDuration(
        [callback = std::move(callback), duration, from, to, ease, parameter](float elapsed) {
            if (elapsed == duration) {
                callback(to);
            } else {
                callback(MZTweenUtils::tweenPoint(elapsed / duration, from, to, ease, parameter));
            }
        },
        duration, key);
}

std::string MZScheduler::scheduleCount(CountCallback callback, float interval, unsigned count) {
    return scheduleCount(std::move(callback), interval, count, getNewKey());
}

std::string MZScheduler::scheduleCount(CountCallback callback, float interval, unsigned count,
                                       const std::string& key) {
    if (count == 0) return key;
    const std::string fullKey = beginSchedule(key);
    countMap_[fullKey] = 0;
    addTimer(
        target_, key,
        [this, fullKey, count, callback = std::move(callback)](float) {
            auto it = countMap_.find(fullKey);
            if (it == countMap_.end()) return;
            const unsigned number = static_cast<unsigned>(++it->second);
            CountCallback call = callback;
            if (number >= count) {
                MZScheduler* self = this;
                std::string ownFullKey = fullKey;
                self->countMap_.erase(ownFullKey);
                self->dropTarget(ownFullKey);
            }
            call(number);
        },
        interval, count - 1);
    return key;
}

std::string MZScheduler::scheduleOnce(OnceCallback callback, float delay) {
    return scheduleOnce(std::move(callback), delay, getNewKey());
}

std::string MZScheduler::scheduleOnce(OnceCallback callback, float delay, const std::string& key) {
    auto* node = dynamic_cast<eng::Node*>(target_);
    if (!node) {
        return scheduleCount([callback = std::move(callback)](unsigned) { callback(); }, delay, 1, key);
    }
    const std::string fullKey = beginSchedule(key);
    auto* call = eng::CallFunc::create([this, fullKey, callback = std::move(callback)]() {
        OnceCallback once = callback;
        MZScheduler* self = this;
        std::string ownFullKey = fullKey;
        self->dropTarget(ownFullKey);
        self->delayActionMap_.erase(ownFullKey);
        once();
    });
    auto* sequence = eng::Sequence::create(eng::DelayTime::create(delay), call);
    delayActionMap_.insert(fullKey, sequence);
    node->runAction(sequence);
    return key;
}

void MZScheduler::unschedule(const std::string& key) {
    unschedule(key, target_);
}

void MZScheduler::unschedule(const std::string& key, eng::Ref* target) {
    const std::string fullKey = getFullKey(target, key);
    if (targetMap_.find(fullKey) == targetMap_.end()) return;
    dropTarget(fullKey);

    if (eng::ActionInterval* sequence = delayActionMap_.at(fullKey)) {
        eng::RefPtr<eng::ActionInterval> keep(sequence);
        delayActionMap_.erase(fullKey);
        if (eng::Node* owner = sequence->getTarget()) {
            owner->stopAction(sequence);
        } else {
            sequence->stop();
        }
        return;
    }

    countMap_.erase(fullKey);
    elapsedMap_.erase(fullKey);
    if (auto* node = dynamic_cast<eng::Node*>(target)) {
        node->unschedule(key);
    } else if (engineScheduler_) {
        engineScheduler_->unschedule(key, this);
    }
}

void MZScheduler::collectAndCancel(eng::Ref* onlyTarget) {
    // Collected first, as cancelling changes the map; each target but this instance is held meanwhile.
    std::vector<std::string> keys;
    std::vector<eng::Ref*> targets;
    for (const auto& [fullKey, target] : targetMap_) {
        const std::vector<std::string> pieces = MZStringUtils::getSplitVector(fullKey, "|");
        if (pieces.size() != 2) continue;
        if (onlyTarget && target != onlyTarget) continue;
        keys.push_back(pieces[1]);
        targets.push_back(target);
        if (target != this) target->retain();
    }
    for (size_t i = 0; i < keys.size(); ++i) unschedule(keys[i], targets[i]);
    for (eng::Ref* target : targets) {
        if (target != this) target->release();
    }
}

void MZScheduler::unscheduleTarget(eng::Ref* target) {
    if (target) collectAndCancel(target);
}

void MZScheduler::unscheduleAll() {
    collectAndCancel(nullptr);
    countMap_.clear();
    elapsedMap_.clear();
    for (auto& [fullKey, target] : targetMap_) {
        if (target != this) target->autorelease();
    }
    targetMap_.clear();
    delayActionMap_.clear();
}
