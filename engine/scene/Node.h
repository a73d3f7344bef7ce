#pragma once
// The scene graph's node: a transform, children, lifecycle hooks, and the actions, timers and listeners
// that run while it is on stage.
//
// Transform models: by default the anchor point (fractions of the content size, default (0.5, 0.5)) is
// both the point placed at `position` and the pivot of scale and rotation. With
// setIgnoreAnchorPointForPosition(true) (layers, menus, scenes) `position` is the lower-left corner of
// the unscaled content and the anchor is only the pivot. Rotation is in degrees, clockwise.
//
// Children: getChildren() is the insertion order. Drawing and touch priority use a stable z order
// (lower z first; equal z in the order of adding, a reorder counting as a new adding).
//
// Lifecycle: onEnter, onEnterTransitionDidFinish, onExitTransitionDidStart, onExit and cleanup recurse
// into the children through the base implementation, so overrides must call it. A child added to a
// running parent enters at once (and gets onEnterTransitionDidFinish at once when the parent's has
// already come); a child removed from a running parent gets onExitTransitionDidStart then onExit, then
// cleanup when asked. Cleanup stops the actions and timers of the node and all its descendants.
//
// Pausing (pause/resume) is per node, not recursive. Actions, timers and listeners of a node advance
// only while it is running and not paused; work registered before the node enters waits until it does.
// A node destroyed while it has actions, timers or listeners removes them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"
#include "engine/core/Types.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /// An empty node (autoreleased).
    static Node* create();
    /// Initialisation run by the factories; returns false on failure.
    virtual bool init();
    ~Node() override;

    // Properties

    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    /// Anchor in fractions of the content size.
    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    /// Anchor in points (anchor times content size).
    Vec2 getAnchorPointInPoints() const;

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    /// Sets both scale factors.
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    /// The x scale (the uniform scale when both are equal).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    /// Rotation in degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    /// Invisible nodes are not drawn with their subtree; actions and timers go on.
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    /// Sets the z order; inside a parent this reorders the node (after the siblings of equal z).
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    /// Layers, menus and scenes: `position` is the lower-left corner, the anchor only the pivot.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    /// Opacity 0..255 of this node alone.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    /// The opacity drawn: the own opacity multiplied by the opacities of all ancestors that cascade.
    uint8_t getDisplayedOpacity() const;
    /// A cascading node passes its opacity on to all its descendants (menu items do).
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }

    // Children

    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    /// Removes `child` (exit hooks when running, cleanup when asked).
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    /// Removes this node from its parent, with cleanup.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    /// Changes the z order of `child` (it goes after the siblings of equal z).
    void reorderChild(Node* child, int localZOrder);

    /// Children in the order they were added.
    const RefVector<Node>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    /// Children in drawing order (stable z order).
    const std::vector<Node*>& getChildrenInDrawOrder() const;
    /// The first child with `name` / `tag`, or null.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    Node* getParent() const { return parent_; }

    // Transforms and conversions

    /// Maps node-local points into the parent's space.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    /// Maps node-local points into world (design) points through all ancestors.
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// Node space relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The touch's location in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    /// The axis-aligned box around (0, 0, content size) in the parent's space.
    Rect getBoundingBox() const;

    // Lifecycle (overrides call the base)

    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops all actions and timers of this node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    /// Pauses this node's actions, timers and listeners (not its children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // Actions

    /// Runs `action` on this node; running an instance that already runs restarts it. Returns `action`.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    /// The first running action with `tag`, or null.
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Timers (see Scheduler.h for the timing rules)

    /// Registers the timer `key` of this node; an existing one with the same key is replaced.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = REPEAT_FOREVER, float delay = 0);
    /// One call after `delay` seconds.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Services

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // Drawing

    /// Draws this node alone (default: nothing). `toWorld` maps node-local points to design points.
    virtual void draw(Renderer& renderer, const AffineTransform& toWorld);
    /// Draws the subtree: children with z < 0, this node, children with z >= 0. Invisible: nothing.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);

    Node();

private:
    friend class EventDispatcher;

    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);
    void sortChildren() const;
    void updateActivity();
    bool isActive() const { return running_ && !paused_; }

    Vec2 position_;
    Vec2 anchor_{0.5f, 0.5f};
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    int localZOrder_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    Color3B color_;
    uint8_t opacity_ = 255;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool cascadeOpacity_ = false;
    bool running_ = false;
    bool paused_ = false;
    bool transitionFinished_ = false;

    Node* parent_ = nullptr;
    RefVector<Node> children_;
    mutable std::vector<Node*> drawOrder_;
    mutable bool orderDirty_ = false;
    uint64_t arrival_ = 0;

    mutable AffineTransform toParent_;
    mutable bool transformDirty_ = true;

    // Bookkeeping of the event dispatcher.
    unsigned listenerCount_ = 0;
    unsigned eventStamp_ = 0;
    int eventOrder_ = 0;
};

}  // namespace eng
