#pragma once
// Easing wrappers: they run an interval action with its progress remapped. The remapped progress may
// leave [0, 1]; the inner action extrapolates.
#include "engine/action/ActionInterval.h"
#include "engine/action/Easing.h"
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

/// An ease with a rate whose remapping is `Curve(t, rate)`; `Self` is the ease made by create.
template <class Self, float (*Curve)(float, float)>
class RateCurveEase : public EaseRateAction {
public:
    /// Wraps `action` (null when it is null).
    static Self* create(ActionInterval* action, float rate) { return createAutoreleased<Self>(action, rate); }
    bool init(ActionInterval* action, float rate) { return initWithRate(action, rate); }

protected:
    float ease(float t) const override { return Curve(t, rate_); }
};

/// t^rate.
class EaseIn : public RateCurveEase<EaseIn, easing::rateIn> {};

/// t^(1/rate).
class EaseOut : public RateCurveEase<EaseOut, easing::rateOut> {};

/// u = 2t; u < 1: 0.5 u^rate, else 1 - 0.5 (2 - u)^rate.
class EaseInOut : public RateCurveEase<EaseInOut, easing::rateInOut> {};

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

/// An ease whose remapping is the curve `Curve`; `Self` is the ease made by create.
template <class Self, float (*Curve)(float)>
class CurveEase : public ActionEase {
public:
    /// Wraps `action` (null when it is null).
    static Self* create(ActionInterval* action) { return createAutoreleased<Self>(action); }
    bool init(ActionInterval* action) { return initWithAction(action); }

protected:
    float ease(float t) const override { return Curve(t); }
};

/// Back in (overshoot 1.70158).
class EaseBackIn : public CurveEase<EaseBackIn, easing::backIn> {};

/// Back out (overshoot 1.70158).
class EaseBackOut : public CurveEase<EaseBackOut, easing::backOut> {};

class EaseSineOut : public CurveEase<EaseSineOut, easing::sineOut> {};

class EaseSineInOut : public CurveEase<EaseSineInOut, easing::sineInOut> {};

}  // namespace eng
