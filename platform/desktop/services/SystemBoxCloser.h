#pragma once
// Ends a system message box when the program is asked to end (SIGTERM, or SIGINT: Ctrl+C in the terminal,
// a logout) while the box holds the loop. The box runs a loop of its own (in a process of its own, with
// SDL on X11), which neither the signal nor the game's quit request reaches; so, while one of these lives,
// the signal closes every box that is a child of the game's window as its close button would, and the
// game then ends as on its own window's close button.
//
//   SystemBoxCloser closer(window);
//   SDL_ShowMessageBox(&data, &pressed);   // returns once the box is closed, by the player or the signal
//   if (closer.wasSignalled()) ...         // the program is to end; nobody answered the box
#include <atomic>
#include <string>
#include <thread>

struct SDL_Window;

namespace desktop {

class SystemBoxCloser {
public:
    /// Catches the two signals until it goes; the boxes it closes are the children of `parent` (none
    /// closed without one, or off X11: the program still ends once the box is closed).
    explicit SystemBoxCloser(SDL_Window* parent);
    /// Gives the signals back to the handlers they had.
    ~SystemBoxCloser();
    SystemBoxCloser(const SystemBoxCloser&) = delete;
    SystemBoxCloser& operator=(const SystemBoxCloser&) = delete;

    /// Whether a signal came while it lived.
    bool wasSignalled() const;

private:
    void run();

    unsigned long parentWindow_ = 0;  // the X window's id; 0 when there is none
    std::string display_;
    int wake_[2] = {-1, -1};  // the signal handler's pipe to the closing thread
    std::thread closer_;
    std::atomic<bool> waiting_{false};  // the closing thread has started and waits on the pipe
};

}  // namespace desktop
