#pragma once
// Steps the running actions once per frame, in the order they were run. Targets are not retained (a
// node removes its actions when it dies); actions are held while they run. Changes made while the
// manager steps (running, stopping, even the action being stepped) are safe.
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    /// Runs `action` on `target` (restarting it when it already runs). `paused` is the target's pause
    /// state when it has no actions yet; otherwise the target keeps its state.
    void addAction(Action* action, Node* target, bool paused);
    /// Stops `action` wherever it runs; harmless when it does not run.
    void removeAction(Action* action);
    /// Stops the first action of `target` with `tag`.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    /// Number of running actions of all targets.
    std::size_t getNumberOfRunningActions() const { return live_; }

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Steps every action of an unpaused target by `dt`; finished actions are removed.
    void update(float dt);
    /// The same, leaving the actions of the targets `held` says yes to where they are, as if paused.
    void update(float dt, const std::function<bool(Node*)>& held);

private:
    struct Entry;
    struct TargetEntry {
        bool paused = false;
        std::vector<Entry*> entries;
    };
    struct Entry {
        Action* action = nullptr;
        Node* target = nullptr;
        TargetEntry* owner = nullptr;
        bool dead = false;
    };

    struct Batch;
    void kill(Entry* entry);
    void compact();

    std::vector<Entry*> entries_;
    std::unordered_map<const Node*, TargetEntry> targets_;
    std::vector<Action*> releaseLater_;
    std::size_t live_ = 0;
    std::size_t dead_ = 0;
    int updating_ = 0;
};

}  // namespace eng
