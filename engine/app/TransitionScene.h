#pragma once
// Scene transitions and the fade through a colour.
//
// A transition is a scene that wraps the incoming scene. When it starts (at a frame boundary) the
// outgoing scene gets onExitTransitionDidStart and the incoming scene onEnter: both keep running
// (their actions and timers advance) while it lasts. When its time is up, at the next frame boundary,
// the outgoing scene gets onExit and cleanup, the incoming scene onEnterTransitionDidFinish, and the
// incoming scene becomes the running scene. No input is dispatched while a transition runs.
#include "engine/core/RefPtr.h"
#include "engine/core/Types.h"
#include "engine/scene/Scene.h"

namespace eng {

class TransitionScene : public Scene {
public:
    using Scene::init;  // the plain init stays reachable beside the transition's own
    bool init(float duration, Scene* inScene);

    float getDuration() const { return duration_; }
    float getElapsed() const { return elapsed_; }
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    /// Progress 0..1.
    float getProgress() const;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

private:
    friend class Director;
    /// The director hands over the scene being replaced before the transition enters.
    void setOutScene(Scene* out) { out_ = out; }
    /// The director's end of the transition: out scene exits, in scene finishes entering.
    Scene* finish();

    float duration_ = 0;
    float elapsed_ = 0;
    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    bool finished_ = false;
    bool reported_ = false;
};

}  // namespace eng
