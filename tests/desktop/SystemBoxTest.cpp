// The system's message box on a real X server (a private Xvfb started by the test), over the game's
// window in this process: what the player does to the game's window while the box is up does not reach
// the game once the box is closed, and a SIGTERM while it is up closes it and ends the game without
// answering the alert. A second X client of the test's own plays the player's part. Skipped, saying so,
// when no X server can be started.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GameScene.h"
#include "IgnoreDriverLeaks.h"
#include "desktop/Process.h"
#include "engine/app/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/JniHelper.h"
#include "engine/scene/Scene.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"
#include "platform/desktop/WindowView.h"
#include "platform/desktop/services/DesktopPlatform.h"
#include "support/TempDir.h"

// Last: Xlib's macros (None, True, Bool...) would meet the names of the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;
using hosttest::GameScene;
using hosttest::IgnoreDriverLeaks;

// The windows below `window` that are boxes of `parent`.
void findBoxes(Display* display, Window window, Window parent, std::vector<Window>& found) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &up, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        Window owner = 0;
        XWindowAttributes attributes{};
        if (XGetTransientForHint(display, children[i], &owner) && owner == parent &&
            XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            found.push_back(children[i]);
        findBoxes(display, children[i], parent, found);
    }
    if (children) XFree(children);
}

// Set in this process as SDL forks the process it shows its box in (a copy of this program).
std::atomic<bool> boxProcessForked{false};

// From now on the next fork of this process sets the flag above.
void watchForTheBoxProcess() {
    static const bool hooked = ::pthread_atfork(
                                   nullptr, [] { boxProcessForked.store(true); }, nullptr) == 0;
    ASSERT_TRUE(hooked);
    boxProcessForked.store(false);
}

// Waits up to ten seconds for that fork. Until it is done the player neither allocates nor touches Xlib: a
// lock (of Xlib, or of the sanitizers' allocator) held by this thread at the fork would stay held in the copy
// for good, and the box would never show.
bool waitForBoxProcess() {
    const timespec tick{0, 10 * 1000 * 1000};
    for (int i = 0; i < 1000 && !boxProcessForked.load(); ++i) ::nanosleep(&tick, nullptr);
    return boxProcessForked.load();
}

// The player: an X client of its own, next to the game's.
struct Player {
    // A window may go while the player looks at it (the box closing): that is no error of the test's.
    explicit Player(const std::string& name)
        : display(XOpenDisplay(name.c_str())),
          previous(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; })) {}
    ~Player() {
        if (display) XCloseDisplay(display);
        XSetErrorHandler(previous);
    }
    std::vector<Window> boxes(Window parent) const {
        std::vector<Window> found;
        findBoxes(display, DefaultRootWindow(display), parent, found);
        return found;
    }
    // Waits up to ten seconds for a box of `parent` to show.
    Window waitForBox(Window parent) const {
        for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) {
            const std::vector<Window> found = boxes(parent);
            if (!found.empty()) return found.front();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return 0;
    }
    // A click at (x, y) of `window`, the pointer coming in first.
    void click(Window window, int x, int y) const {
        XEvent event{};
        event.xcrossing.type = EnterNotify;
        event.xcrossing.window = window;
        event.xcrossing.x = x;
        event.xcrossing.y = y;
        event.xcrossing.mode = NotifyNormal;
        event.xcrossing.same_screen = True;
        XSendEvent(display, window, True, EnterWindowMask, &event);
        for (int type : {ButtonPress, ButtonRelease}) {
            event = XEvent{};
            event.xbutton.type = type;
            event.xbutton.window = window;
            event.xbutton.root = DefaultRootWindow(display);
            event.xbutton.x = x;
            event.xbutton.y = y;
            event.xbutton.button = Button1;
            event.xbutton.same_screen = True;
            XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                       &event);
        }
        XSync(display, False);
    }
    // Escape pressed and let go on `window`.
    void escape(Window window) const {
        for (int type : {KeyPress, KeyRelease}) {
            XEvent event{};
            event.xkey.type = type;
            event.xkey.window = window;
            event.xkey.root = DefaultRootWindow(display);
            event.xkey.keycode = XKeysymToKeycode(display, XK_Escape);
            event.xkey.same_screen = True;
            XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        }
        XSync(display, False);
    }
    // Closes `box` as its close button would.
    void close(Window box) const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = box;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        XSendEvent(display, box, False, NoEventMask, &event);
        XSync(display, False);
    }
    Display* display;
    XErrorHandler previous;
};

class SystemBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x.running()) GTEST_SKIP() << "no X server could be started (" << x.failure() << ")";
        ::setenv("DISPLAY", x.display().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        eng::UserDefault::resetForTests(dir / "store.sqlite");
        director->reset();
        view = desktop::WindowView::create("Wrimble", eng::Size(640, 360));
        ASSERT_NE(view, nullptr);
        director->setOpenGLView(view.get());
        view->setDesignResolutionSize(320, 180, eng::ResolutionPolicy::NO_BORDER);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(view->getWindow(), &info));
        gameWindow = info.info.x11.window;

        game.emplace();
        director->runWithScene(game->scene.get());

        desktop::PlatformOptions options;
        options.window = true;
        options.systemMessageBox = true;
        platform = std::make_unique<desktop::DesktopPlatform>(options);
        platform->install();
        frames(2);
    }
    void TearDown() override {
        platform.reset();
        eng::JniHelper::unregisterAll();
        MZSystemUtils::_showAlertCallback = nullptr;
        director->reset();
        director->setOpenGLView(nullptr);
        view = nullptr;
        eng::UserDefault::resetForTests();
        SDL_Quit();
    }

    // Runs `count` frames as the host does: the window's events, then the frame.
    void frames(int count) {
        for (int i = 0; i < count && !director->isEnded(); ++i) {
            view->pollEvents();
            director->mainLoop(1 / 60.f);
        }
    }
    // Shows the link notice's alert from the game and runs the frames in which it shows; `player` acts on
    // the box from a thread of its own meanwhile.
    void showAlertWhile(const std::function<void(const Player&, Window box)>& player) {
        watchForTheBoxProcess();
        std::thread other([this, &player] {
            if (!waitForBoxProcess()) return;
            Player me(x.display());
            const Window box = me.display ? me.waitForBox(gameWindow) : 0;
            boxSeen = box != 0;
            if (box) player(me, box);
        });
        MZSystemUtils::showAlert("Cannot open the link", "It can be opened by hand: https://www.example.com/",
                                 [this](MZAlertReturn answer) { answers.push_back(answer); });
        frames(10);
        other.join();
        frames(10);
    }

    hosttest::XServer x;
    wtest::TempDir dir;
    [[maybe_unused]] IgnoreDriverLeaks ignoreDriverLeaks;
    eng::Director* director = eng::Director::getInstance();
    eng::RefPtr<desktop::WindowView> view;
    Window gameWindow = 0;
    std::optional<GameScene> game;  // made once the window is there
    std::unique_ptr<desktop::DesktopPlatform> platform;
    bool boxSeen = false;
    bool closedByHand = false;
    std::vector<MZAlertReturn> answers;
};

TEST_F(SystemBoxTest, AClickOrAKeyOnTheGameBehindTheBoxDoesNotReachItOnceTheBoxCloses) {
    showAlertWhile([this](const Player& me, Window box) {
        me.click(gameWindow, 40, 40);
        me.escape(gameWindow);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        me.close(box);
    });
    ASSERT_TRUE(boxSeen);
    EXPECT_EQ(answers, std::vector<MZAlertReturn>{MZAlertReturn::Positive});  // closed: its one button
    EXPECT_EQ(game->began, 0);
    EXPECT_EQ(game->keysUp, 0);
    EXPECT_FALSE(director->isEnded());

    // With the box gone the game has its window back.
    Player me(x.display());
    me.click(gameWindow, 40, 40);
    frames(5);
    EXPECT_EQ(game->began, 1);
}

TEST_F(SystemBoxTest, ASignalWhileTheBoxIsUpClosesItAndEndsTheGameAnsweringNothing) {
    showAlertWhile([this](const Player& me, Window box) {
        ::kill(::getpid(), SIGTERM);
        // A box the signal leaves up is closed by hand after a while, so that the test ends.
        for (auto end = Clock::now() + std::chrono::seconds(5); Clock::now() < end;) {
            if (me.boxes(gameWindow).empty()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        closedByHand = true;
        me.close(box);
    });
    ASSERT_TRUE(boxSeen);
    EXPECT_FALSE(closedByHand);
    EXPECT_EQ(platform->getAlerts().getPendingAlerts().size(), 1u);  // nobody answered it
    EXPECT_TRUE(director->isEnded());
    EXPECT_FALSE(game->scene->isRunning());  // it exited as on the window's close button
    EXPECT_TRUE(answers.empty());
    Player me(x.display());
    EXPECT_TRUE(me.boxes(gameWindow).empty());
}

}  // namespace
