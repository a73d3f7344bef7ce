/*
 * Sets the shared director up with a headless view and turns test calls into view input and
 * mainLoop calls. Touches and keys are only queued by the view, so they take effect in the next
 * step. A step draws nothing by itself, since drawing each frame is switched off; drawFrame does
 * it on request.
 */
#include "engine/app/Harness.h"

#include "engine/app/Director.h"
#include "engine/app/View.h"

namespace eng {

Harness::Harness(Size frame, Size design, float contentScale) {
    Director* d = Director::getInstance();
    d->reset();
    View* view = View::create("headless", frame);
    view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::NO_BORDER);
    d->setOpenGLView(view);
    d->setContentScaleFactor(contentScale);
    // Must follow reset(), which switches drawing each frame back on.
    d->setDrawEachFrame(false);
    view_ = view;
}

Harness::~Harness() {
    Director::getInstance()->reset();
}

void Harness::step(int frames, float dt) {
    Director* d = Director::getInstance();
    for (int i = 0; i < frames; ++i) d->mainLoop(dt);
}

namespace {
// Passes one touch as arrays of length one. With the default sizes the point (100, 100) becomes
// pixel (200, 440): the scale is 2 and y is flipped, 640 - 200.
void inject(View* view, void (View::*entry)(int, const intptr_t[], const float[], const float[]), intptr_t id,
            Vec2 designPoint) {
    const Vec2 pixel = view->convertToFrame(designPoint);
    const float x = pixel.x, y = pixel.y;
    (view->*entry)(1, &id, &x, &y);
}
}  // namespace

void Harness::touchBegan(intptr_t id, Vec2 p) {
    inject(view_, &View::handleTouchesBegin, id, p);
}
void Harness::touchMoved(intptr_t id, Vec2 p) {
    inject(view_, &View::handleTouchesMove, id, p);
}
void Harness::touchEnded(intptr_t id, Vec2 p) {
    inject(view_, &View::handleTouchesEnd, id, p);
}
void Harness::touchCancelled(intptr_t id, Vec2 p) {
    inject(view_, &View::handleTouchesCancel, id, p);
}
void Harness::keyPressed(KeyCode key) {
    view_->handleKeyPressed(key);
}
void Harness::keyReleased(KeyCode key) {
    view_->handleKeyReleased(key);
}

void Harness::setRenderer(Renderer* renderer) {
    Director::getInstance()->setRenderer(renderer);
}

void Harness::drawFrame() {
    Director::getInstance()->drawScene();
}

Director* Harness::director() const {
    return Director::getInstance();
}

View* Harness::view() const {
    return view_;
}

}  // namespace eng
