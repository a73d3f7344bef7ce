// MZSceneDirector on the real engine: scene changes by key, the popup stack shown and hidden at once and
// with the slide, a hide that interrupts a show, and leave/become.
#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "display/MZAlignmentMenu.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/sprite/LayerColor.h"
#include "scheduling/MZTweenUtils.h"
#include "scheduling/TweenEase.h"

namespace {

using eng::Vec2;

// Popups slide by this height, so -320 is both where a default show starts and where a default
// hide ends.
constexpr float kHeight = 320;  // the harness's design height

// A layer with one menu in its menu list, so that its menu switching shows.
MZLayer* layerWithMenu() {
    // The menu needs both calls: addChild puts it in the node tree, while the menu list is what
    // the layer goes through when menus are switched.
    MZLayer* layer = MZLayer::create();
    MZAlignmentMenu* menu = MZAlignmentMenu::create();
    layer->addChild(menu);
    layer->getMenuChildVec().pushBack(menu);
    return layer;
}

// Needs a layer from layerWithMenu(); with an empty menu list there is no element 0 to read.
bool menuOn(MZLayer* layer) {
    return layer->getMenuChildVec().at(0)->isEnabled();
}

// The children of the current scene at `z`.
std::vector<eng::Node*> childrenAt(MZScene* scene, int z) {
    // Keeps the order of the scene's child list. Siblings at one z stay in the order they were
    // added, so popups come out in pairs: background, popup, background, popup.
    std::vector<eng::Node*> out;
    for (eng::Node* child : scene->getChildren())
        if (child->getLocalZOrder() == z) out.push_back(child);
    return out;
}

// Registers two scenes, "A" and "B", each with a main layer that has a menu. The tests drive the
// director by key and read pausing and menu state off those layers.
class MZSceneDirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = dtest::CountingDirector::make();
        for (const char* key : {"A", "B"}) {
            director->addSceneMethod(
                [this, key] {
                    MZLayer* main = layerWithMenu();
                    // Each build makes a new layer and overwrites the entry, so after going back
                    // to a key the map holds the layer now on screen, not the first one.
                    mains[key] = main;
                    return dtest::sceneWith(main);
                },
                key);
        }
    }
    // Drops the reference from make(), so the director goes before the harness, which is destroyed
    // with the fixture.
    void TearDown() override { director->release(); }

    // Changes to `key` and lets the new scene enter.
    void change(const std::string& key) {
        director->changeScene(key);
        harness.step();
    }
    MZScene* scene() const { return director->getCurrentScene(); }
    // Searches from the back because the newest popup's background comes last. The cast tells
    // backgrounds from popups, which share the same z; null means no popup is open.
    eng::LayerColor* topBackground() const {
        auto backgrounds = childrenAt(scene(), MZSceneDirector::POPUP_Z_ORDER);
        for (auto it = backgrounds.rbegin(); it != backgrounds.rend(); ++it)
            if (auto* colour = dynamic_cast<eng::LayerColor*>(*it)) return colour;
        return nullptr;
    }
    // The expected height of a slide after `elapsed` seconds, using the default duration of 0.5 s:
    // 0.25 s gives progress 0.5. Slides of another length can't be checked with it.
    static float expoOutY(float from, float to, float elapsed) {
        return MZTweenUtils::tween(elapsed / 0.5f, from, to, TweenEase::ExpoOut);
    }

    eng::Harness harness;
    dtest::CountingDirector* director = nullptr;
    // Holds plain pointers that keep nothing alive; an entry is good only while its scene exists.
    std::map<std::string, MZLayer*> mains;
};

