/*
 * Turns raw input into events, with touches converted from frame pixels to design points. The
 * handle methods only queue; dispatchPendingEvents, called from mainLoop, sends the queue out, so
 * handlers run at a fixed place in the frame. touches_ maps the ids that are down to their Touch
 * objects and is updated when input is queued, not when it is dispatched. keysDown_ remembers
 * which root saw a key go down. Both coordinate conversions rest on scale_ and offset_, which
 * updateScale must refresh after a size change.
 */
#include "engine/app/View.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
ContextAttrs contextAttrs;
}  // namespace

View* View::create(const std::string& name, Size frameSize) {
    return createAutoreleased<View>(name, frameSize);
}

bool View::init(const std::string& name, Size frameSize) {
    name_ = name;
    frameSize_ = frameSize;
    designSize_ = frameSize;
    updateScale();
    return true;
}

View::~View() = default;

void View::setContextAttrs(const ContextAttrs& attrs) {
    contextAttrs = attrs;
}

ContextAttrs View::getContextAttrs() {
    return contextAttrs;
}

void View::setFrameSize(Size size) {
    frameSize_ = size;
    updateScale();
}

// The policy argument is ignored; the result is the no-border fit of updateScale.
void View::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    ENG_ASSERT(width > 0 && height > 0, "setDesignResolutionSize: the design size must be positive");
    if (width <= 0 || height <= 0) return;
    designSize_ = Size(width, height);
    updateScale();
}

void View::updateScale() {
    // An empty size gives scale 1, so the conversions do not divide by zero.
    if (designSize_.width <= 0 || designSize_.height <= 0 || frameSize_.width <= 0 ||
        frameSize_.height <= 0) {
        scale_ = 1;
        offset_ = Vec2();
        return;
    }
    // No border: fill the frame, crop what overflows, keep the design area centred.
    scale_ = std::max(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
    // A frame of 1024 x 768 with a design of 568 x 320 gives max(1.80, 2.4) = 2.4. The design is
    // then 1363.2 pixels wide and offset_.x is (1024 - 1363.2) / 2 = -169.6, so both sides are
    // cropped.
    offset_ = Vec2((frameSize_.width - designSize_.width * scale_) / 2,
                   (frameSize_.height - designSize_.height * scale_) / 2);
}

// With a 1024 x 768 frame and a 568 x 320 design, 1024 / 2.4 = 426.7 points of the width are
// visible, starting at x = 70.7.
Rect View::getVisibleRect() const {
    Size size(std::min(designSize_.width, frameSize_.width / scale_),
              std::min(designSize_.height, frameSize_.height / scale_));
    return Rect(Vec2((designSize_.width - size.width) / 2, (designSize_.height - size.height) / 2), size);
}

AffineTransform View::getDesignToFrameTransform() const {
    AffineTransform t;
    t.a = scale_;
    // Design y grows upwards and frame y downwards, hence the negative scale and the shift by the
    // frame height.
    t.d = -scale_;
    t.tx = offset_.x;
    t.ty = frameSize_.height - offset_.y;
    return t;
}

Vec2 View::convertToFrame(Vec2 designPoint) const {
    return getDesignToFrameTransform().apply(designPoint);
}

Vec2 View::convertToDesign(Vec2 framePixel) const {
    return Vec2((framePixel.x - offset_.x) / scale_, (frameSize_.height - offset_.y - framePixel.y) / scale_);
}

// Builds one queue entry from one report, leaving out ids that do not fit the state in touches_; a
// report with none left is not queued.
void View::queueTouches(InputKind kind, int count, const intptr_t ids[], const float xs[], const float ys[]) {
    Input input{kind, {}, KeyCode::KEY_NONE};
    for (int i = 0; i < count; ++i) {
        const Vec2 pixel(xs[i], ys[i]);
        RefPtr<Touch> touch;
        auto it = touches_.find(ids[i]);
        if (kind == InputKind::TouchBegan) {
            if (it != touches_.end()) continue;  // already down: a repeated report
            touch = Touch::create(ids[i]);
            touches_.emplace(ids[i], touch);
        } else {
            if (it == touches_.end()) continue;  // never began (or began before a reset)
            touch = it->second;
            // The id is free at once, so a new touch may begin with it before this one is
            // dispatched; the queued point still holds the old object.
            if (kind == InputKind::TouchEnded || kind == InputKind::TouchCancelled) touches_.erase(it);
        }
        input.points.push_back(TouchPoint{touch, convertToDesign(pixel), pixel});
    }
    if (!input.points.empty()) queue_.push_back(std::move(input));
}

void View::handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    queueTouches(InputKind::TouchBegan, count, ids, xs, ys);
}

