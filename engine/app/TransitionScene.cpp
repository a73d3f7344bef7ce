/*
 * Keeps the outgoing and incoming scenes alive side by side, counts time with a timer of its own
 * and tells the director when the duration has passed. The director then calls finish(), followed
 * by onExit and cleanup; finished_ decides whether those two still reach the wrapped scenes.
 */
#include "engine/app/TransitionScene.h"

#include <algorithm>

#include "engine/action/ActionInterval.h"
#include "engine/app/Director.h"

namespace eng {

namespace {
const char* const kTimerKey = "TransitionScene::step";
}  // namespace

bool TransitionScene::init(float duration, Scene* inScene) {
    if (!inScene || !Scene::init()) return false;
    duration_ = std::max(0.0f, duration);
    in_ = inScene;
    return true;
}

float TransitionScene::getProgress() const {
    // With no duration there is nothing to divide by, so progress jumps from 0 to 1 once the end
    // is reported.
    if (duration_ <= 0) return finished_ || reported_ ? 1.0f : 0.0f;
    return std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
    schedule(
        [this](float dt) {
            elapsed_ += dt;
            // The epsilon lets a sum of frame times that falls just short through rounding end on
            // time; reported_ keeps the report to one.
            if (!reported_ && elapsed_ + kTimeEpsilon >= duration_) {
                reported_ = true;
                elapsed_ = duration_;
                Director::getInstance()->transitionFinished(this);
            }
        },
        kTimerKey);
}

void TransitionScene::onEnterTransitionDidFinish() {
    // The incoming scene gets its own call when the transition ends.
    Scene::onEnterTransitionDidFinish();
}

Scene* TransitionScene::finish() {
    finished_ = true;
    unschedule(kTimerKey);
    if (out_) {
        RefPtr<Scene> out = out_;
        out_ = nullptr;
        out->onExit();
        out->cleanup();
    }
    in_->onEnterTransitionDidFinish();
    return in_.get();
}

void TransitionScene::onExitTransitionDidStart() {
    // Replaced before the end: the incoming scene starts leaving (the outgoing one already is).
    Scene::onExitTransitionDidStart();
    if (!finished_) in_->onExitTransitionDidStart();
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (finished_) return;
    if (out_) out_->onExit();
    in_->onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (finished_) return;
    // Set here and not in onExit, so that both calls reach the scenes when the transition is
    // replaced early.
    finished_ = true;
    if (out_) {
        out_->cleanup();
        out_ = nullptr;
    }
    in_->cleanup();
}

}  // namespace eng
