#pragma once
// Delivers touch and key events to listeners in scene-graph priority: the reverse of the drawing order
// of their nodes in the running scene (topmost first; a parent after its children of z >= 0 and before
// those of z < 0). One-by-one touch listeners are served before all-at-once ones.
//
// Changes during a dispatch take effect after it: listeners removed or disabled get no further calls;
// listeners added do not see the event being dispatched.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

class Event;
class EventKeyboard;
class EventListener;
class EventTouch;
class Node;
class Scene;
class Touch;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    /// Registers `listener` (held) tied to `node`. A listener can be registered once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Unregisters `listener`; unknown listeners are ignored.
    void removeEventListener(EventListener* listener);
    /// Unregisters the listeners of `node` (not of its children).
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    /// Switches all dispatching on or off.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    std::size_t getListenerCount() const { return listeners_.size(); }

    /// Dispatches a touch event among the listeners of nodes in `root` (the running scene when null).
    void dispatchTouchEvent(EventTouch& event, Node* root = nullptr);
    /// Forgets every claim on `touch` (a touch that ended or was cancelled while no input was delivered).
    void forgetTouch(const Touch* touch);
    /// Dispatches a key event among the listeners of nodes in `root` (the running scene when null).
    void dispatchKeyboardEvent(EventKeyboard& event, Node* root = nullptr);

private:
    std::vector<EventListener*> collect(int type, Node* root);
    void number(Node* node, int& order);

    std::vector<EventListener*> listeners_;
    unsigned stamp_ = 0;
    bool enabled_ = true;
};

}  // namespace eng
