// MZLayer and MZScene on the real engine: the back key's arming, touches, pausing under a popup, the
// refresh fan-out, and a layer cancelling its scheduler work when it leaves the stage.
#include <gtest/gtest.h>

#include <memory>

#include "DisplayTestSupport.h"
#include "display/MZAlignmentMenu.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/app/TransitionFade.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/LayerColor.h"
#include "engine/sprite/Sprite.h"
#include "scheduling/MZScheduler.h"

namespace {

using eng::KeyCode;
using eng::Vec2;

// Each test gets its own harness and its own counting director, whose backs field tells how many
// back requests reached the director.
class MZLayerTest : public ::testing::Test {
protected:
    // The RefPtr takes a reference of its own on top of the one make() hands out; TearDown drops
    // the latter, so the director dies with the member.
    void SetUp() override {
        director = eng::RefPtr<dtest::CountingDirector>(dtest::CountingDirector::make());
    }
    void TearDown() override { director->release(); }

    // Shows `scene` at once and lets it enter.
    void show(eng::Scene* scene) {
        eng::Director::getInstance()->runWithScene(scene);
        harness.step();
    }
    // Sends a release with no press before it: the layer acts on the release, so that is enough to
    // trigger the back key.
    void release(KeyCode key) {
        harness.keyReleased(key);
        harness.step();
    }
    // Begins and ends touch 1 in separate frames, so a layer sees an ordinary press and lift, not
    // both in one step.
    void tap(Vec2 at) {
        harness.touchBegan(1, at);
        harness.step();
        harness.touchEnded(1, at);
        harness.step();
    }

    // Declared before the director so that it is built first and destroyed last: the director's
    // reference is dropped while the engine is still up.
    eng::Harness harness;
    eng::RefPtr<dtest::CountingDirector> director;
};

// A new layer registers no listener until one of its setEnable methods or a touch callback asks
// for it, so the listener getters return null and callers must check them.
TEST_F(MZLayerTest, StartsDisarmedWithoutListenersOrLists) {
    MZLayer* layer = MZLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->getIsEnabledBackScene());
    EXPECT_EQ(layer->getListenerBackSceneKey(), nullptr);
    EXPECT_EQ(layer->getListenerSingleTouch(), nullptr);
    EXPECT_EQ(layer->getListenerMultiTouch(), nullptr);
    EXPECT_TRUE(layer->getPauseChildVec().empty());
    EXPECT_TRUE(layer->getMenuChildVec().empty());
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
}

// Two separate things are needed for the back key: the listener, switched on by
// setEnableBackScene, and the armed flag, which is raised when the enter transition ends. Waiting
// for the end keeps a key press during the fade from starting a second scene change.
TEST_F(MZLayerTest, TheBackKeyIsArmedOnlyOnceTheEnterTransitionHasFinished) {
    // Gives the fade a running scene to leave.
    MZLayer* old = MZLayer::create();
    show(dtest::sceneWith(old));
    MZLayer* layer = MZLayer::create();
    layer->setEnableBackScene(true);
    EXPECT_FALSE(layer->getIsEnabledBackScene()) << "switching the listener on does not arm it";

    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(0.4f, dtest::sceneWith(layer)));
    harness.step(2);
    EXPECT_TRUE(layer->isRunning());
    EXPECT_FALSE(layer->getIsEnabledBackScene()) << "the fade is still running";
    EXPECT_FALSE(old->getIsEnabledBackScene()) << "the old layer disarms when its exit starts";

    // Frames last 1/60 s, so 2 + 30 steps make about 0.53 s, well past the 0.4 s fade.
    harness.step(30);
    EXPECT_TRUE(layer->getIsEnabledBackScene());
    release(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(director->backs, 1);
}

