/*
 * Runs the program one mainLoop call at a time and fixes the order of input, actions, timers,
 * scene changes and drawing. replaceScene, end and transitionFinished only leave a mark in next_,
 * ending_ or finishing_; applySceneChanges and applyEnd act on the marks after the timers have
 * run, so a scene can ask for its own replacement from a callback and still finish that callback.
 * setOverlay is different: it swaps the overlay at once.
 */
#include "engine/app/Director.h"

#include <algorithm>

#include "engine/action/ActionManager.h"
#include "engine/app/TransitionScene.h"
#include "engine/app/View.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {
namespace {

// The caller must hold a reference of its own, since overlay_ no longer points to this node by
// now.
void takeDown(Node* overlay) {
    overlay->onExit();
    overlay->cleanup();
}

}  // namespace

Director* Director::getInstance() {
    // Never destroyed (see the header).
    static Director* director = new Director();
    return director;
}

Director::Director()
    : scheduler_(new Scheduler()), actionManager_(new ActionManager()), dispatcher_(new EventDispatcher()) {}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size();
}

Size Director::getWinSizeInPixels() const {
    return view_ ? view_->getFrameSize() : Size();
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size();
}

Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2();
}

void Director::runWithScene(Scene* scene) {
    ENG_ASSERT(scene != nullptr, "runWithScene: null scene");
    ENG_ASSERT(!running_, "runWithScene: a scene already runs; replacing it");
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    ENG_ASSERT(scene != nullptr, "replaceScene: null scene");
    if (!scene) return;
    // An earlier request that has not been applied yet is dropped (released without entering).
    next_ = scene;
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(running_.get()) != nullptr;
}

void Director::setOverlay(Node* overlay) {
    if (overlay == overlay_.get()) return;
    // The touches down now were offered to the side that takes input until this call.
    if (view_) view_->cancelTouches(*dispatcher_, overlay_ ? overlay_.get() : running_.get());
    // The local reference keeps the old overlay alive through takeDown, which runs after overlay_
    // has changed, so the exit hooks already see the new state.
    RefPtr<Node> old = overlay_;
    overlay_ = overlay;
    if (old) takeDown(old.get());
    if (overlay_) overlay_->onEnter();
}

// Climbs to the topmost ancestor and compares it with the overlay; a node without a parent is its
// own top, so a detached one is held too.
bool Director::isHeld(const Node* node) const {
    if (!overlay_) return false;
    while (node->getParent()) node = node->getParent();
    return node != overlay_.get();
}

void Director::startAnimation() {
    // A call while frames already run changes nothing, so it does not force a frame of dt 0.
    if (animating_) return;
    animating_ = true;
    zeroNextDelta_ = true;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::end() {
    if (!ended_) ending_ = true;
}

void Director::setOpenGLView(View* view) {
    view_ = view;
}

void Director::transitionFinished(TransitionScene* transition) {
    finishing_ = transition;
}

void Director::exitScene(Scene* scene) {
    RefPtr<Scene> hold(scene);
    scene->onExitTransitionDidStart();
    scene->onExit();
    scene->cleanup();
}

void Director::applySceneChanges() {
    if (finishing_) {
        TransitionScene* transition = finishing_;
        finishing_ = nullptr;
        // finishing_ does not own the transition, so it is used only when it is still the running
        // scene, which running_ keeps alive.
        if (transition == running_.get()) {
            // Assigning running_ drops the director's reference to the transition; this one lets
            // onExit and cleanup still run on it. finish() has marked it finished by then, so
            // those calls leave the incoming scene alone.
            RefPtr<Scene> hold(transition);
            running_ = transition->finish();
            transition->onExit();
            transition->cleanup();
        }
    }
    if (next_) {
        RefPtr<Scene> next = next_;
        // Cleared before the hooks run, so a replaceScene made in onEnter is kept for the next
        // boundary.
        next_ = nullptr;
        if (auto* transition = dynamic_cast<TransitionScene*>(next.get())) {
            // The outgoing scene goes on running under the transition until it ends.
            transition->setOutScene(running_.get());
            // The transition has taken its reference to the old scene by now, so that scene
            // survives this assignment.
            running_ = next;
            transition->onEnter();
        } else {
            if (running_) exitScene(running_.get());
            running_ = next;
            next->onEnter();
            next->onEnterTransitionDidFinish();
        }
    }
}

void Director::applyEnd() {
    ending_ = false;
    // Set before the exit hooks, so an end() called from them is ignored.
    ended_ = true;
    next_ = nullptr;
    finishing_ = nullptr;
    if (running_) {
        exitScene(running_.get());
        running_ = nullptr;
    }
    if (view_) view_->end();
}

void Director::drawScene() {
    if (!renderer_) return;
    if (view_) renderer_->setViewTransform(view_->getDesignToFrameTransform());
    renderer_->beginFrame(Color4F(0, 0, 0, 1));
    if (running_) running_->visit(*renderer_, AffineTransform::identity());
    if (overlay_) overlay_->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
}

void Director::mainLoop(float dt) {
    if (ended_) {
        AutoreleasePool::current().drain();
        return;
    }
    ++frames_;
    scheduler_->beginFrame();
    // Input first; nothing reaches the scenes while a transition runs, and only the overlay while it is up.
    if (view_) {
        if (overlay_) {
            view_->dispatchPendingEvents(*dispatcher_, true, overlay_.get());
        } else {
            view_->dispatchPendingEvents(*dispatcher_, !isInTransition());
        }
    }
    // While stopped, a requested end is still applied, but a replacement stays in next_ until
    // frames resume.
    if (!animating_) {
        if (ending_) applyEnd();
        AutoreleasePool::current().drain();
        return;
    }
    if (zeroNextDelta_) {
        dt = 0;
        zeroNextDelta_ = false;
    }
    // For example, a frame of 0.25 s is passed on as 0.1 s.
    dt = std::min(dt, MAX_DELTA_TIME);
    dt_ = dt;
    // Tested after input, so an overlay opened by a handler holds the scenes in this same frame.
    if (overlay_) {
        actionManager_->update(dt, [this](Node* target) { return isHeld(target); });
        scheduler_->update(dt, [this](Ref* target) {
            const auto* node = dynamic_cast<const Node*>(target);
            return node && isHeld(node);
        });
    } else {
        actionManager_->update(dt);
        scheduler_->update(dt);
    }
    applySceneChanges();
    if (ending_) applyEnd();
    if (!ended_ && renderer_ && drawEachFrame_) drawScene();
    AutoreleasePool::current().drain();
}

// The view, frame interval, content scale and stats flag are kept. Overlay and scene leave before
// the services are emptied, so timers, actions or listeners added by their exit hooks are removed
// as well.
void Director::reset() {
    next_ = nullptr;
    if (RefPtr<Node> old = overlay_) {
        overlay_ = nullptr;
        takeDown(old.get());
    }
    finishing_ = nullptr;
    if (running_) {
        exitScene(running_.get());
        running_ = nullptr;
    }
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    dispatcher_->removeAllEventListeners();
    dispatcher_->setEnabled(true);
    if (view_) view_->clearInput();
    // Releasing objects may autorelease others; a few rounds empty the pool.
    for (int i = 0; i < 8 && AutoreleasePool::current().size() > 0; ++i) AutoreleasePool::current().drain();
    renderer_ = nullptr;
    drawEachFrame_ = true;
    animating_ = true;
    zeroNextDelta_ = true;
    ending_ = false;
    ended_ = false;
    frames_ = 0;
    dt_ = 0;
}

}  // namespace eng
