#pragma once
// The headless test harness: the real director with a headless view, stepped frame by frame.
//
//   eng::Harness h;                       // frame 1136 x 640 px, design 568 x 320 pt, content scale 2
//   auto* scene = eng::Scene::create();
//   eng::Director::getInstance()->runWithScene(scene);
//   h.step();                             // the scene enters at the end of this frame
//   h.touchBegan(1, {100, 100});          // queued; dispatched at the start of the next step
//   h.step();
//
// The first frame after the harness starts has dt 0, as after every start of the loop; the frames after
// it have the dt given to step(), bounded as every frame is (Director::MAX_DELTA_TIME).
//
// Touches and keys go through the view (design points are converted to frame pixels and back), so the
// coordinate mapping is exercised. Constructing a harness resets the director first and destroying it
// resets it again, so test cases are independent.
#include <cstdint>

#include "engine/core/Types.h"
#include "engine/event/KeyCode.h"

namespace eng {

class Director;
class Renderer;
class View;

class Harness {
public:
    explicit Harness(Size frame = {1136, 640}, Size design = {568, 320}, float contentScale = 2);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    /// Runs `frames` frames of `dt` seconds each.
    void step(int frames = 1, float dt = 1 / 60.f);

    void touchBegan(intptr_t id, Vec2 designPoint);
    void touchMoved(intptr_t id, Vec2 designPoint);
    void touchEnded(intptr_t id, Vec2 designPoint);
    void touchCancelled(intptr_t id, Vec2 designPoint);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

    /// The renderer drawFrame draws with (not owned).
    void setRenderer(Renderer* renderer);
    /// Draws the running scene now.
    void drawFrame();

    Director* director() const;
    View* view() const;

private:
    View* view_ = nullptr;
};

}  // namespace eng
