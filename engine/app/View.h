#pragma once
// The drawing surface and input source: frame size in pixels, design resolution and the mapping between
// frame pixels (origin top left, y down) and design points (origin bottom left, y up).
//
// No-border policy: scale = max(frame w / design w, frame h / design h); the scaled design area is
// centred in the frame and whatever overflows is cropped.
//
// This base class is headless (no window): the platform part (pollEvents, swapBuffers, isOpen) is
// virtual so that a window host can subclass it. Input arrives through the handle* entry points, which
// convert to design points and queue the events; the director dispatches the queue at the start of the
// next frame.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Types.h"
#include "engine/event/KeyCode.h"
#include "engine/event/Touch.h"

namespace eng {

class EventDispatcher;
class Node;

enum class ResolutionPolicy { NO_BORDER };

/// Attributes asked of the drawing surface (bits per channel).
struct ContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class View : public Ref {
public:
    /// A headless view of `frameSize` pixels.
    static View* create(const std::string& name, Size frameSize);
    bool init(const std::string& name, Size frameSize);
    View() = default;
    ~View() override;

    /// Surface attributes wanted by the application (asked before any view exists).
    static void setContextAttrs(const ContextAttrs& attrs);
    static ContextAttrs getContextAttrs();

    const std::string& getViewName() const { return name_; }

    /// Frame size in pixels.
    Size getFrameSize() const { return frameSize_; }
    virtual void setFrameSize(Size size);

    /// Sets the design resolution (points) and the policy mapping it onto the frame.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    /// Frame pixels per design point.
    float getScale() const { return scale_; }
    /// The part of the design area that is visible, in design points.
    Rect getVisibleRect() const;
    Size getVisibleSize() const { return getVisibleRect().size; }
    Vec2 getVisibleOrigin() const { return getVisibleRect().origin; }

    /// Design points to frame pixels (y down).
    AffineTransform getDesignToFrameTransform() const;
    Vec2 convertToFrame(Vec2 designPoint) const;
    /// Frame pixels (y down) to design points.
    Vec2 convertToDesign(Vec2 framePixel) const;

    // Platform part

    /// Handles the window system's events; false when the user asked to quit.
    virtual bool pollEvents() { return true; }
    /// Shows the frame just drawn.
    virtual void swapBuffers() {}
    virtual bool isOpen() const { return open_; }
    /// Closes the surface (the director's end).
    virtual void end() { open_ = false; }

    // Input entry points (frame pixels, y down)

    void handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleKeyPressed(KeyCode key);
    void handleKeyReleased(KeyCode key);

    /// Dispatches the queued input to `dispatcher` in arrival order among the listeners in `root` (the
    /// running scene when null), or only drops it when `deliver` is false. Called by the director at the
    /// start of a frame. A key's release goes where its press went: to the running scene when it was
    /// pressed there (so nothing stays held down in the game when a modal root takes over), nowhere when
    /// it was pressed on a root that is gone.
    void dispatchPendingEvents(EventDispatcher& dispatcher, bool deliver, Node* root = nullptr);
    /// Cancels every touch that is down now among the listeners in `root` (the running scene when null)
    /// and forgets it: its later moves and its end are ignored, as for a touch that never began.
    void cancelTouches(EventDispatcher& dispatcher, Node* root);
    /// Forgets queued input and the touches that are down.
    void clearInput();
    /// Number of touches down.
    std::size_t getTouchCount() const { return touches_.size(); }

private:
    enum class InputKind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };
    struct TouchPoint {
        RefPtr<Touch> touch;
        Vec2 location;
        Vec2 pixel;
    };
    struct Input {
        InputKind kind;
        std::vector<TouchPoint> points;
        KeyCode key = KeyCode::KEY_NONE;
    };

    void updateScale();
    void dispatchKey(EventDispatcher& dispatcher, const Input& input, bool deliver, Node* root);
    void queueTouches(InputKind kind, int count, const intptr_t ids[], const float xs[], const float ys[]);

    std::string name_;
    Size frameSize_;
    Size designSize_;
    float scale_ = 1;
    Vec2 offset_;  // pixels from the frame's left/bottom edge to the design area's
    bool open_ = true;
    std::map<intptr_t, RefPtr<Touch>> touches_;
    // The root each key that is down was pressed on; null for the running scene.
    std::map<KeyCode, RefPtr<Ref>> keysDown_;
    std::vector<Input> queue_;
};

}  // namespace eng
