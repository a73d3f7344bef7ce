#include "platform/desktop/services/MainLoopQueue.h"

#include <utility>

#include "engine/app/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace desktop {

MainLoopQueue::~MainLoopQueue() {
    cancelAll();
}

std::string MainLoopQueue::later(float delay, std::function<void()> work) {
    const std::string key = "desktop::later_" + std::to_string(counter_++);
    waiting_.insert(key);
    // An interval of `delay` with no repeat calls once when the delay has passed; 0 calls in the next frame.
    eng::Director::getInstance()->getScheduler()->schedule(
        [this, key, work = std::move(work)](float) {
            waiting_.erase(key);
            work();
        },
        this, delay > 0 ? delay : 0, 0, 0, false, key);
    return key;
}

void MainLoopQueue::cancel(const std::string& key) {
    if (!waiting_.erase(key)) return;
    eng::Director::getInstance()->getScheduler()->unschedule(key, this);
}

void MainLoopQueue::cancelAll() {
    waiting_.clear();
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

}  // namespace desktop
