#include "platform/desktop/services/SystemBoxCloser.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace desktop {
namespace {

constexpr char SIGNALLED = 's';
constexpr char DONE = 'd';
constexpr int RETRY_MS = 100;  // a box that was not mapped yet when the signal came is tried again

// The handler's state; one closer lives at a time (one box shows at a time).
volatile sig_atomic_t signalled = 0;
std::atomic<int> wakeFd{-1};
struct sigaction previousInt {};
struct sigaction previousTerm {};

void onSignal(int) {
    signalled = 1;
    const int fd = wakeFd.load();
    if (fd >= 0) {
        const char c = SIGNALLED;
        [[maybe_unused]] const ssize_t written = ::write(fd, &c, 1);
    }
}

// A window may go between the look at the tree and the look at its properties (the box closing by
// itself); that error on the closer's own connection is expected. Xlib's handler is the process's: the
// others' errors go to the handler that was there before.
Display* closerDisplay = nullptr;
XErrorHandler previousErrorHandler = nullptr;

int onXError(Display* display, XErrorEvent* error) {
    if (display == closerDisplay) return 0;
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

// Sends WM_DELETE_WINDOW to each window below `window` that is a box of `parent`.
void closeBoxesOf(Display* display, Window window, Window parent, Atom protocols, Atom deleteWindow) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &up, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        Window owner = 0;
        if (XGetTransientForHint(display, children[i], &owner) && owner == parent) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = children[i];
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(deleteWindow);
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, children[i], False, NoEventMask, &event);
        }
        closeBoxesOf(display, children[i], parent, protocols,
                     deleteWindow);  // under a window manager's frame
    }
    if (children) XFree(children);
}

}  // namespace

SystemBoxCloser::SystemBoxCloser(SDL_Window* parent) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (parent && SDL_GetWindowWMInfo(parent, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display) {
        parentWindow_ = info.info.x11.window;
        display_ = DisplayString(info.info.x11.display);
    }
    if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    signalled = 0;
    wakeFd.store(wake_[1]);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previousInt);
    ::sigaction(SIGTERM, &action, &previousTerm);
    if (wake_[0] >= 0) {
        closer_ = std::thread([this] { run(); });
        // SDL forks the box's process next: the thread is let finish starting first, so that the copy never
        // inherits a lock (of the allocator, say) that the thread held while it started.
        while (!waiting_.load()) std::this_thread::yield();
    }
}

SystemBoxCloser::~SystemBoxCloser() {
    ::sigaction(SIGINT, &previousInt, nullptr);
    ::sigaction(SIGTERM, &previousTerm, nullptr);
    wakeFd.store(-1);
    if (closer_.joinable()) {
        const char c = DONE;
        [[maybe_unused]] const ssize_t written = ::write(wake_[1], &c, 1);
        closer_.join();
    }
    for (int fd : wake_)
        if (fd >= 0) ::close(fd);
}

bool SystemBoxCloser::wasSignalled() const {
    return signalled != 0;
}

void SystemBoxCloser::run() {
    Display* display = nullptr;
    bool closing = false;
    waiting_.store(true);
    while (true) {
        pollfd fd{wake_[0], POLLIN, 0};
        const int ready = ::poll(&fd, 1, closing ? RETRY_MS : -1);
        if (ready > 0) {
            char c = 0;
            if (::read(wake_[0], &c, 1) == 1 && c == DONE) break;
            closing = closing || c == SIGNALLED;
        }
        if (!closing || parentWindow_ == 0) continue;
        if (!display) {
            // The game's own loop is held in the box meanwhile, so nothing else sets Xlib's handler now.
            display = XOpenDisplay(display_.c_str());
            if (!display) continue;
            closerDisplay = display;
            previousErrorHandler = XSetErrorHandler(onXError);
        }
        const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
        const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        closeBoxesOf(display, DefaultRootWindow(display), parentWindow_, protocols, deleteWindow);
        XFlush(display);
    }
    if (!display) return;
    XCloseDisplay(display);
    XSetErrorHandler(previousErrorHandler);
    closerDisplay = nullptr;
}

}  // namespace desktop