// The director initialised last becomes the final instance. When that one is destroyed, the
// pointer falls to null and doesn't return to the earlier director, though the fixture's is still
// alive.
TEST_F(MZSceneDirectorTest, InitialisationSetsTheDefaultsAndMakesTheFinalInstance) {
    EXPECT_EQ(MZSceneDirector::getFinalInstance(), director);
    EXPECT_EQ(director->getPopupBgColor(), eng::Color4B(0, 0, 0, 127));
    EXPECT_FALSE(director->getIsProcessing());
    EXPECT_FALSE(director->getIsLeave());
    EXPECT_EQ(director->getCurrentScene(), nullptr);
    EXPECT_EQ(director->getCurrentSceneKey(), "");
    EXPECT_EQ(director->getPrevSceneKey(), "");

    dtest::CountingDirector* later = dtest::CountingDirector::make();
    EXPECT_EQ(MZSceneDirector::getFinalInstance(), later);
    later->release();
    EXPECT_EQ(MZSceneDirector::getFinalInstance(), nullptr) << "a destroyed director is not left as final";
}

// Asks twice: the second call must return the same object and not build another director.
TEST_F(MZSceneDirectorTest, TheFrameworksOwnDirectorIsOneInstance) {
    MZSceneDirector* own = MZSceneDirector::getInstance();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(MZSceneDirector::getInstance(), own);
}

TEST_F(MZSceneDirectorTest, ChangingScenesTracksTheKeysAndReplacesTheRunningScene) {
    change("A");
    EXPECT_EQ(director->getCurrentSceneKey(), "A");
    EXPECT_EQ(director->getPrevSceneKey(), "") << "empty until the second change";
    ASSERT_NE(scene(), nullptr);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), scene());
    EXPECT_EQ(scene()->getMainLayer(), mains["A"]);

    MZLayer* oldMain = mains["A"];
    // Calls the director directly, not change(), because the old layer's menu has to be read
    // before a step lets the old scene go.
    director->changeScene("B");
    EXPECT_FALSE(menuOn(oldMain)) << "the old scene's menus go off at once";
    harness.step();
    EXPECT_EQ(director->getCurrentSceneKey(), "B");
    EXPECT_EQ(director->getPrevSceneKey(), "A");
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), scene());
    EXPECT_EQ(scene()->getMainLayer(), mains["B"]);
}

// After A then B, the previous key is "A"; opening it swaps the two, leaving "A" current and "B"
// previous. The scene is built anew, so it is compared with the layer stored last.
TEST_F(MZSceneDirectorTest, GoingBackToThePreviousKeyOpensThatScene) {
    change("A");
    change("B");
    change(director->getPrevSceneKey());  // the key field itself changes during the change
    EXPECT_EQ(director->getCurrentSceneKey(), "A");
    EXPECT_EQ(director->getPrevSceneKey(), "B");
    EXPECT_EQ(scene()->getMainLayer(), mains["A"]);
}

// The fixture has already registered "A". The new builder runs once, and the missing map entry
// proves the old one wasn't called, as it would have stored its layer.
TEST_F(MZSceneDirectorTest, ReRegisteringAKeyReplacesItsBuilder) {
    int built = 0;
    director->addSceneMethod(
        [&] {
            ++built;
            return dtest::sceneWith(MZLayer::create());
        },
        "A");
    change("A");
    EXPECT_EQ(built, 1);
    EXPECT_EQ(mains.count("A"), 0u);
}

// A change can fail in two ways: no builder for the key, or a builder that returns null. In both,
// the scene, the keys and the running scene must stay as they were, and menus switched off for the
// change must come back on.
TEST_F(MZSceneDirectorTest, AnUnknownKeyOrAFailedBuilderChangesNothing) {
    change("A");
    MZScene* before = scene();
    // Must exist before the failing change, so that the message naming the unknown key is
    // captured.
    dtest::LogCapture log;
    change("Nowhere");
    EXPECT_TRUE(log.contains("Nowhere"));
    // The cast gives the lambda a scene pointer as its return type; a bare nullptr would not.
    director->addSceneMethod([] { return static_cast<MZScene*>(nullptr); }, "Broken");
    change("Broken");
    EXPECT_EQ(scene(), before);
    EXPECT_EQ(director->getCurrentSceneKey(), "A");
    EXPECT_EQ(director->getPrevSceneKey(), "");
    EXPECT_TRUE(menuOn(mains["A"])) << "the menus of the scene that stays come back on";
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), before);
}