void View::handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    queueTouches(InputKind::TouchMoved, count, ids, xs, ys);
}

void View::handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    queueTouches(InputKind::TouchEnded, count, ids, xs, ys);
}

void View::handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    queueTouches(InputKind::TouchCancelled, count, ids, xs, ys);
}

void View::handleKeyPressed(KeyCode key) {
    queue_.push_back(Input{InputKind::KeyPressed, {}, key});
}

void View::handleKeyReleased(KeyCode key) {
    queue_.push_back(Input{InputKind::KeyReleased, {}, key});
}

void View::dispatchPendingEvents(EventDispatcher& dispatcher, bool deliver, Node* root) {
    if (queue_.empty()) return;
    // Handlers may queue more input (or clear it); that waits for the next frame.
    std::vector<Input> batch;
    batch.swap(queue_);
    for (Input& input : batch) {
        if (input.kind == InputKind::KeyPressed || input.kind == InputKind::KeyReleased) {
            dispatchKey(dispatcher, input, deliver, root);
            continue;
        }
        std::vector<Touch*> touches;
        touches.reserve(input.points.size());
        for (TouchPoint& point : input.points) {
            // Set here rather than when queued, because the entries of one touch share a Touch
            // object and each must show its own position.
            point.touch->setTouchInfo(point.location, point.pixel);
            touches.push_back(point.touch.get());
        }
        if (!deliver) {
            // An undelivered end still has to reach the dispatcher, as no ended event will come
            // for this touch.
            if (input.kind == InputKind::TouchEnded || input.kind == InputKind::TouchCancelled)
                for (Touch* touch : touches) dispatcher.forgetTouch(touch);
            continue;
        }
        EventTouch::EventCode code = EventTouch::EventCode::BEGAN;
        if (input.kind == InputKind::TouchMoved) code = EventTouch::EventCode::MOVED;
        if (input.kind == InputKind::TouchEnded) code = EventTouch::EventCode::ENDED;
        if (input.kind == InputKind::TouchCancelled) code = EventTouch::EventCode::CANCELLED;
        EventTouch event(code, std::move(touches));
        dispatcher.dispatchTouchEvent(event, root);
    }
}

// A release follows its press. Pressed in the game (null root) and released under an overlay, it
// goes to the game; pressed on an overlay that has since been taken down, it is dropped. A release
// without a recorded press, such as a key pressed during a transition, goes to the current root.
void View::dispatchKey(EventDispatcher& dispatcher, const Input& input, bool deliver, Node* root) {
    const bool pressed = input.kind == InputKind::KeyPressed;
    Node* target = root;
    if (pressed) {
        if (deliver) keysDown_[input.key] = root;
    } else if (auto it = keysDown_.find(input.key); it != keysDown_.end()) {
        const RefPtr<Ref> pressedOn = it->second;
        keysDown_.erase(it);
        if (pressedOn.get() != static_cast<Ref*>(root)) {
            if (pressedOn) return;  // the root that saw it go down is gone: nobody waits for it
            target = nullptr;       // down in the game: it ends there
        }
    }
    if (!deliver) return;
    EventKeyboard event(input.key, pressed);
    dispatcher.dispatchKeyboardEvent(event, target);
}

// The root must be the side that has had the input so far; setOverlay therefore calls this before
// it swaps the overlay.
void View::cancelTouches(EventDispatcher& dispatcher, Node* root) {
    if (touches_.empty()) return;
    std::vector<RefPtr<Touch>> held;  // the map lets go of them below; the event still uses them
    std::vector<Touch*> touches;
    for (auto& entry : touches_) {
        held.push_back(entry.second);
        touches.push_back(entry.second.get());
    }
    // From here on, moves and ends of these ids find no entry and are ignored until a new begin.
    touches_.clear();
    // Queued input of these touches would otherwise reach the side that takes over.
    const auto cancelled = [&touches](const TouchPoint& point) {
        return std::find(touches.begin(), touches.end(), point.touch.get()) != touches.end();
    };
    for (Input& input : queue_)
        input.points.erase(std::remove_if(input.points.begin(), input.points.end(), cancelled),
                           input.points.end());
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [](const Input& input) {
                                    const bool key = input.kind == InputKind::KeyPressed ||
                                                     input.kind == InputKind::KeyReleased;
                                    return !key && input.points.empty();
                                }),
                 queue_.end());
    // The vector is moved away here, so this must come after the queue has been cleaned, which
    // reads it by reference.
    EventTouch event(EventTouch::EventCode::CANCELLED, std::move(touches));
    dispatcher.dispatchTouchEvent(event, root);
}

void View::clearInput() {
    queue_.clear();
    touches_.clear();
    keysDown_.clear();
}

}  // namespace eng
