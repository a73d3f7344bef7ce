#pragma once
// Base of the listeners. A listener registered with scene-graph priority is tied to a node: it is
// active only while that node is running and not paused (and while the listener is enabled).
#include "engine/core/Ref.h"

namespace eng {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard };

    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// The node whose scene-graph position gives the priority (null until registered).
    Node* getAssociatedNode() const { return node_; }
    bool isRegistered() const { return registered_; }
    /// Whether the listener would get events now.
    bool isActive() const;

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool registered_ = false;
};

}  // namespace eng