// The hook receives the built scene and returns the one the engine is to run. The director must go
// on tracking the built scene, since popups and the main layer live there, not in the wrapper.
TEST_F(MZSceneDirectorTest, TheTransitionHookWrapsTheNewScene) {
    struct Wrapping : dtest::CountingDirector {
        eng::Scene* getTransitionScene(MZScene* built) override {
            wrapped = built;
            outer = eng::Scene::create();
            return outer;
        }
        MZScene* wrapped = nullptr;
        eng::Scene* outer = nullptr;
    };
    // Built by hand, so init() must be called here, and the test owns the reference that it
    // releases at the end.
    auto* wrapping = new Wrapping();
    wrapping->init();
    wrapping->addSceneMethod([] { return dtest::sceneWith(MZLayer::create()); }, "W");
    wrapping->changeScene("W");
    harness.step();
    EXPECT_EQ(wrapping->getCurrentScene(), wrapping->wrapped) << "the current scene is the built one";
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), wrapping->outer);
    wrapping->release();
}

// Only the top popup and its background stay active; what lies below is paused with its menus off.
// Hiding works from the top down and wakes just the next level, so the main layer comes back only
// with the last popup.
TEST_F(MZSceneDirectorTest, PopupsStackOverTheirBackgroundsAndHideOneByOne) {
    change("A");
    MZLayer* main = mains["A"];
    MZLayer* first = layerWithMenu();
    MZLayer* second = layerWithMenu();
    director->showPopup(first);
    director->showPopup(second);
    harness.step();

    // Two popups give four nodes at this z: the even places hold the backgrounds, the odd ones the
    // popups.
    const auto top = childrenAt(scene(), MZSceneDirector::POPUP_Z_ORDER);
    ASSERT_EQ(top.size(), 4u);
    auto* firstBackground = dynamic_cast<eng::LayerColor*>(top[0]);
    auto* secondBackground = dynamic_cast<eng::LayerColor*>(top[2]);
    ASSERT_NE(firstBackground, nullptr);
    ASSERT_NE(secondBackground, nullptr);
    EXPECT_EQ(top[1], first);
    EXPECT_EQ(top[3], second);
    EXPECT_EQ(firstBackground->getColor4B(), eng::Color4B(0, 0, 0, 127));
    EXPECT_EQ(firstBackground->getContentSize(), eng::Size(568, 320)) << "the background covers the window";
    // Drawing order: the main layer, then each popup over its own background.
    const auto& drawn = scene()->getChildrenInDrawOrder();
    EXPECT_EQ(std::vector<eng::Node*>(drawn.begin(), drawn.end()),
              (std::vector<eng::Node*>{main, firstBackground, first, secondBackground, second}));

    EXPECT_TRUE(main->isPaused());
    EXPECT_TRUE(first->isPaused());
    EXPECT_TRUE(firstBackground->isPaused());
    EXPECT_FALSE(menuOn(first));
    EXPECT_FALSE(second->isPaused());
    EXPECT_FALSE(secondBackground->isPaused());
    EXPECT_TRUE(menuOn(second));

    // Hiding removes the popup from its parent, so the test needs a reference of its own to look
    // at it afterwards.
    eng::RefPtr<MZLayer> keepSecond(second);
    director->hidePopup();
    EXPECT_FALSE(second->isRunning());
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(childrenAt(scene(), MZSceneDirector::POPUP_Z_ORDER).size(), 2u);
    EXPECT_FALSE(first->isPaused()) << "the popup below comes back";
    EXPECT_FALSE(firstBackground->isPaused());
    EXPECT_TRUE(menuOn(first));
    EXPECT_TRUE(main->isPaused()) << "the main layer stays paused under the remaining popup";
    EXPECT_FALSE(menuOn(main));

    director->hidePopup();
    EXPECT_TRUE(childrenAt(scene(), MZSceneDirector::POPUP_Z_ORDER).empty());
    EXPECT_FALSE(main->isPaused());
    EXPECT_FALSE(scene()->isPaused());
    EXPECT_TRUE(menuOn(main));

    director->hidePopup();  // nothing open: nothing happens
    EXPECT_FALSE(main->isPaused());
}

