#pragma once
// The window a system message box belongs to. The box is made its child, so that the window system keeps
// it over the game; and the window hears when a box opens and closes, so that what the player did to the
// game's window while the box held the loop is not replayed to the game once it closes.
struct SDL_Window;

namespace desktop {

class SystemBoxHost {
public:
    virtual ~SystemBoxHost() = default;

    /// The window the box is a child of; null when there is none.
    virtual SDL_Window* getBoxParent() const = 0;
    /// A box opens and holds the loop: every touch down on the game ends there now (cancelled).
    virtual void systemBoxOpens() = 0;
    /// The box has closed: the input the window got while it was up is dropped, except the release of a
    /// key that was down on the game before it opened, which still comes up there.
    virtual void systemBoxClosed() = 0;
};

}  // namespace desktop
