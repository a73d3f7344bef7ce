#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace eng {

/// Defers deleting entries and releasing removed actions to the end of the outermost operation: releasing
/// an action may destroy a node (held by a call's function), whose destructor removes more actions.
struct ActionManager::Batch {
    explicit Batch(ActionManager& m) : manager(m) { ++manager.updating_; }
    ~Batch() {
        if (--manager.updating_ == 0) manager.compact();
    }
    ActionManager& manager;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Batch batch(*this);
    if (auto* entry = static_cast<Entry*>(action->managerEntry_)) {
        if (entry->target == target && !entry->dead) {
            // Running the same instance again restarts it.
            action->startWithTarget(target);
            return;
        }
        // Moving to another target: the manager may hold the only reference.
        RefPtr<Action> hold(action);
        kill(entry);
        addAction(action, target, paused);
        return;
    }
    auto [it, inserted] = targets_.try_emplace(target);
    TargetEntry& owner = it->second;
    if (inserted) owner.paused = paused;
    auto* entry = new Entry();
    entry->action = action;
    entry->target = target;
    entry->owner = &owner;
    action->retain();
    action->managerEntry_ = entry;
    owner.entries.push_back(entry);
    entries_.push_back(entry);
    ++live_;
    action->startWithTarget(target);
}

void ActionManager::kill(Entry* entry) {
    if (entry->dead) return;
    entry->dead = true;
    --live_;
    ++dead_;
    if (TargetEntry* owner = entry->owner) {
        entry->owner = nullptr;
        auto& list = owner->entries;
        list.erase(std::find(list.begin(), list.end(), entry));
        if (list.empty() && !owner->paused) targets_.erase(entry->target);
    }
    Action* action = entry->action;
    action->managerEntry_ = nullptr;
    if (action->getTarget()) action->stop();
    // The action may be the one being stepped right now: release it when the batch ends.
    releaseLater_.push_back(action);
    entry->action = nullptr;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Batch batch(*this);
    if (auto* entry = static_cast<Entry*>(action->managerEntry_))
        kill(entry);
    else if (action->getTarget())
        action->stop();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    Batch batch(*this);
    for (Entry* entry : it->second.entries) {
        if (entry->action->getTag() == tag) {
            kill(entry);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    Batch batch(*this);
    it->second.paused = false;
    // Stopping an action may run code that touches this target's list; work on a copy.
    std::vector<Entry*> entries = it->second.entries;
    for (Entry* entry : entries) kill(entry);
    targets_.erase(target);
}

void ActionManager::removeAllActions() {
    Batch batch(*this);
    std::vector<Entry*> entries = entries_;
    for (Entry* entry : entries) kill(entry);
    targets_.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Entry* entry : it->second.entries)
        if (entry->action->getTag() == tag) return entry->action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second.entries.size();
}

void ActionManager::pauseTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    Batch batch(*this);
    it->second.paused = false;
    if (it->second.entries.empty()) targets_.erase(it);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

void ActionManager::compact() {
    if (dead_ == 0 && releaseLater_.empty()) return;
    // Releasing an action may remove more actions; keep batching until nothing is left to do.
    ++updating_;
    while (dead_ > 0 || !releaseLater_.empty()) {
        if (dead_ > 0) {
            auto keep = std::remove_if(entries_.begin(), entries_.end(), [](Entry* entry) {
                if (!entry->dead) return false;
                delete entry;
                return true;
            });
            entries_.erase(keep, entries_.end());
            dead_ = 0;
        }
        std::vector<Action*> later;
        later.swap(releaseLater_);
        for (Action* action : later) action->release();
    }
    --updating_;
}

void ActionManager::update(float dt) {
    update(dt, nullptr);
}

void ActionManager::update(float dt, const std::function<bool(Node*)>& held) {
    Batch batch(*this);
    // Actions run during this pass are appended beyond `count` and first step next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* entry = entries_[i];
        if (entry->dead || entry->owner->paused) continue;
        if (held && held(entry->target)) continue;
        Action* action = entry->action;
        if (!action->getTarget()) {
            // Stopped by hand since the last frame.
            kill(entry);
            continue;
        }
        // The step may remove the target from the scene and release it; keep it alive until the step ends.
        Node* target = entry->target;
        target->retain();
        action->step(dt);
        if (!entry->dead && entry->action == action && (action->isDone() || !action->getTarget()))
            kill(entry);
        target->release();
    }
}

}  // namespace eng