// The colour, alpha included, is applied when a popup is shown, so it has to be set before the
// call.
TEST_F(MZSceneDirectorTest, PopupBackgroundsTakeThePopupColour) {
    change("A");
    director->setPopupBgColor(eng::Color4B(29, 179, 173, 153));
    EXPECT_EQ(director->getPopupBgColor(), eng::Color4B(29, 179, 173, 153));
    director->showPopup(MZLayer::create());
    ASSERT_NE(topBackground(), nullptr);
    EXPECT_EQ(topBackground()->getColor4B(), eng::Color4B(29, 179, 173, 153));
}

// Before the first change there is no scene to add to: both show calls leave the popup without a
// parent, and pausing and resuming simply have to return.
TEST_F(MZSceneDirectorTest, NoPopupWithoutACurrentScene) {
    MZLayer* popup = MZLayer::create();
    director->showPopup(popup);
    director->showPopupTween(popup);
    EXPECT_EQ(popup->getParent(), nullptr);
    director->pauseScene();
    director->resumeScene();
}

// Follows the slide at 0.25 s, 0.467 s and 0.533 s. Menus are switched on only at the end, so a
// moving popup takes no menu taps, while the scene below stays paused.
TEST_F(MZSceneDirectorTest, TheDefaultTweenShowSlidesUpInHalfASecondWhileTheBackgroundFadesIn) {
    change("A");
    MZLayer* popup = layerWithMenu();
    director->showPopupTween(popup);
    eng::LayerColor* background = topBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(popup->getPosition(), Vec2(0, -kHeight));
    EXPECT_EQ(background->getOpacity(), 0);
    EXPECT_FALSE(menuOn(popup));

    harness.step(15);  // 0.25 s
    EXPECT_FLOAT_EQ(popup->getPosition().x, 0);
    EXPECT_NEAR(popup->getPosition().y, expoOutY(-kHeight, 0, 0.25f), 0.01f);
    // Half of 127 is 63.5. The fade spans 30 frames of about 4.2 each, so a tolerance of 5 allows
    // for one frame either way.
    EXPECT_NEAR(background->getOpacity(), 63, 5) << "a linear fade, half way (within a frame)";
    EXPECT_FALSE(menuOn(popup));

    harness.step(13);  // 0.467 s
    EXPECT_LT(popup->getPosition().y, 0);
    EXPECT_FALSE(menuOn(popup)) << "the menus stay off until the slide has ended";

    harness.step(4);  // past 0.5 s
    EXPECT_EQ(popup->getPosition(), Vec2(0, 0));
    EXPECT_EQ(background->getOpacity(), 127);
    EXPECT_TRUE(menuOn(popup));
    EXPECT_TRUE(mains["A"]->isPaused());
}

// With a zero offset the popup stands in place from the start and only the fade takes time. 9
// frames are half of the 0.3 s, and 21 are past its end, where the opacity equals the alpha of the
// popup colour, 153.
TEST_F(MZSceneDirectorTest, AShowWithoutSlideOnlyFadesTheBackground) {
    change("A");
    director->setPopupBgColor(eng::Color4B(29, 179, 173, 153));
    MZLayer* overlay = MZLayer::create();
    director->showPopupTween(overlay, 0.3f, Vec2(0, 0), TweenEase::ExpoOut, 0);
    eng::LayerColor* background = topBackground();
    harness.step(9);
    EXPECT_EQ(overlay->getPosition(), Vec2(0, 0));
    EXPECT_GT(background->getOpacity(), 0);
    EXPECT_LT(background->getOpacity(), 153);
    harness.step(12);
    EXPECT_EQ(background->getOpacity(), 153);
}

