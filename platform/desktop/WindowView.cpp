/*
 * Owns the SDL window and its renderer, and turns SDL's event queue into the touches, keys and
 * background changes that the engine understands. Each pollEvents call drains the queue through
 * handleEvent, which records the held mouse button, fingers and keys, so that a release is passed
 * on only if its press was. Leaving for the background or opening a system box cancels the touches
 * still held. Closing the window or reaching the frame limit only asks the director to end; end()
 * releases the renderer and window later.
 */
#include "platform/desktop/WindowView.h"

#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/Touch.h"

namespace desktop {
namespace {

constexpr const char* kTag = "desktop";
// Fingers are numbered from 1, so the mouse can be held together with them without sharing an id.
constexpr intptr_t kMouseTouchId = 0;

}  // namespace

// Several SDL keys can give one engine key, such as Return and the keypad's Enter. KEY_NONE marks
// a key that handleEvent drops.
eng::KeyCode keyCodeFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return eng::KeyCode::KEY_ESCAPE;
        case SDLK_BACKSPACE:
            return eng::KeyCode::KEY_BACKSPACE;
        case SDLK_TAB:
            return eng::KeyCode::KEY_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return eng::KeyCode::KEY_ENTER;
        case SDLK_SPACE:
            return eng::KeyCode::KEY_SPACE;
        case SDLK_LEFT:
            return eng::KeyCode::KEY_LEFT_ARROW;
        case SDLK_RIGHT:
            return eng::KeyCode::KEY_RIGHT_ARROW;
        case SDLK_UP:
            return eng::KeyCode::KEY_UP_ARROW;
        case SDLK_DOWN:
            return eng::KeyCode::KEY_DOWN_ARROW;
        case SDLK_MENU:
            return eng::KeyCode::KEY_MENU;
        default:
            return eng::KeyCode::KEY_NONE;
    }
}

// The result is autoreleased, so the caller has to keep a reference of its own, as runWindow does
// with a RefPtr.
WindowView* WindowView::create(const std::string& title, eng::Size frameSize) {
    return eng::createAutoreleased<WindowView>(title, frameSize);
}

// A failure part of the way leaves the members as they are, and the destructor releases whatever
// had been made by then.
bool WindowView::init(const std::string& title, eng::Size frameSize) {
    const int width = static_cast<int>(frameSize.width);
    const int height = static_cast<int>(frameSize.height);
    // The size is cut to whole pixels before the check, so a width of 0.9 counts as 0 and is
    // refused.
    if (width < 1 || height < 1 || !View::init(title, frameSize)) return false;
    // A touch screen must not also move the mouse touch, nor the mouse make touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        eng::platformLog(eng::LogLevel::Error, kTag, "no video: %s", SDL_GetError());
        return false;
    }
    // Set only after success, so the destructor gives back only what was started. SDL counts the
    // starts of a subsystem, so this one is separate from the host's own.
    videoInit_ = true;
    // SDL reads these attributes when a window or context is made, so they have to be set before
    // both.
    const eng::ContextAttrs attrs = View::getContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencil);
    // Hidden until the renderer exists: making the renderer may re-create the window, and the hide and
    // show of that must not look like the application leaving and coming back.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_HIDDEN);
    if (!window_) {
        eng::platformLog(eng::LogLevel::Error, kTag, "no window of %dx%d: %s", width, height, SDL_GetError());
        return false;
    }
    windowId_ = SDL_GetWindowID(window_);
    // The main loop keeps the frame interval itself; waiting for the display as well would halve it.
    renderer_ = eng::SdlRenderer::createForWindow(window_, false);
    if (!renderer_) return false;
    // Pumping first brings the window system's pending events into the queue; the flush then drops
    // the window events that making and showing the window caused, before handleEvent could see
    // them.
    SDL_ShowWindow(window_);
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    eng::platformLog(eng::LogLevel::Info, kTag, "window %dx%d on the \"%s\" video driver", width, height,
                     SDL_GetCurrentVideoDriver());
    return true;
}

