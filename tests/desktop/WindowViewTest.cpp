// The window view in this process on SDL's dummy video driver: window-system events are pushed into SDL's
// queue and must come out of the director as touches, keys, background/foreground and the end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "platform/desktop/WindowView.h"

namespace {

using desktop::WindowView;
using eng::Director;
using eng::KeyCode;
using eng::Vec2;

// The application whose hooks the view calls.
class CountingApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0;
    int foreground = 0;
};

CountingApp& app() {
    static CountingApp* instance = new CountingApp();
    return *instance;
}

struct TouchRecord {
    std::string phase;
    intptr_t id;
    Vec2 location;
};

class WindowViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        app().background = app().foreground = 0;
        // Never a real window on the developer's screen: SDL's dummy driver has windows without a display.
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        Director* director = Director::getInstance();
        director->reset();
        view_ = WindowView::create("test", eng::Size(1136, 640));
        ASSERT_NE(view_, nullptr);
        director->setOpenGLView(view_);
        view_->setDesignResolutionSize(568, 320, eng::ResolutionPolicy::NO_BORDER);

        scene_ = eng::Scene::create();
        eng::Node* node = eng::Node::create();
        scene_->addChild(node);
        auto* touches = eng::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
            touches_.push_back({"began", t->getID(), t->getLocation()});
            return true;
        };
        touches->onTouchMoved = [this](eng::Touch* t, eng::Event*) {
            touches_.push_back({"moved", t->getID(), t->getLocation()});
        };
        touches->onTouchEnded = [this](eng::Touch* t, eng::Event*) {
            touches_.push_back({"ended", t->getID(), t->getLocation()});
        };
        touches->onTouchCancelled = [this](eng::Touch* t, eng::Event*) {
            touches_.push_back({"cancelled", t->getID(), t->getLocation()});
        };
        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, eng::Event*) { pressed_.push_back(static_cast<int>(k)); };
        keys->onKeyReleased = [this](KeyCode k, eng::Event*) { released_.push_back(static_cast<int>(k)); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, node);
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
        director->runWithScene(scene_.get());
        director->mainLoop(1 / 60.f);
        ASSERT_TRUE(scene_->isRunning());
    }

    void TearDown() override {
        Director* director = Director::getInstance();
        director->reset();
        director->setRenderer(nullptr);
        director->setOpenGLView(nullptr);  // the last hold: the window closes
        scene_ = nullptr;
    }

    // Queues `event` in SDL and runs one frame of the host: poll, then the director's frame.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void expectCleanEndAfter(const SDL_Event& event);
    void frame() {
        view_->pollEvents();
        Director::getInstance()->mainLoop(1 / 60.f);
    }

    SDL_Event mouseButton(uint32_t type, int x, int y, uint8_t button = SDL_BUTTON_LEFT) const {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(view_->getWindow());
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    SDL_Event mouseMotion(int x, int y) const {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(view_->getWindow());
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event finger(uint32_t type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    SDL_Event windowEvent(uint8_t what) const {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(view_->getWindow());
        e.window.event = what;
        return e;
    }
    static SDL_Event key(uint32_t type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    WindowView* view_ = nullptr;
    eng::RefPtr<eng::Scene> scene_;  // held: the end releases the director's hold
    std::vector<TouchRecord> touches_;
    std::vector<int> pressed_, released_;
};

void expectTouch(const TouchRecord& r, const std::string& phase, intptr_t id, Vec2 location) {
    EXPECT_EQ(r.phase, phase);
    EXPECT_EQ(r.id, id) << phase;
    EXPECT_FLOAT_EQ(r.location.x, location.x) << phase;
    EXPECT_FLOAT_EQ(r.location.y, location.y) << phase;
}

TEST_F(WindowViewTest, TheWindowIsTheFrameSize) {
    int width = 0, height = 0;
    SDL_GetWindowSize(view_->getWindow(), &width, &height);
    EXPECT_EQ(width, 1136);
    EXPECT_EQ(height, 640);
    EXPECT_EQ(view_->getFrameSize().width, 1136);
    ASSERT_NE(view_->getRenderer(), nullptr);
    EXPECT_EQ(view_->getRenderer()->getFrameSize().width, 1136);
    EXPECT_EQ(view_->getRenderer()->getFrameSize().height, 640);
    EXPECT_TRUE(view_->isOpen());
    EXPECT_EQ(app().background, 0) << "making the window must not look like leaving";
}

TEST_F(WindowViewTest, MouseButtonAndHeldMotionAreOneTouch) {
    push(mouseMotion(10, 10));  // no button: nothing
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 40));
    push(mouseMotion(200, 100));
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 210, 100, SDL_BUTTON_RIGHT));  // a second button: the same touch
    push(mouseButton(SDL_MOUSEBUTTONUP, 210, 100, SDL_BUTTON_RIGHT));
    push(mouseButton(SDL_MOUSEBUTTONUP, 300, 100));
    push(mouseMotion(400, 400));  // released: nothing
    frame();
    ASSERT_EQ(touches_.size(), 3u);
    // Frame pixels (y down) at scale 2 become design points (y up).
    expectTouch(touches_[0], "began", 0, Vec2(50, 300));
    expectTouch(touches_[1], "moved", 0, Vec2(100, 270));
    expectTouch(touches_[2], "ended", 0, Vec2(150, 270));
}

