#pragma once
// A full-window node with touch handlers. Its content size is the window size and its position is its
// lower-left corner. The handlers do nothing by themselves: subclasses bind them to listeners.
#include <vector>

#include "engine/scene/Node.h"

namespace eng {

class Event;
class Touch;

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    /// Single touch: return true to claim the touch (default: false).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    /// Multi touch: the touches of one event.
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);
};

}  // namespace eng
