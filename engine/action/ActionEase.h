#pragma once
// Easing wrappers: they run an interval action with its progress remapped. The remapped progress may
// leave [0, 1]; the inner action extrapolates.
#include "engine/action/ActionInterval.h"
#include "engine/core/RefPtr.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action);
    /// The remapping of the progress.
    virtual float ease(float t) const = 0;

    RefPtr<ActionInterval> inner_;
};

/// An ease with a rate.
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return rate_; }

protected:
    bool initWithRate(ActionInterval* action, float rate);
    float rate_ = 1;
};

/// t^rate.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate) { return initWithRate(action, rate); }

protected:
    float ease(float t) const override;
};

/// t^(1/rate).
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate) { return initWithRate(action, rate); }

protected:
    float ease(float t) const override;
};

/// u = 2t; u < 1: 0.5 u^rate, else 1 - 0.5 (2 - u)^rate.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate) { return initWithRate(action, rate); }

protected:
    float ease(float t) const override;
};

/// t = 0 or 1: t; else 2^(-10t) sin((t - p/4) 2 pi / p) + 1.
class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    bool init(ActionInterval* action, float period);
    float getPeriod() const { return period_; }

protected:
    float ease(float t) const override;

private:
    float period_ = 0.3f;
};

/// Back in (overshoot 1.70158).
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

protected:
    float ease(float t) const override;
};

/// Back out (overshoot 1.70158).
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

protected:
    float ease(float t) const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

protected:
    float ease(float t) const override;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

protected:
    float ease(float t) const override;
};

}  // namespace eng
