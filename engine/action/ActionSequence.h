#pragma once
// Sequences and spawns of finite actions.
#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/core/RefVector.h"

namespace eng {

/// Runs its parts one after the other; each gets its share of the time. When one frame spans several
/// parts, every part is finished in order (instant parts are never skipped).
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Sequence* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefVector<FiniteTimeAction> parts_;
    std::vector<float> starts_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
    unsigned runs_ = 0;
};

/// Runs its parts together; the duration is the longest part's.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Spawn* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefVector<FiniteTimeAction> parts_;
    std::vector<bool> finished_;
    unsigned runs_ = 0;
};

}  // namespace eng