// A hide replaces a show in progress: it starts from the present position and cancels the task
// that would have turned the menus on. Without that, the old show would revive a popup on its way
// out.
TEST_F(MZSceneDirectorTest, AHideThatInterruptsAShowSlidesDownFromWhereThePopupIs) {
    change("A");
    MZLayer* popup = layerWithMenu();
    director->showPopupTween(popup);
    eng::LayerColor* background = topBackground();
    // Both nodes leave the scene when the hide ends; these references keep them readable for the
    // checks after that.
    eng::RefPtr<MZLayer> keepPopup(popup);
    eng::RefPtr<eng::LayerColor> keepBackground(background);

    harness.step(12);  // 0.2 s into the show
    // Read just before the hide, as it is the starting point of the new slide's curve.
    const float from = popup->getPosition().y;
    ASSERT_GT(from, -kHeight);
    ASSERT_LT(from, 0);
    int called = 0;
    director->hidePopupTween([&] { ++called; });
    EXPECT_TRUE(popup->isVisible());

    harness.step(6);  // 0.1 s into the hide
    EXPECT_NEAR(popup->getPosition().y, expoOutY(from, -kHeight, 0.1f), 0.01f);
    // The fade-in had come about 0.4 of the way, near 51 of 127, and the fade-out goes on from
    // there, far below 100.
    EXPECT_LT(background->getOpacity(), 100);

    // 32 frames since the show began, or 0.533 s, but only 20 since the hide, so the slide out is
    // still under way and the callback has yet to run.
    harness.step(14);  // 0.333 s: the show would have ended by now
    EXPECT_FALSE(menuOn(popup)) << "the show's finishing task was replaced: the menus never come back";
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(popup->isRunning());

    harness.step(12);  // past 0.5 s of hiding
    EXPECT_EQ(called, 1);
    EXPECT_EQ(popup->getPosition(), Vec2(0, -kHeight));
    EXPECT_FALSE(popup->isRunning());
    EXPECT_FALSE(background->isRunning());
    EXPECT_FALSE(menuOn(popup));
    EXPECT_FALSE(mains["A"]->isPaused()) << "the last popup gone, the scene comes back";
    EXPECT_TRUE(menuOn(mains["A"]));

    // Another half second, to make sure the callback isn't repeated.
    harness.step(30);
    EXPECT_EQ(called, 1);
}

