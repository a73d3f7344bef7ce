#pragma once
// What the actions that animate one property of their target (position, rotation, scale, opacity) have in
// common: the property is read when the action starts and set every frame from that start value, either
// towards an end value, landing exactly on it at t = 1, or on by a delta.
#include "engine/action/ActionInterval.h"

namespace eng {

template <class Value>
class PropertyAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        if (target) start_ = read_(*target);
    }
    void update(float t) override {
        if (target_) write_(*target_, relative_ ? start_ + change_ * t : lerpExact(start_, change_, t));
    }

protected:
    /// Reads the property of a node.
    using Reader = Value (*)(const Node&);
    /// Sets the property of a node.
    using Writer = void (*)(Node&, const Value&);

    PropertyAction() = default;
    /// Runs the property from its value at the start to `end`.
    bool initTo(float duration, const Value& end, Reader read, Writer write) {
        return initProperty(duration, end, false, read, write);
    }
    /// Runs the property from its value at the start on by `delta`.
    bool initBy(float duration, const Value& delta, Reader read, Writer write) {
        return initProperty(duration, delta, true, read, write);
    }

private:
    bool initProperty(float duration, const Value& change, bool relative, Reader read, Writer write) {
        change_ = change;
        relative_ = relative;
        read_ = read;
        write_ = write;
        return initWithDuration(duration);
    }

    Reader read_ = nullptr;
    Writer write_ = nullptr;
    Value start_{};
    Value change_{};  // the end value, or the delta when relative
    bool relative_ = false;
};

}  // namespace eng
