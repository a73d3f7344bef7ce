#pragma once
// The desktop's view: an SDL window whose size is the frame size, drawn by an SDL renderer it owns.
//
// Input: the mouse is one touch (id 0) from button down, through motion while held, to button up; each
// finger of a touch screen is a touch of its own (ids from 1). Escape and the back key arrive as key 6,
// Backspace as key 7. Minimising or hiding the window sends the application to the background, restoring
// or showing it brings it back (always in pairs); touches that are down when it leaves are cancelled.
// Closing the window ends the program through the director, so the running scene exits and cleans up.
// A key comes up for the game only when the game saw it go down. While a system message box holds the
// loop (it is the window's child), what the player does to the window is dropped, not replayed after it.
#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/app/View.h"
#include "engine/render/SdlRenderer.h"
#include "platform/desktop/services/SystemBoxHost.h"

namespace desktop {

class WindowView : public eng::View, public SystemBoxHost {
public:
    /// Opens a window of `frameSize` pixels titled `title`, with its renderer. Null (logged) when SDL
    /// gives no window or no renderer.
    static WindowView* create(const std::string& title, eng::Size frameSize);
    bool init(const std::string& title, eng::Size frameSize);
    ~WindowView() override;

    /// Handles every queued window-system event. Always true: a quit request ends the program through the
    /// director, so the next frame still runs the scene's exit.
    bool pollEvents() override;
    /// Nothing to do: the renderer presents the frame when it ends it.
    void swapBuffers() override {}
    bool isOpen() const override;
    /// Closes the window (the director's end).
    void end() override;

    /// Handles one window-system event (pollEvents feeds each queued event through here).
    void handleEvent(const SDL_Event& event);

    /// Ends the program after `frames` frames (0: no limit); a frame is one pollEvents.
    void setFrameLimit(int frames) { frameLimit_ = frames; }
    int getFramesPolled() const { return framesPolled_; }

    /// Whether the application is in the background now.
    bool isInBackground() const { return background_; }

    /// The renderer drawing into the window; null once the window is closed.
    eng::SdlRenderer* getRenderer() const { return renderer_.get(); }
    SDL_Window* getWindow() const { return window_; }

    SDL_Window* getBoxParent() const override { return window_; }
    void systemBoxOpens() override;
    void systemBoxClosed() override;

private:
    void requestEnd();
    void enterBackground();
    void enterForeground();
    void cancelTouches();
    using TouchHandler = void (eng::View::*)(int, const intptr_t[], const float[], const float[]);
    void touch(TouchHandler handler, intptr_t id, eng::Vec2 pixel);
    eng::Vec2 fingerPixel(const SDL_Event& event) const;

    struct Finger {
        intptr_t id = 0;
        eng::Vec2 pixel;  // where it was last seen
    };

    SDL_Window* window_ = nullptr;
    uint32_t windowId_ = 0;
    std::unique_ptr<eng::SdlRenderer> renderer_;
    bool videoInit_ = false;
    bool endRequested_ = false;
    bool background_ = false;
    bool mouseDown_ = false;
    uint8_t mouseButton_ = 0;
    eng::Vec2 mousePixel_;
    std::map<SDL_FingerID, Finger> fingers_;
    std::set<SDL_Keycode> keysDown_;  // the keys the game saw go down and not yet come up
    int frameLimit_ = 0;
    int framesPolled_ = 0;
};

/// The engine's key code for an SDL key; KEY_NONE for the keys the engine does not know.
eng::KeyCode keyCodeFor(SDL_Keycode key);

}  // namespace desktop