// A popup shown while another slides out goes over it; the one sliding out keeps sliding and fading, and
// once out it goes alone: the new popup stays on top and the scene stays paused under it.
TEST_F(MZSceneDirectorTest, APopupShownDuringAnotherOnesSlideOutLetsThatSlideEnd) {
    // Runs the case for an immediate and a sliding show. Each round uses its own scene, so the
    // second starts with no popups and a fresh main layer.
    for (const bool tweenShow : {false, true}) {
        change(tweenShow ? "B" : "A");
        MZLayer* main = mains[tweenShow ? "B" : "A"];
        MZLayer* leaving = layerWithMenu();
        director->showPopup(leaving);
        eng::RefPtr<MZLayer> keepLeaving(leaving);
        eng::RefPtr<eng::LayerColor> leavingBackground(topBackground());
        int called = 0;
        director->hidePopupTween([&] { ++called; });
        harness.step(12);  // 0.2 s into the slide
        // Noted before the new popup arrives; a lower value afterwards proves that the slide
        // wasn't stopped.
        const float at = leaving->getPosition().y;

        MZLayer* shown = layerWithMenu();
        eng::RefPtr<MZLayer> keepShown(shown);
        if (tweenShow) {
            director->showPopupTween(shown);
        } else {
            director->showPopup(shown);
        }
        harness.step(6);
        EXPECT_LT(leaving->getPosition().y, at) << "still sliding (tween show " << tweenShow << ")";
        EXPECT_EQ(called, 0);

        // 48 frames since the hide began and 36, or 0.6 s, since the new popup was shown. Both
        // slides are over, so the new popup's menu must be on in the tween round as well.
        harness.step(30);  // past the slide's end
        EXPECT_EQ(called, 1) << tweenShow;
        EXPECT_EQ(leaving->getParent(), nullptr) << tweenShow;
        EXPECT_EQ(leavingBackground->getParent(), nullptr) << tweenShow;
        EXPECT_EQ(shown->getParent(), scene()) << "the new popup stays (tween show " << tweenShow << ")";
        // The two nodes left are the new popup and its background.
        EXPECT_EQ(childrenAt(scene(), MZSceneDirector::POPUP_Z_ORDER).size(), 2u) << tweenShow;
        EXPECT_FALSE(shown->isPaused()) << tweenShow;
        EXPECT_TRUE(menuOn(shown)) << tweenShow;
        EXPECT_TRUE(main->isPaused()) << "the scene stays paused under the new popup (" << tweenShow << ")";

        director->hidePopup();
        EXPECT_EQ(shown->getParent(), nullptr) << tweenShow;
        EXPECT_FALSE(main->isPaused()) << tweenShow;
        EXPECT_TRUE(menuOn(main)) << tweenShow;
    }
}

// The callback reports the end of a slide, so with no popup there is nothing to report. Code that
// waits for it must know that a popup is open; 40 frames outlast the 0.5 s a slide takes.
TEST_F(MZSceneDirectorTest, ATweenHideWithNothingOpenNeverCallsBack) {
    change("A");
    int called = 0;
    director->hidePopupTween([&] { ++called; });
    harness.step(40);
    EXPECT_EQ(called, 0);
}

// No step runs between the two calls, so the popup is still at (0, -320), where the hide would
// take it. With no way to go it is made invisible at once, yet it is removed only after the hide's
// usual time.
TEST_F(MZSceneDirectorTest, HidingAPopupThatStandsAtTheEndOffsetMakesItInvisible) {
    change("A");
    MZLayer* popup = MZLayer::create();
    eng::RefPtr<MZLayer> keep(popup);
    director->showPopupTween(popup);  // placed at (0, -H), the default end offset
    director->hidePopupTween();
    EXPECT_FALSE(popup->isVisible());
    harness.step(32);
    EXPECT_EQ(popup->getParent(), nullptr);
}

// Popups go with the scene they were shown on. A stale entry in the stack would let the hide call
// back, or keep B paused after its own single popup is hidden.
TEST_F(MZSceneDirectorTest, ASceneChangeLeavesThePopupStackEmpty) {
    change("A");
    director->showPopup(layerWithMenu());
    director->showPopup(layerWithMenu());
    change("B");
    int called = 0;
    director->hidePopupTween([&] { ++called; });
    harness.step(40);
    EXPECT_EQ(called, 0) << "the new scene starts with no popups";
    EXPECT_FALSE(mains["B"]->isPaused());

    director->showPopup(MZLayer::create());
    EXPECT_TRUE(mains["B"]->isPaused());
    director->hidePopup();
    EXPECT_FALSE(mains["B"]->isPaused());
}

// No scene is open here, so the flag can be used before the first change.
TEST_F(MZSceneDirectorTest, TheProcessingFlagIsOnlySetAndCleared) {
    director->showProcessing();
    EXPECT_TRUE(director->getIsProcessing());
    director->hideProcessing();
    EXPECT_FALSE(director->getIsProcessing());
}