// The listener is still registered here, so the key does reach the layer; the cleared flag alone
// stops it from asking the director to go back.
TEST_F(MZLayerTest, AReleaseOnADisarmedLayerDoesNothing) {
    MZLayer* layer = MZLayer::create();
    layer->setEnableBackScene(true);
    show(dtest::sceneWith(layer));
    layer->setIsEnabledBackScene(false);
    release(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(director->backs, 0);
}

// Reuses the whole MZLayerTest setup and only adds the key as a parameter.
class MZLayerBackKeyTest : public MZLayerTest, public ::testing::WithParamInterface<KeyCode> {};

// Arming works for one release: the layer clears its flag as it passes the key on, so a quick
// second press can't go back twice. The count runs 1, still 1 while disarmed, then 2 after the
// flag is set by hand.
TEST_P(MZLayerBackKeyTest, EachArmingHandsOneReleaseToTheDirector) {
    MZLayer* layer = MZLayer::create();
    layer->setEnableBackScene(true);
    show(dtest::sceneWith(layer));
    ASSERT_TRUE(layer->getIsEnabledBackScene());

    release(GetParam());
    EXPECT_EQ(director->backs, 1);
    EXPECT_FALSE(layer->getIsEnabledBackScene());
    release(GetParam());
    EXPECT_EQ(director->backs, 1) << "disarmed until armed again";

    layer->setIsEnabledBackScene(true);
    release(GetParam());
    EXPECT_EQ(director->backs, 2);
}

INSTANTIATE_TEST_SUITE_P(EscapeAndBackspace, MZLayerBackKeyTest,
                         ::testing::Values(KeyCode::KEY_ESCAPE, KeyCode::KEY_BACKSPACE),
                         [](const auto& info) {
                             // The generator gives each case a readable name; gtest requires these
                             // to be unique and free of spaces and punctuation.
                             return std::string(info.param == KeyCode::KEY_ESCAPE ? "escape" : "backspace");
                         });

// An ignored key must not use up the arming, or a stray Enter would leave the back key dead for
// the rest of the layer's stay.
TEST_F(MZLayerTest, OtherKeysAndPressesAreIgnoredAndLeaveTheLayerArmed) {
    MZLayer* layer = MZLayer::create();
    layer->setEnableBackScene(true);
    show(dtest::sceneWith(layer));
    for (KeyCode key : {KeyCode::KEY_ENTER, KeyCode::KEY_SPACE, KeyCode::KEY_MENU, KeyCode::KEY_TAB}) {
        release(key);
    }
    // Even the right key counts only on its release, so the press alone changes neither the
    // counter nor the flag.
    harness.keyPressed(KeyCode::KEY_ESCAPE);
    harness.step();
    EXPECT_EQ(director->backs, 0);
    EXPECT_TRUE(layer->getIsEnabledBackScene());
}

// Unregistering the listener leaves the flag alone. That is why switching it on again, with no new
// enter and no call to setIsEnabledBackScene, is enough for the next release to count.
TEST_F(MZLayerTest, SwitchingTheBackKeyOffUnregistersItsListener) {
    MZLayer* layer = MZLayer::create();
    layer->setEnableBackScene(true);
    show(dtest::sceneWith(layer));
    layer->setEnableBackScene(false);
    EXPECT_EQ(layer->getListenerBackSceneKey(), nullptr);
    release(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(director->backs, 0);
    EXPECT_TRUE(layer->getIsEnabledBackScene()) << "the layer stays armed; it only stops listening";

    layer->setEnableBackScene(true);
    release(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(director->backs, 1);
}

// Showing a popup disables the main layer's listener but keeps it registered and the layer armed.
// Once the popup is hidden, the main layer can therefore answer the next release without being
// armed again.
TEST_F(MZLayerTest, UnderAPopupOnlyThePopupAnswersTheBackKey) {
    MZLayer* main = MZLayer::create();
    main->setEnableBackScene(true);
    // The builder wraps this one layer on each call, so the key is good for a single change.
    director->addSceneMethod([main] { return dtest::sceneWith(main); }, "Main");
    director->changeScene("Main");
    harness.step();

    MZLayer* popup = MZLayer::create();
    popup->setEnableBackScene(true);
    director->showPopup(popup);
    harness.step();
    ASSERT_TRUE(popup->getIsEnabledBackScene()) << "a popup added to a running scene arms at once";
    EXPECT_FALSE(main->getListenerBackSceneKey()->isEnabled());

    release(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(director->backs, 1);
    EXPECT_FALSE(popup->getIsEnabledBackScene());
    EXPECT_TRUE(main->getIsEnabledBackScene()) << "the main layer never heard the key";

    // The second release goes to the main layer: the counter moves from 1 to 2 and this time the
    // main layer's own flag is used up.
    director->hidePopup();
    release(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(director->backs, 2);
    EXPECT_FALSE(main->getIsEnabledBackScene());
}

// Both layers listen for single touches, and the one higher in z order is asked first. It claims
// the touch without testing its position, so a layer with a callback blocks the single-touch
// layers beneath it.
TEST_F(MZLayerTest, ATouchOnALayerWithACallbackIsReportedOnceAndSwallowed) {
    MZLayer* below = MZLayer::create();
    MZLayer* above = MZLayer::create();
    std::vector<Vec2> belowTouches, aboveTouches;
    below->setTouchPointCallback([&](Vec2 p) { belowTouches.push_back(p); });
    above->setTouchPointCallback([&](Vec2 p) { aboveTouches.push_back(p); });
    EXPECT_NE(above->getListenerSingleTouch(), nullptr) << "the callback switches single touch on";
    MZScene* scene = dtest::sceneWith(below);
    scene->addChild(above, 10);
    show(scene);

    tap(Vec2(100, 50));
    // A tap is a begin and an end, yet the callback runs once for the pair.
    ASSERT_EQ(aboveTouches.size(), 1u);
    EXPECT_EQ(aboveTouches[0], Vec2(100, 50));
    EXPECT_TRUE(belowTouches.empty()) << "the touch is claimed wherever it lies and not passed below";
}

// Position in the z order alone blocks nothing; the listener does. The lower layer's count goes to
// 1 with no listener above, stays 1 while the upper one listens, and reaches 2 after it stops.
TEST_F(MZLayerTest, ALayerWithoutSingleTouchDoesNotClaimTouches) {
    MZLayer* below = MZLayer::create();
    std::vector<Vec2> touches;
    below->setTouchPointCallback([&](Vec2 p) { touches.push_back(p); });
    MZLayer* above = MZLayer::create();
    MZScene* scene = dtest::sceneWith(below);
    scene->addChild(above, 10);
    show(scene);

    tap(Vec2(10, 20));
    EXPECT_EQ(touches.size(), 1u);

    // No callback is set on this layer: the listener by itself is enough to claim the touch.
    above->setEnableSingleTouch(true);
    tap(Vec2(10, 20));
    EXPECT_EQ(touches.size(), 1u) << "switched on, the upper layer swallows the touch";
    above->setEnableSingleTouch(false);
    EXPECT_EQ(above->getListenerSingleTouch(), nullptr);
    tap(Vec2(10, 20));
    EXPECT_EQ(touches.size(), 2u);
}

// Follows which touches begin, move and end on it.
class TouchTrackingLayer : public MZLayer {
public:
    static TouchTrackingLayer* make() { return eng::createAutoreleased<TouchTrackingLayer>(); }
    // Asks the base class about each ending touch. onTouchBegan is deliberately not overridden
    // here, since the base version has to note which touch is the current one.
    void onTouchEnded(eng::Touch* touch, eng::Event*) override {
        ends.push_back(getIsCurrentSingleTouch(touch));
    }
    // Adds the number of touches in the call, not the number of calls, as one multi-touch event
    // can carry several.
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) override {
        multiBegan += static_cast<int>(touches.size());
    }
    // One entry for each ended touch, in order of ending: true if it was the current one.
    std::vector<bool> ends;
    int multiBegan = 0;

protected:
    TouchTrackingLayer() = default;
    // The constructor is protected, so the factory template must be a friend to build the object.
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);
};

// A later touch takes over as the current one. Touch 2 begins after touch 1, so the end of 1
// records false and the end of 2 records true, although 1 was on the layer first.
TEST_F(MZLayerTest, TheCurrentTouchIsTheOneThatBeganLast) {
    TouchTrackingLayer* layer = TouchTrackingLayer::make();
    layer->setEnableSingleTouch(true);
    show(dtest::sceneWith(layer));

    harness.touchBegan(1, Vec2(10, 10));
    harness.step();
    harness.touchBegan(2, Vec2(20, 20));
    harness.step();
    harness.touchEnded(1, Vec2(10, 10));
    harness.touchEnded(2, Vec2(20, 20));
    harness.step();
    EXPECT_EQ(layer->ends, (std::vector<bool>{false, true}));
}

// Single-touch listeners are served before multi-touch ones whatever the z order, so a swallowing
// layer at the back can starve a multi-touch layer in front of it.
TEST_F(MZLayerTest, MultiTouchGoesToTheMultiTouchHandlersWithoutSwallowing) {
    TouchTrackingLayer* layer = TouchTrackingLayer::make();
    layer->setEnableMultiTouch(true);
    ASSERT_NE(layer->getListenerMultiTouch(), nullptr);
    MZLayer* below = MZLayer::create();
    int belowTouches = 0;
    below->setTouchPointCallback([&](Vec2) { ++belowTouches; });
    MZScene* scene = dtest::sceneWith(below);
    scene->addChild(layer, 10);
    show(scene);

    tap(Vec2(5, 5));
    EXPECT_EQ(layer->multiBegan, 0) << "the single-touch layer below swallowed it first";
    // Removes only the listener; with nobody swallowing the tap, it now gets through to the
    // multi-touch layer.
    below->setEnableSingleTouch(false);
    tap(Vec2(5, 5));
    EXPECT_EQ(layer->multiBegan, 1);
    layer->setEnableMultiTouch(false);
    tap(Vec2(5, 5));
    EXPECT_EQ(layer->multiBegan, 1);
}

// Pausing a layer doesn't spread to all its children. Nodes have to be put in the pause list and
// menus in the menu list; a child in neither list keeps running, as `unlisted` shows.
TEST_F(MZLayerTest, PauseStopsTheListedNodesMenusAndListenersAndResumeRestartsThem) {
    MZLayer* layer = MZLayer::create();
    layer->setEnableBackScene(true);
    layer->setEnableSingleTouch(true);
    eng::Node* listed = eng::Node::create();
    eng::Node* unlisted = eng::Node::create();
    MZAlignmentMenu* menu = MZAlignmentMenu::create();
    layer->addChild(listed);
    layer->addChild(unlisted);
    layer->addChild(menu);
    layer->getPauseChildVec().pushBack(listed);
    layer->getMenuChildVec().pushBack(menu);
    show(dtest::sceneWith(layer));

    layer->pause();
    EXPECT_TRUE(layer->isPaused());
    EXPECT_TRUE(listed->isPaused());
    EXPECT_FALSE(unlisted->isPaused());
    // Menus are switched by their enabled state, listeners likewise: they stay registered, so
    // resume can turn the same objects back on.
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(layer->getListenerBackSceneKey()->isEnabled());
    EXPECT_FALSE(layer->getListenerSingleTouch()->isEnabled());

    layer->resume();
    EXPECT_FALSE(layer->isPaused());
    EXPECT_FALSE(listed->isPaused());
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(layer->getListenerBackSceneKey()->isEnabled());
    EXPECT_TRUE(layer->getListenerSingleTouch()->isEnabled());
}

// The scene picks its children by the engine's layer type, not by MZLayer. That matters for the
// coloured backgrounds behind popups, which are plain LayerColor nodes and must stop as well.
TEST_F(MZLayerTest, ScenePausesEveryLayerChildButNoOtherNode) {
    MZLayer* main = MZLayer::create();
    MZScene* scene = dtest::sceneWith(main);
    eng::LayerColor* colour = eng::LayerColor::create(eng::Color4B(0, 0, 0, 127));
    eng::Sprite* sprite = eng::Sprite::create();
    scene->addChild(colour, 9000);
    scene->addChild(sprite);
    show(scene);

    scene->pause();
    EXPECT_TRUE(scene->isPaused());
    EXPECT_TRUE(main->isPaused());
    EXPECT_TRUE(colour->isPaused());
    EXPECT_FALSE(sprite->isPaused());
    scene->resume();
    EXPECT_FALSE(scene->isPaused());
    EXPECT_FALSE(main->isPaused());
    EXPECT_FALSE(colour->isPaused());
}

// The lookup needs both the name and the type. An empty scene and a plain engine layer under the
// right name both give null, and an MZLayer under another name isn't mistaken for the main one.
TEST_F(MZLayerTest, TheMainLayerIsTheMZLayerNamedSceneMainLayer) {
    MZScene* empty = MZScene::create();
    EXPECT_EQ(empty->getMainLayer(), nullptr);

    MZScene* wrongKind = MZScene::create();
    wrongKind->addChild(eng::Layer::create(), -100, "sceneMainLayer");
    EXPECT_EQ(wrongKind->getMainLayer(), nullptr);

    MZLayer* main = MZLayer::create();
    MZScene* scene = dtest::sceneWith(main);
    scene->addChild(MZLayer::create(), 0, "other");
    EXPECT_EQ(scene->getMainLayer(), main);
}

// A null layer yields no scene at all, not an empty one, so callers must check the result.
TEST_F(MZLayerTest, ASceneBuiltWithAMainLayerHoldsItNamedAtTheBack) {
    EXPECT_EQ(MZScene::createWithMainLayer(nullptr), nullptr);

    MZLayer* main = MZLayer::create();
    MZScene* scene = MZScene::createWithMainLayer(main);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getMainLayer(), main);
    EXPECT_EQ(main->getParent(), scene);
    EXPECT_EQ(main->getName(), MZScene::MAIN_LAYER_NAME);
    // A negative order keeps the layer behind children added later with the default order of 0.
    EXPECT_EQ(main->getLocalZOrder(), -100);
}

// The scene goes through its MZLayers in child order. A product refresh is followed by a live skin
// refresh, in two full passes: all layers get the first before any gets the second.
TEST_F(MZLayerTest, SceneRefreshesReachTheMainLayerAndEveryPopup) {
    std::vector<std::string> journal;
    dtest::JournalLayer* main = dtest::JournalLayer::make("main", &journal);
    director->addSceneMethod([main] { return dtest::sceneWith(main); }, "Journal");
    director->changeScene("Journal");
    harness.step();
    director->showPopup(dtest::JournalLayer::make("first", &journal));
    director->showPopup(dtest::JournalLayer::make("second", &journal));
    // A plain node among the children shows that the fan-out skips what isn't an MZLayer.
    director->getCurrentScene()->addChild(eng::Node::create());

    director->getCurrentScene()->updateProduct();
    EXPECT_EQ(journal, (std::vector<std::string>{"main:product", "first:product", "second:product",
                                                 "main:live", "first:live", "second:live"}));
    journal.clear();
    director->getCurrentScene()->updateLiveSkin();
    EXPECT_EQ(journal, (std::vector<std::string>{"main:live", "first:live", "second:live"}));
}

// The switch covers single-touch listeners as well as menus, and it works on a scene that isn't
// running. The menu isn't even a child here: its place in the menu list is what counts.
TEST_F(MZLayerTest, SceneMenuSwitchingReachesEveryMZLayer) {
    MZLayer* main = MZLayer::create();
    MZAlignmentMenu* menu = MZAlignmentMenu::create();
    main->getMenuChildVec().pushBack(menu);
    MZLayer* other = MZLayer::create();
    other->setEnableSingleTouch(true);
    MZScene* scene = dtest::sceneWith(main);
    scene->addChild(other);
    scene->setEnableAllMenu(false);
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(other->getListenerSingleTouch()->isEnabled());
    scene->setEnableAllMenu(true);
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(other->getListenerSingleTouch()->isEnabled());
}

// Puts one job of each kind on the layer, then removes it before the first step, so even the
// per-frame job must not run once. Jobs bound to another layer or to no target have to survive.
TEST_F(MZLayerTest, ALayerLeavingTheStageCancelsAllOfItsSchedulerWork) {
    MZLayer* layer = MZLayer::create();
    MZLayer* bystander = MZLayer::create();
    MZScene* scene = dtest::sceneWith(layer);
    scene->addChild(bystander);
    show(scene);

    int layerCalls = 0, bystanderCalls = 0, globalCalls = 0;
    MZScheduler::getInstance(layer)->scheduleOnce([&] { ++layerCalls; }, 0.5f);
    MZScheduler::getInstance(layer)->scheduleTween([&](float) { ++layerCalls; }, 1.0f, 0, 1);
    MZScheduler::getInstance(layer)->scheduleTween([&](Vec2) { ++layerCalls; }, 1.0f, Vec2(), Vec2(1, 1));
    MZScheduler::getInstance(layer)->scheduleInterval([&](float) { ++layerCalls; }, 0.25f);
    MZScheduler::getInstance(layer)->schedule([&](float) { ++layerCalls; });
    MZScheduler::getInstance(layer)->scheduleCount([&](unsigned) { ++layerCalls; }, 0.2f, 3);
    MZScheduler::getInstance(bystander)->scheduleOnce([&] { ++bystanderCalls; }, 0.5f);
    // Without a target the job belongs to no node, so no layer's exit cancels it.
    MZScheduler::getInstance()->scheduleOnce([&] { ++globalCalls; }, 0.5f);

    // Watch the layer's life: with no schedule left holding it, it goes once its parent lets it go.
    eng::RefPtr<MZLayer> watch(layer);
    layer->removeFromParentAndCleanup(true);
    // 90 frames are 1.5 s, longer than the 1 s tweens and the 0.5 s delays, so anything left over
    // would have shown up in the counters.
    harness.step(90);
    EXPECT_EQ(layerCalls, 0);
    EXPECT_EQ(bystanderCalls, 1);
    EXPECT_EQ(globalCalls, 1);
    // The one reference left is the test's own `watch`; a job still holding its target would push
    // the count to 2 or more.
    EXPECT_EQ(watch->getReferenceCount(), 1u) << "no schedule holds the layer any more";
}

// Listeners go when the layer leaves the stage, even if it is removed without cleanup. The two
// that vanish are the back key and single touch ones.
TEST_F(MZLayerTest, ALayerLeavingTheStageDropsItsOwnListenersOnly) {
    MZLayer* layer = MZLayer::create();
    layer->setEnableBackScene(true);
    layer->setEnableSingleTouch(true);
    MZAlignmentMenu* menu = MZAlignmentMenu::create();
    layer->addChild(menu);
    show(dtest::sceneWith(layer));
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    // Taken after the scene is shown, so the layer's and the menu's listeners are already in the
    // count.
    const std::size_t before = dispatcher->getListenerCount();

    eng::RefPtr<MZLayer> keep(layer);
    layer->removeFromParentAndCleanup(false);
    EXPECT_EQ(dispatcher->getListenerCount(), before - 2) << "the menu's own listener stays registered";
    EXPECT_EQ(layer->getListenerBackSceneKey(), nullptr);
    EXPECT_EQ(layer->getListenerSingleTouch(), nullptr);
}

// A texture that only the texture cache holds, for watching the purge.
std::string cacheLonelyTexture() {
    const std::string path =
        dtest::writePicture(dtest::scratchDir() + "lonely.png", 4, 4, eng::Color4B(0, 255, 0, 255),
                            eng::Color4B(0, 255, 0, 255), 0);
    eng::TextureCache::getInstance()->addImage(path);
    // Drops the autoreleased reference to the texture. Until then something besides the cache
    // holds it, and a purge of unused textures would spare it.
    eng::AutoreleasePool::current().drain();
    return path;
}

// The purge is delayed, not done inside the enter: the texture is still cached after the first
// frame and gone 8 frames, about 0.13 s, later.
TEST_F(MZLayerTest, CleanupTexturesOnEnterPurgesUnusedTexturesShortlyAfterTheEnter) {
    const std::string path = cacheLonelyTexture();
    MZLayer* layer = MZLayer::create();
    layer->setCleanupTexturesOnEnter(true);
    show(dtest::sceneWith(layer));
    EXPECT_NE(eng::TextureCache::getInstance()->getTextureForKey(path), nullptr);
    harness.step(8);
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureForKey(path), nullptr);
}

// The counterpart of the test above: 30 frames, half a second, are ample time for a purge to show
// if one had been scheduled.
TEST_F(MZLayerTest, WithoutCleanupTexturesOnEnterNoPurgeIsScheduled) {
    const std::string path = cacheLonelyTexture();
    show(dtest::sceneWith(MZLayer::create()));
    harness.step(30);
    EXPECT_NE(eng::TextureCache::getInstance()->getTextureForKey(path), nullptr);
    // The texture is still cached here, so it is cleared by hand and not left for a later test to
    // find.
    eng::TextureCache::getInstance()->removeAllTextures();
}

}  // namespace
