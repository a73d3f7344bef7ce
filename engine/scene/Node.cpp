/*
 * Implements the scene tree: child lists, cached transforms, lifecycle hooks, and access to the
 * director's scheduler, action manager and event dispatcher. children_ holds the references, while
 * drawOrder_ lists the same nodes as plain pointers and is sorted only when needed, so both must
 * change together. Enter and exit hooks run from parent to children and switch timers and actions
 * through updateActivity. visit walks the tree in draw order, building each node's world transform
 * from its parent's.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"

namespace eng {

namespace {
// Shared by all nodes and raised on every insertion and reorder; it decides the order among
// siblings of equal z.
uint64_t nextArrival = 0;
}  // namespace

Node::Node() = default;

Node* Node::create() {
    return createAutoreleased<Node>();
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // Children are released by children_; they lose their parent link first.
    for (Node* child : children_) child->parent_ = nullptr;
    Director* director = Director::getInstance();
    // Actions, timers and listeners refer to their node by pointer, so none may outlast it.
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    if (listenerCount_ > 0) director->getEventDispatcher()->removeEventListenersForTarget(this);
}

// Properties

void Node::setPosition(const Vec2& position) {
    if (position_ == position) return;
    position_ = position;
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor_ == anchor) return;
    anchor_ = anchor;
    transformDirty_ = true;
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

void Node::setContentSize(const Size& size) {
    if (contentSize_ == size) return;
    contentSize_ = size;
    // The size matters to the transform because the anchor is a fraction of it.
    transformDirty_ = true;
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    transformDirty_ = true;
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    transformDirty_ = true;
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}

// A child goes through its parent, which has to mark its draw order for sorting. Even an unchanged
// z moves the node behind its equals in that order, so it is drawn after them.
void Node::setLocalZOrder(int z) {
    if (parent_)
        parent_->reorderChild(this, z);
    else
        localZOrder_ = z;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignoreAnchor_ == ignore) return;
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
}

// Multiplies in the opacity of each ancestor that cascades; one that does not is skipped but does
// not stop the walk, so a cascading grandparent still counts. Rounding waits for the end: 128
// under a cascading parent of 128 gives 128 * 128 / 255 = 64.25, so 64.
uint8_t Node::getDisplayedOpacity() const {
    float value = opacity_;
    for (const Node* p = parent_; p; p = p->parent_)
        if (p->cascadeOpacity_) value = value * p->opacity_ / 255.0f;
    return static_cast<uint8_t>(std::lround(value));
}

void Node::setColor(const Color3B& color) {
    color_ = color;
}

// Children

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    ENG_ASSERT(child != nullptr, "addChild: null child");
    if (!child) return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    ENG_ASSERT(child != nullptr, "addChild: null child");
    if (!child) return;
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    ENG_ASSERT(child != nullptr, "addChild: null child");
    if (!child) return;
    child->name_ = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    ENG_ASSERT(child->parent_ == nullptr, "addChild: the child already has a parent");
    ENG_ASSERT(child != this, "addChild: a node cannot be its own child");
    // Repeats the asserted conditions so that the tree stays unchanged if execution goes on past a
    // failed assert.
    if (child->parent_ || child == this) return;
    children_.pushBack(child);
    child->parent_ = this;
    child->localZOrder_ = z;
    child->arrival_ = ++nextArrival;
    // Appending keeps a sorted list sorted unless the last z is greater: after 0, 0, 5 another 5
    // needs no sort, while a 3 does. A flag already set stays set, so it does not matter that the
    // last entry of an unsorted list may not be the highest.
    if (!drawOrder_.empty() && drawOrder_.back()->localZOrder_ > z) orderDirty_ = true;
    drawOrder_.push_back(child);
    // A child joining a running node gets the entry hook its siblings have had. If this node's
    // transition is still under way, the second hook reaches the child later, through
    // onEnterTransitionDidFinish.
    if (running_) {
        child->onEnter();
        if (transitionFinished_ && child->parent_ == this && running_) child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Runs the exit hooks and cleanup while the child is still linked, so they can reach the parent,
// and unlinks it afterwards.
void Node::detachChild(Node* child, bool cleanup) {
    // Keep the child alive through its exit hooks, which may do anything (even remove it again).
    RefPtr<Node> hold(child);
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // A hook has already detached the child, so both lists are up to date; going on would hand
    // erase the end iterator.
    if (child->parent_ != this) return;
    child->parent_ = nullptr;
    drawOrder_.erase(std::find(drawOrder_.begin(), drawOrder_.end(), child));
    children_.eraseObject(child);
}

// Works on a copy that holds references, because hooks may change children_ meanwhile. Children
// already detached by a hook are passed over, and ones added by a hook stay.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    RefVector<Node> children(children_);
    for (Node* child : children)
        if (child->parent_ == this) detachChild(child, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A fresh number places the child after siblings of the same z, as if it had just been added.
    child->arrival_ = ++nextArrival;
    orderDirty_ = true;
}

void Node::sortChildren() const {
    if (!orderDirty_) return;
    // Arrival numbers are unique, so no two children tie and the unstable std::sort still gives
    // one fixed order. Pairs of z and arrival (1,4), (0,7), (0,2) become (0,2), (0,7), (1,4).
    std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->arrival_ < b->arrival_;
    });
    orderDirty_ = false;
}

// The result is the live list, not a copy: adding or removing children while looping over it
// invalidates the loop.
const std::vector<Node*>& Node::getChildrenInDrawOrder() const {
    sortChildren();
    return drawOrder_;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    // INVALID_TAG finds nothing, even if a child carries that value.
    if (tag == INVALID_TAG) return nullptr;
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

// Transforms

const AffineTransform& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return toParent_;
    // parent = position (+ anchor when the anchor is ignored for position) + R * S * (local - anchor),
    // with R turning clockwise.
    const float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    AffineTransform t;
    // At 90 degrees and scale 1 this gives about a = 0, b = -1, c = 1, d = 0, so the local point
    // (1, 0) turns to (0, -1): clockwise with y pointing up.
    t.a = scaleX_ * cs;
    t.b = -scaleX_ * sn;
    t.c = scaleY_ * sn;
    t.d = scaleY_ * cs;
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = position_;
    if (ignoreAnchor_) origin += anchor;
    // Chosen so that the anchor lands on origin. For a 100 x 50 node at (200, 100) with anchor
    // (0.5, 0.5) and scale 2, the anchor is (50, 25), so tx = 200 - 100 = 100 and ty = 100 - 50 =
    // 50. With the anchor ignored and scale 1, tx and ty equal the position, which puts the
    // lower-left corner there.
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    toParent_ = t;
    transformDirty_ = false;
    return toParent_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the outside, so a point passes through the nearest parent first and
    // the root last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Measured from the anchor instead of the lower-left corner: in a 100 x 50 node anchored at its
// middle, (60, 30) becomes (10, 5).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

// In the parent's coordinates, and from this node's own content size only; children reaching
// outside it are not counted.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// Lifecycle

namespace {
// Calls `fn` for the children present now that are still children when their turn comes; the hooks
// may add or remove children.
template <class F>
void forChildren(const Node* parent, const RefVector<Node>& children, F fn) {
    if (children.empty()) return;
    // The copy's references keep a child that a hook removes alive until its parent is checked.
    RefVector<Node> copy(children);
    for (Node* child : copy)
        if (child->getParent() == parent) fn(child);
}
}  // namespace

void Node::onEnter() {
    // Set before the children enter: a child added by one of their hooks is then entered by
    // insertChild, and since the loop runs on an earlier copy it is not entered twice.
    running_ = true;
    transitionFinished_ = false;
    updateActivity();
    forChildren(this, children_, [](Node* child) { child->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    forChildren(this, children_, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    transitionFinished_ = false;
    forChildren(this, children_, [](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    // Cleared before the children leave, so a child added by an exit hook is not entered into a
    // node that is on its way out.
    running_ = false;
    updateActivity();
    forChildren(this, children_, [](Node* child) { child->onExit(); });
}

// Discards the actions and timers of the whole subtree, whereas onExit removes none. A node
// detached without cleanup therefore keeps them for its next onEnter.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forChildren(this, children_, [](Node* child) { child->cleanup(); });
}

// Affects this node's own timers and actions; children carry on.
void Node::pause() {
    paused_ = true;
    updateActivity();
}

void Node::resume() {
    paused_ = false;
    updateActivity();
}

// The scheduler and the action manager are told of the state rather than asking for it, so
// whatever changes running_ or paused_ has to call this afterwards.
void Node::updateActivity() {
    Director* director = Director::getInstance();
    if (isActive()) {
        director->getScheduler()->resumeTarget(this);
        director->getActionManager()->resumeTarget(this);
    } else {
        director->getScheduler()->pauseTarget(this);
        director->getActionManager()->pauseTarget(this);
    }
}

// Actions

Action* Node::runAction(Action* action) {
    ENG_ASSERT(action != nullptr, "runAction: null action");
    if (!action) return nullptr;
    // An action given to an inactive node is added paused and waits for updateActivity to resume
    // it; schedule does the same for timers.
    getActionManager()->addAction(action, this, !isActive());
    return action;
}

void Node::stopAction(Action* action) {
    // The target check keeps one node from stopping another's action.
    if (action && action->getTarget() == this) getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// Timers

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, !isActive(), key);
}

// Uses the same keys as schedule, so unschedule with that key cancels a call still waiting.
void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, const_cast<Node*>(this));
}

// Services

Scheduler* Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}

ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}

EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

// Drawing

void Node::draw(Renderer&, const AffineTransform&) {}

// An invisible node hides its whole subtree. Children with negative z are drawn beneath the node
// itself and the rest above it: with z of -1, 0 and 2, the first loop stops at index 1, draw runs,
// and the second loop goes on from there.
void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    sortChildren();
    std::size_t i = 0;
    // Taken once for both loops, so this node's child list must not change while it is being
    // drawn.
    const std::size_t n = drawOrder_.size();
    for (; i < n && drawOrder_[i]->localZOrder_ < 0; ++i) drawOrder_[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < n; ++i) drawOrder_[i]->visit(renderer, toWorld);
}

}  // namespace eng