TEST_F(WindowViewTest, FingersAreTouchesOfTheirOwn) {
    push(finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f));
    push(finger(SDL_FINGERDOWN, 502, 0.75f, 0.25f));
    push(finger(SDL_FINGERMOTION, 501, 0.5f, 0.5f));
    push(finger(SDL_FINGERUP, 501, 0.5f, 0.5f));
    push(finger(SDL_FINGERDOWN, 503, 0.0f, 1.0f));    // takes the smallest free id again
    push(finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f));  // never went down here: ignored
    SDL_Event fromTouch = mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
    fromTouch.button.which = SDL_TOUCH_MOUSEID;  // the mouse copy of a finger: ignored
    push(fromTouch);
    frame();
    ASSERT_EQ(touches_.size(), 5u);
    expectTouch(touches_[0], "began", 1, Vec2(142, 160));
    expectTouch(touches_[1], "began", 2, Vec2(426, 240));
    expectTouch(touches_[2], "moved", 1, Vec2(284, 160));
    expectTouch(touches_[3], "ended", 1, Vec2(284, 160));
    expectTouch(touches_[4], "began", 1, Vec2(0, 0));
}

TEST_F(WindowViewTest, EscapeAndBackAreKeySixAndBackspaceKeySeven) {
    const struct {
        SDL_Keycode sym;
        int code;
    } cases[] = {{SDLK_ESCAPE, 6}, {SDLK_AC_BACK, 6}, {SDLK_BACKSPACE, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(desktop::keyCodeFor(c.sym)), c.code);
        pressed_.clear();
        released_.clear();
        push(key(SDL_KEYDOWN, c.sym));
        push(key(SDL_KEYDOWN, c.sym, true));  // auto-repeat: not a new press
        push(key(SDL_KEYUP, c.sym));
        frame();
        EXPECT_EQ(pressed_, std::vector<int>{c.code}) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(released_, std::vector<int>{c.code}) << SDL_GetKeyName(c.sym);
    }
    pressed_.clear();
    released_.clear();
    push(key(SDL_KEYDOWN, SDLK_a));
    push(key(SDL_KEYUP, SDLK_a));
    frame();
    EXPECT_TRUE(pressed_.empty());
    EXPECT_TRUE(released_.empty());
    EXPECT_EQ(desktop::keyCodeFor(SDLK_a), KeyCode::KEY_NONE);
}