WindowView::~WindowView() {
    // The renderer and window have to go while SDL's video is still running. When the host has
    // already called end(), those two steps find nothing left to do.
    end();
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowView::isOpen() const {
    return window_ != nullptr && View::isOpen();
}

void WindowView::end() {
    View::end();
    eng::Director* director = eng::Director::getInstance();
    // The director is using this renderer by plain pointer, so it has to let go before the
    // renderer is destroyed. Another renderer set in the meantime is left alone. The window goes
    // last, since the renderer draws into it.
    if (renderer_ && director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

bool WindowView::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    // Counted before the comparison, so a limit of 3, from a count of 0, lets three polls pass and
    // asks for the end on the fourth. A limit of 0 never ends the run.
    ++framesPolled_;
    if (frameLimit_ > 0 && framesPolled_ > frameLimit_) requestEnd();
    return true;
}

void WindowView::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        // Closing the only window brings both a close event and SDL_QUIT; requestEnd acts on the
        // first and ignores the second.
        case SDL_QUIT:
            requestEnd();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != windowId_) break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    requestEnd();
                    break;
                // One change of the window can send several of these events; the background_ flag
                // turns them into a single call to the application.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    enterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    enterForeground();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL marks mouse events that it made from a touch with this id. They are dropped
            // because the finger events already report that touch.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.windowID != windowId_) break;
            // One button owns the touch from press to release. With the left button held, a right
            // press stops here, and its release fails the button comparison below.
            if (mouseDown_ || background_) break;
            mouseDown_ = true;
            mouseButton_ = event.button.button;
            mousePixel_ = eng::Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            touch(&View::handleTouchesBegin, kMouseTouchId, mousePixel_);
            break;
        case SDL_MOUSEMOTION:
            // Movement with no button down has no touch to belong to.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            mousePixel_ = eng::Vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            touch(&View::handleTouchesMove, kMouseTouchId, mousePixel_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || !mouseDown_ ||
                event.button.button != mouseButton_) {
                break;
            }
            mouseDown_ = false;
            mousePixel_ = eng::Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            touch(&View::handleTouchesEnd, kMouseTouchId, mousePixel_);
            break;
        case SDL_FINGERDOWN: {
            if (background_ || fingers_.count(event.tfinger.fingerId)) break;
            // Fingers get the smallest free id from 1 up, kept from down to up.
            intptr_t id = 1;
            // Tries each id against all held fingers until one is free: with 1 and 3 held, 1 is
            // taken and 2 is chosen. The search has to come before the new entry is added, or that
            // entry would be compared too.
            for (bool taken = true; taken;) {
                taken = false;
                for (const auto& entry : fingers_) taken = taken || entry.second.id == id;
                if (taken) ++id;
            }
            Finger& finger = fingers_[event.tfinger.fingerId];
            finger.id = id;
            finger.pixel = fingerPixel(event);
            touch(&View::handleTouchesBegin, id, finger.pixel);
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = fingers_.find(event.tfinger.fingerId);
            if (it == fingers_.end()) break;  // down before we were watching, or cancelled
            it->second.pixel = fingerPixel(event);
            if (event.type == SDL_FINGERMOTION) {
                touch(&View::handleTouchesMove, it->second.id, it->second.pixel);
            } else {
                touch(&View::handleTouchesEnd, it->second.id, it->second.pixel);
                // Erased after the call, whose arguments are read from this entry.
                fingers_.erase(it);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system repeats a held key; the game gets one press until it is released.
            if (event.key.repeat) break;
            const eng::KeyCode key = keyCodeFor(event.key.keysym.sym);
            if (key == eng::KeyCode::KEY_NONE) break;
            if (event.type == SDL_KEYDOWN) {
                // Stores SDL's key and not the engine's, so that Return and the keypad's Enter,
                // which map to the same engine key, are released separately.
                keysDown_.insert(event.key.keysym.sym);
                handleKeyPressed(key);
            } else if (keysDown_.erase(event.key.keysym.sym)) {
                handleKeyReleased(key);  // one that went down elsewhere (in a box, say) is not the game's
            }
            break;
        }
        default:
            break;
    }
}

// A release made while the box is up is discarded by systemBoxClosed, so a touch left open here
// would never end. Held keys stay recorded, because that method still lets their releases through.
void WindowView::systemBoxOpens() {
    cancelTouches();
}

// The window system queued what the player did to the window while the box was up; it was meant for the
// box. Only the releases of the keys held down on the game since before stay, so that they come up there.
void WindowView::systemBoxClosed() {
    SDL_PumpEvents();
    std::vector<SDL_Event> kept;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        // Relies on SDL's numbering, in which keyboard, mouse, controller and finger events lie
        // between these two values. Events outside the range, such as a quit or a window change,
        // are kept.
        const bool input = event.type >= SDL_KEYDOWN && event.type < SDL_CLIPBOARDUPDATE;
        const bool heldKeyUp = event.type == SDL_KEYUP && keysDown_.count(event.key.keysym.sym) != 0;
        if (!input || heldKeyUp) kept.push_back(event);
    }
    // The loop has emptied the queue, so adding the kept events in the order they were taken
    // preserves their sequence.
    if (!kept.empty()) SDL_PeepEvents(kept.data(), static_cast<int>(kept.size()), SDL_ADDEVENT, 0, 0);
}

// The flag lets the director be told once, though pollEvents asks again on each poll past the
// frame limit.
void WindowView::requestEnd() {
    if (endRequested_) return;
    endRequested_ = true;
    eng::Director::getInstance()->end();
}

void WindowView::enterBackground() {
    if (background_) return;
    background_ = true;
    // Touches are cancelled before the application is told, so the game sees them finish before it
    // pauses. While background_ is set, handleEvent starts no new ones.
    cancelTouches();
    if (eng::Application* app = eng::Application::getInstance()) app->applicationDidEnterBackground();
}

// Cancelled touches are not brought back; a finger or button still down has to be pressed again.
void WindowView::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (eng::Application* app = eng::Application::getInstance()) app->applicationWillEnterForeground();
}

void WindowView::cancelTouches() {
    if (mouseDown_) {
        // With the flag cleared, the button's later release is ignored, so the touch does not end
        // twice.
        mouseDown_ = false;
        touch(&View::handleTouchesCancel, kMouseTouchId, mousePixel_);
    }
    for (const auto& entry : fingers_) touch(&View::handleTouchesCancel, entry.second.id, entry.second.pixel);
    // Later movement or lifting of these fingers finds no entry and is dropped.
    fingers_.clear();
}

// The view's handlers take parallel arrays for several touches; this passes one touch as arrays of
// length 1, which live only until the handler returns.
void WindowView::touch(TouchHandler handler, intptr_t id, eng::Vec2 pixel) {
    const intptr_t ids[] = {id};
    const float xs[] = {pixel.x};
    const float ys[] = {pixel.y};
    (this->*handler)(1, ids, xs, ys);
}

// Finger positions come as fractions of the window.
eng::Vec2 WindowView::fingerPixel(const SDL_Event& event) const {
    const eng::Size frame = getFrameSize();
    // A finger at 0.5 across a frame 1136 wide is at pixel 568, the same unit as the mouse
    // positions.
    return eng::Vec2(event.tfinger.x * frame.width, event.tfinger.y * frame.height);
}

}  // namespace desktop
