/*
 * Keeps the registered listeners and routes each touch or key event to them, topmost node first. A
 * dispatch numbers the nodes under the root in draw order, takes a sorted and retained snapshot of
 * the matching listeners, then calls those still active. Because callbacks may add or remove
 * listeners, the loops walk the snapshot and never listeners_ itself. Claims on touches are kept
 * in the one-by-one listeners and link a began event to the later events of the same finger.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/Event.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace eng {

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Gives back the references taken at registration and brings the nodes' listener counts down
    // again.
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    ENG_ASSERT(listener && node, "addEventListenerWithSceneGraphPriority: null listener or node");
    if (!listener || !node) return;
    ENG_ASSERT(!listener->registered_, "addEventListenerWithSceneGraphPriority: listener already registered");
    if (listener->registered_) return;
    // Paired with the release in removeEventListener.
    listener->retain();
    listener->registered_ = true;
    listener->node_ = node;
    // The count lets number skip stamping nodes without listeners and lets
    // removeEventListenersForTarget return early, so it must change together with node_.
    ++node->listenerCount_;
    listeners_.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    // The fields are reset before the release, which may destroy the listener. If a running
    // dispatch still holds it, the cleared flag makes isActive false and no further call reaches
    // it.
    listener->registered_ = false;
    if (listener->node_) --listener->node_->listenerCount_;
    listener->node_ = nullptr;
    if (listener->getType() == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node || node->listenerCount_ == 0) return;
    // Matches are gathered first because removeEventListener erases from listeners_, which would
    // invalidate the iterators of a loop over it.
    std::vector<EventListener*> mine;
    for (EventListener* listener : listeners_)
        if (listener->node_ == node) mine.push_back(listener);
    for (EventListener* listener : mine) removeEventListener(listener);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all = listeners_;
    for (EventListener* listener : all) removeEventListener(listener);
}

// Walks the tree and gives each node its place in draw order. The split at z 0 relies on the
// children being sorted by z. For a node with children at z -1 and z 2, the orders are 0 for the
// first child, 1 for the node and 2 for the second child; sorted from high to low, the child at z
// 2 is served first.
void EventDispatcher::number(Node* node, int& order) {
    // Draw order: children with z < 0, the node, children with z >= 0.
    const std::vector<Node*>& children = node->getChildrenInDrawOrder();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) number(children[i], order);
    if (node->listenerCount_ > 0) {
        node->eventStamp_ = stamp_;
        node->eventOrder_ = order;
    }
    ++order;
    for (; i < children.size(); ++i) number(children[i], order);
}

// Builds the snapshot for one listener type. Each listener in it is retained, so the caller must
// pass the result to releaseAll.
std::vector<EventListener*> EventDispatcher::collect(int type, Node* root) {
    std::vector<EventListener*> result;
    if (!root) root = Director::getInstance()->getRunningScene();
    if (!root || listeners_.empty()) return result;
    // A fresh stamp outdates the positions of earlier passes without clearing them. Nodes outside
    // this root keep an old stamp, and their listeners are left out below.
    ++stamp_;
    int order = 0;
    number(root, order);
    for (EventListener* listener : listeners_)
        if (static_cast<int>(listener->getType()) == type && listener->node_->eventStamp_ == stamp_)
            result.push_back(listener);
    // Topmost first; listeners of one node in the order they were added.
    std::stable_sort(result.begin(), result.end(), [](const EventListener* a, const EventListener* b) {
        return a->node_->eventOrder_ > b->node_->eventOrder_;
    });
    // Keeps the listeners alive even if a callback unregisters them during the dispatch.
    for (EventListener* listener : result) listener->retain();
    return result;
}

namespace {
void releaseAll(const std::vector<EventListener*>& listeners) {
    for (EventListener* listener : listeners) listener->release();
}
}  // namespace

// Offers each touch to the one-by-one listeners in turn, then hands the touches that were not
// swallowed to the all-at-once listeners as one list.
void EventDispatcher::dispatchTouchEvent(EventTouch& event, Node* root) {
    if (!enabled_) return;
    const EventTouch::EventCode code = event.getEventCode();
    const bool ending = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
    // Both snapshots are taken before any callback runs, so a listener added by a callback is in
    // neither.
    std::vector<EventListener*> single = collect(static_cast<int>(EventListener::Type::TouchOneByOne), root);
    std::vector<EventListener*> multi = collect(static_cast<int>(EventListener::Type::TouchAllAtOnce), root);

    std::vector<Touch*> unswallowed;
    for (Touch* touch : event.getTouches()) {
        bool swallowed = false;
        for (EventListener* base : single) {
            if (event.isStopped()) break;
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
            // Checked again for each touch, since an earlier callback may have disabled or removed
            // the listener or paused its node.
            if (!listener->isActive()) continue;
            event.setCurrentTarget(listener->getAssociatedNode());
            bool claimed = false;
            if (code == EventTouch::EventCode::BEGAN) {
                if (listener->onTouchBegan && listener->onTouchBegan(touch, &event)) {
                    claimed = true;
                    // The callback may have unregistered this listener, which clears its claims.
                    // Adding one now would leave a stale claim behind if it were registered again.
                    if (listener->isRegistered() && !listener->hasClaimed(touch))
                        listener->claimed_.push_back(touch);
                }
            } else if (listener->hasClaimed(touch)) {
                claimed = true;
                if (ending) {
                    auto& list = listener->claimed_;
                    // hasClaimed has just confirmed the entry, so find cannot miss. This must come
                    // before the callback, which could empty the list by removing the listener.
                    list.erase(std::find(list.begin(), list.end(), touch));
                }
                switch (code) {
                    case EventTouch::EventCode::MOVED:
                        if (listener->onTouchMoved) listener->onTouchMoved(touch, &event);
                        break;
                    case EventTouch::EventCode::ENDED:
                        if (listener->onTouchEnded) listener->onTouchEnded(touch, &event);
                        break;
                    case EventTouch::EventCode::CANCELLED:
                        if (listener->onTouchCancelled) listener->onTouchCancelled(touch, &event);
                        break;
                    default:
                        break;
                }
            }
            // Applies to every phase. If the top listener claims and swallows a touch, its moves
            // and end stop there too and never reach the all-at-once listeners.
            if (claimed && listener->isSwallowTouches()) {
                swallowed = true;
                break;
            }
        }
        // The touch object may be freed and its address reused for a new finger: forget every claim on
        // it, also by listeners that were paused or disabled when it ended.
        if (ending) forgetTouch(touch);
        if (!swallowed) unswallowed.push_back(touch);
    }

    // With every touch swallowed, the all-at-once listeners get no call rather than an empty list.
    if (!unswallowed.empty()) {
        for (EventListener* base : multi) {
            if (event.isStopped()) break;
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
            if (!listener->isActive()) continue;
            event.setCurrentTarget(listener->getAssociatedNode());
            switch (code) {
                case EventTouch::EventCode::BEGAN:
                    if (listener->onTouchesBegan) listener->onTouchesBegan(unswallowed, &event);
                    break;
                case EventTouch::EventCode::MOVED:
                    if (listener->onTouchesMoved) listener->onTouchesMoved(unswallowed, &event);
                    break;
                case EventTouch::EventCode::ENDED:
                    if (listener->onTouchesEnded) listener->onTouchesEnded(unswallowed, &event);
                    break;
                case EventTouch::EventCode::CANCELLED:
                    if (listener->onTouchesCancelled) listener->onTouchesCancelled(unswallowed, &event);
                    break;
            }
        }
    }
    event.setCurrentTarget(nullptr);
    releaseAll(single);
    releaseAll(multi);
}

// Scans listeners_ instead of a snapshot, so it also reaches listeners whose nodes lie outside the
// dispatched root.
void EventDispatcher::forgetTouch(const Touch* touch) {
    for (EventListener* base : listeners_) {
        if (base->getType() != EventListener::Type::TouchOneByOne) continue;
        auto& list = static_cast<EventListenerTouchOneByOne*>(base)->claimed_;
        list.erase(std::remove(list.begin(), list.end(), touch), list.end());
    }
}

// Nothing is claimed or swallowed here; only stopPropagation keeps a key from the remaining
// listeners.
void EventDispatcher::dispatchKeyboardEvent(EventKeyboard& event, Node* root) {
    if (!enabled_) return;
    std::vector<EventListener*> keyboard = collect(static_cast<int>(EventListener::Type::Keyboard), root);
    for (EventListener* base : keyboard) {
        if (event.isStopped()) break;
        auto* listener = static_cast<EventListenerKeyboard*>(base);
        if (!listener->isActive()) continue;
        event.setCurrentTarget(listener->getAssociatedNode());
        if (event.isPressed()) {
            if (listener->onKeyPressed) listener->onKeyPressed(event.getKeyCode(), &event);
        } else {
            if (listener->onKeyReleased) listener->onKeyReleased(event.getKeyCode(), &event);
        }
    }
    event.setCurrentTarget(nullptr);
    releaseAll(keyboard);
}

}  // namespace eng