// A system box holds the loop while the window system queues what the player does to the game's window;
// none of it reaches the game once the box closes, except what ends input the game saw begin: the touch
// down when the box opened is cancelled, a key held since before comes up. A key that went down in the box
// and comes up after it is no key of the game's. What is not input (the window minimised) still arrives.
TEST_F(WindowViewTest, WhatTheWindowGotWhileASystemBoxWasUpIsDropped) {
    push(key(SDL_KEYDOWN, SDLK_ESCAPE));
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 40));
    frame();
    ASSERT_EQ(pressed_, std::vector<int>{6});
    ASSERT_EQ(touches_.size(), 1u);

    view_->systemBoxOpens();
    push(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    push(mouseButton(SDL_MOUSEBUTTONUP, 100, 40));
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 300, 100));
    push(mouseButton(SDL_MOUSEBUTTONUP, 300, 100));
    push(finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f));
    push(key(SDL_KEYUP, SDLK_ESCAPE));
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    view_->systemBoxClosed();
    frame();
    ASSERT_EQ(touches_.size(), 2u);
    EXPECT_EQ(touches_[1].phase, "cancelled");
    EXPECT_EQ(pressed_, std::vector<int>{6});
    EXPECT_EQ(released_, std::vector<int>{6});
    EXPECT_EQ(app().background, 1);

    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    push(key(SDL_KEYUP, SDLK_BACKSPACE));
    push(finger(SDL_FINGERUP, 501, 0.25f, 0.5f));
    frame();
    EXPECT_EQ(released_, std::vector<int>{6});
    EXPECT_EQ(touches_.size(), 2u);
}

TEST_F(WindowViewTest, MinimiseAndRestoreComeAsOnePairAndCancelHeldTouches) {
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 40));
    frame();
    // A window system reports minimising as hidden and minimised: one background.
    push(windowEvent(SDL_WINDOWEVENT_HIDDEN));
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    push(mouseButton(SDL_MOUSEBUTTONUP, 100, 40));  // the cancelled touch has nothing to end
    frame();
    EXPECT_EQ(app().background, 1);
    EXPECT_EQ(app().foreground, 0);
    EXPECT_TRUE(view_->isInBackground());
    ASSERT_EQ(touches_.size(), 2u);
    expectTouch(touches_[1], "cancelled", 0, Vec2(50, 300));

    push(windowEvent(SDL_WINDOWEVENT_SHOWN));
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    frame();
    EXPECT_EQ(app().background, 1);
    EXPECT_EQ(app().foreground, 1);
    EXPECT_FALSE(view_->isInBackground());

    push(windowEvent(SDL_WINDOWEVENT_RESTORED));  // already in front: no second foreground
    SDL_Event other = windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    other.window.windowID += 100;  // another window's
    push(other);
    frame();
    EXPECT_EQ(app().background, 1);
    EXPECT_EQ(app().foreground, 1);
}

// Closing goes through the director's end, so the frame after it runs the scene's exit and cleanup.
void WindowViewTest::expectCleanEndAfter(const SDL_Event& event) {
    Director* director = Director::getInstance();
    director->setRenderer(view_->getRenderer());
    push(event);
    EXPECT_TRUE(view_->pollEvents());
    EXPECT_FALSE(director->isEnded());
    director->mainLoop(1 / 60.f);
    EXPECT_TRUE(director->isEnded());
    EXPECT_FALSE(scene_->isRunning()) << "the scene did not exit";
    EXPECT_FALSE(view_->isOpen());
    EXPECT_EQ(view_->getWindow(), nullptr);
    EXPECT_EQ(view_->getRenderer(), nullptr);
    EXPECT_EQ(director->getRenderer(), nullptr) << "the director kept a renderer that is gone";
}

TEST_F(WindowViewTest, ClosingTheWindowEndsTheProgramCleanly) {
    expectCleanEndAfter(windowEvent(SDL_WINDOWEVENT_CLOSE));
}

TEST_F(WindowViewTest, AQuitRequestEndsTheProgramCleanly) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    expectCleanEndAfter(quit);
}

TEST_F(WindowViewTest, AFrameLimitEndsTheProgramAfterThatManyFrames) {
    view_->setFrameLimit(3);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(Director::getInstance()->isEnded());
    frame();
    EXPECT_TRUE(Director::getInstance()->isEnded());
    EXPECT_EQ(view_->getFramesPolled(), 4);
}

}  // namespace