// After one change the previous key is still empty. Leave then pauses the scene and its main layer
// but adds no child, which the count taken beforehand checks; become undoes the pause.
TEST_F(MZSceneDirectorTest, LeaveAfterTheFirstChangePausesWithoutATouchLayer) {
    change("A");
    const std::size_t children = scene()->getChildrenCount();
    director->leave();
    EXPECT_TRUE(director->getIsLeave());
    EXPECT_TRUE(scene()->isPaused());
    EXPECT_TRUE(mains["A"]->isPaused());
    EXPECT_EQ(scene()->getChildrenCount(), children);

    director->become();
    EXPECT_FALSE(director->getIsLeave());
    EXPECT_FALSE(scene()->isPaused());
    EXPECT_FALSE(mains["A"]->isPaused());
}

// From the second change on, leave also puts a layer over the scene to catch the touch that
// resumes it. Repeated calls are ignored, so one become is enough to remove it.
TEST_F(MZSceneDirectorTest, LeaveAfterTheSecondChangeAddsOneTouchToResumeLayer) {
    change("A");
    change("B");
    director->leave();
    director->leave();
    const auto layers = childrenAt(scene(), MZSceneDirector::LEAVE_LAYER_Z_ORDER);
    ASSERT_EQ(layers.size(), 1u) << "a second leave does nothing";
    EXPECT_NE(dynamic_cast<MZLayer*>(layers[0]), nullptr);
    EXPECT_TRUE(mains["B"]->isPaused());

    director->become();
    EXPECT_TRUE(childrenAt(scene(), MZSceneDirector::LEAVE_LAYER_Z_ORDER).empty());
    EXPECT_FALSE(mains["B"]->isPaused());
    director->become();  // a second become does nothing
    EXPECT_FALSE(director->getIsLeave());
}

// Simulates coming back with the main loop stopped: the begin of a touch is enough to restart the
// animation, remove the layer and resume the scene.
TEST_F(MZSceneDirectorTest, ATouchOnTheResumeLayerRestartsTheLoopAndBecomes) {
    change("A");
    change("B");
    int mainTouches = 0;
    mains["B"]->setTouchPointCallback([&](Vec2) { ++mainTouches; });
    director->leave();
    eng::Director::getInstance()->stopAnimation();

    harness.touchBegan(1, Vec2(100, 100));
    harness.step();
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
    EXPECT_FALSE(director->getIsLeave());
    EXPECT_TRUE(childrenAt(scene(), MZSceneDirector::LEAVE_LAYER_Z_ORDER).empty());
    // Resuming turns the main layer's own touch listener back on, so the touch that woke the scene
    // must be swallowed or it would also count as a tap there.
    harness.touchEnded(1, Vec2(100, 100));
    harness.step();
    EXPECT_EQ(mainTouches, 0) << "the resume layer swallowed the touch";
}

// Leave pauses the popup too, and become has to restore the state from before: the popup runs
// again and the main layer stays paused beneath it.
TEST_F(MZSceneDirectorTest, LeaveOverAPopupResumesOnlyThePopupOnBecome) {
    change("A");
    change("B");
    MZLayer* popup = MZLayer::create();
    director->showPopup(popup);
    director->leave();
    EXPECT_TRUE(popup->isPaused());
    const auto layers = childrenAt(scene(), MZSceneDirector::LEAVE_LAYER_Z_ORDER);
    ASSERT_EQ(layers.size(), 1u);
    const auto& drawn = scene()->getChildrenInDrawOrder();
    EXPECT_EQ(drawn.back(), layers[0]) << "the resume layer lies over every popup";

    director->become();
    EXPECT_FALSE(popup->isPaused());
    EXPECT_TRUE(mains["B"]->isPaused());
}

// Become acts only after a leave. A scene paused through pauseScene() doesn't set the leave flag,
// so become leaves that pause in place.
TEST_F(MZSceneDirectorTest, BecomeWithoutLeaveDoesNothing) {
    change("A");
    director->pauseScene();
    director->become();
    EXPECT_TRUE(scene()->isPaused());
}

}  // namespace
