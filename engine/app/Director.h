#pragma once
// The director: runs the frame loop and the scenes.
//
// Frame order of mainLoop(dt), fixed:
//   (1) dt (0 for the first frame after startAnimation, at most MAX_DELTA_TIME);
//   (2) dispatch the queued touch and key events (dropped while a scene transition runs), to the overlay
//       alone while one is set;
//   (3) step actions, then fire timers (node timers and global timers), each in registration order;
//       while an overlay is set, the scenes' nodes stand still (their actions and timers wait, as if
//       paused) and only the overlay's own and the timers of other targets (the global ones) run on;
//   (4) apply a pending scene change (a finished transition, then a replacement; then a requested end);
//   (5) draw the running scene, then the overlay, when a renderer is set and drawing each frame is on;
//   (6) drain the autorelease pool.
// While the animation loop is stopped only (2) and (6) run: input is still dispatched; actions, timers
// and drawing wait.
//
// Scene changes take effect at step (4). When several are asked before it, the last wins and the
// earlier new scenes are released without entering. Without a transition the old scene gets
// onExitTransitionDidStart, onExit and cleanup, then the new one onEnter and onEnterTransitionDidFinish.
// With a transition see TransitionScene.h.
//
// The director and its services are created on first use and never destroyed, so they stay valid while
// other singletons run their destructors at process exit.
#include <cstdint>

#include "engine/core/RefPtr.h"
#include "engine/core/Types.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TransitionScene;
class View;

class Director {
public:
    /// The longest frame the loop passes on, in seconds. A frame that took longer (a stall: a modal
    /// system dialog, a suspend, a debugger) counts as this long, so the world layers' physics, which
    /// step each frame in 1/60 s sub-steps plus once more by the whole frame, never take one step of the
    /// stalled time: frames up to this long keep a stepping larva whole.
    static constexpr float MAX_DELTA_TIME = 0.1f;

    static Director* getInstance();

    /// The design size in points (W and H of every layout).
    Size getWinSize() const;
    /// The frame size in pixels.
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    /// Shows the first scene (at the next frame boundary).
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the next frame boundary; the last request before it wins.
    void replaceScene(Scene* scene);
    /// The scene shown (a transition while one runs); null before the first scene.
    Scene* getRunningScene() const { return running_.get(); }
    /// Whether a scene transition is running.
    bool isInTransition() const;

    /// Sets a node drawn over every scene that takes all the input while it is set: a modal dialog of
    /// the platform's own, which stays up whatever scene runs (null takes it down), and holds the game
    /// under it until it goes (see the frame order). It enters at once and
    /// exits and is cleaned up when it is taken down. The touches that are down when it goes up or down
    /// are cancelled where they began, so a touch never ends on a side that did not see it begin.
    void setOverlay(Node* overlay);
    Node* getOverlay() const { return overlay_.get(); }

    /// Resumes frames; the next frame has dt 0.
    void startAnimation();
    /// Stops frames: actions, timers and drawing freeze, input is still dispatched.
    void stopAnimation();
    bool isAnimating() const { return animating_; }
    /// Seconds between frames of the main loop.
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }

    /// Ends the program at the next frame boundary: the running scene exits and is cleaned up, the view
    /// is closed and the main loop returns.
    void end();
    bool isEnded() const { return ended_; }

    /// Accepted; no statistics are drawn.
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }

    /// Image pixels per point (1, 2 or 4), set once at start.
    void setContentScaleFactor(float scale) { contentScale_ = scale; }
    float getContentScaleFactor() const { return contentScale_; }

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return dispatcher_; }

    /// The view (held).
    void setOpenGLView(View* view);
    View* getOpenGLView() const { return view_.get(); }

    /// The renderer the frames are drawn with (not owned); null draws nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    /// Whether mainLoop draws each frame (default on; the headless harness draws only when asked).
    void setDrawEachFrame(bool draw) { drawEachFrame_ = draw; }
    bool isDrawEachFrame() const { return drawEachFrame_; }
    /// Draws the running scene now with the renderer (no-op without one).
    void drawScene();

    /// Runs one frame of `dt` seconds, bounded to MAX_DELTA_TIME (see the order above).
    void mainLoop(float dt);
    /// Frames run so far.
    uint64_t getTotalFrames() const { return frames_; }
    /// dt of the current (or last) frame.
    float getDeltaTime() const { return dt_; }

    /// Back to the state before the first scene (tests): the running scene exits and is cleaned up,
    /// pending scenes are dropped, every timer, action and listener is removed, queued input is dropped,
    /// the pool is drained and the loop runs again (not ended, animating).
    void reset();

    /// Called by a transition when its time is up; the change happens at the frame boundary.
    void transitionFinished(TransitionScene* transition);

private:
    Director();
    ~Director() = delete;

    void applySceneChanges();
    void exitScene(Scene* scene);
    void applyEnd();
    // Whether `node` stands still this frame: it lies outside the overlay while one is set.
    bool isHeld(const Node* node) const;

    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* dispatcher_ = nullptr;
    RefPtr<View> view_;
    Renderer* renderer_ = nullptr;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    RefPtr<Node> overlay_;
    TransitionScene* finishing_ = nullptr;
    double interval_ = 1.0 / 60;
    float contentScale_ = 1;
    float dt_ = 0;
    uint64_t frames_ = 0;
    bool animating_ = true;
    bool zeroNextDelta_ = true;
    bool ending_ = false;
    bool ended_ = false;
    bool displayStats_ = false;
    bool drawEachFrame_ = true;
};

}  // namespace eng
