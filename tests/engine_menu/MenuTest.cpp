// Menus and sprite menu items driven by touches through the headless harness: activation on release,
// sliding off and back, refusals, the hit test in item space, switching off mid-touch, and the items'
// images, opacity and colour.
#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

using namespace eng;

namespace {

// A w x h point sprite of one colour.
Sprite* block(float w, float h, Color4B colour = Color4B(255, 255, 255, 255)) {
    // The sizes are cut to whole pixels, so a fractional width would shrink the image and the
    // item's hit box with it. The tests pass whole numbers and count on exact edges.
    Image image(static_cast<int>(w), static_cast<int>(h), colour);
    return Sprite::createWithTexture(Texture::createWithImage(image));
}

// Each test starts with a running scene that holds one menu with one item, and under it a layer
// that takes whatever the menu declines. A touch therefore shows up in exactly one place: as a
// selection or firing of the item, or as a rise in underBegan.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        // A layer under the menu that claims whatever the menu leaves.
        Layer* under = Layer::create();
        // This listener claims and swallows every touch that reaches it, so underBegan counts the
        // touches nobody above it took.
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++underBegan;
            return true;
        };
        // Scene-graph priority ties the listener to its layer's place in the drawing order, so
        // touches are offered to what is drawn above it first.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                              under);
        // The order -1 keeps the layer beneath the menu. Above the menu it would claim each touch
        // first and the item would never be selected.
        scene->addChild(under, -1);

        // The selected image differs in colour but not in size, so pressing the item does not
        // change the area it covers.
        item = MenuItemSprite::create(block(40, 20), block(40, 20, Color4B(255, 0, 0, 255)),
                                      [this](Ref* sender) {
                                          ++fired;
                                          lastSender = sender;
                                      });
        item->setPosition(100, 50);  // covers x 80..120, y 40..60
        menu = Menu::create(item);
        scene->addChild(menu);
        Director::getInstance()->runWithScene(scene);
        // One frame runs here so that the scene is on stage before a test sends its first touch.
        h.step();
    }
    // This helper and the two below feed one touch event and then run a frame, so a test can check
    // the outcome right after the call. The shared default id makes a plain begin, move and end
    // belong to the same finger.
    void begin(Vec2 p, intptr_t id = 1) {
        h.touchBegan(id, p);
        h.step();
    }
    void move(Vec2 p, intptr_t id = 1) {
        h.touchMoved(id, p);
        h.step();
    }
    void end(Vec2 p, intptr_t id = 1) {
        h.touchEnded(id, p);
        h.step();
    }

    // The harness is a member, so it exists before SetUp builds the scene and, being declared
    // first, is destroyed after the other members. Touch points are in the 200 x 100 space, not
    // the 400 x 200 one.
    Harness h{Size(400, 200), Size(200, 100), 2};
    // The scene, menu and item pointers hold no reference of their own. A test that takes the menu
    // off the scene must retain it first if it wants to use it afterwards.
    Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItemSprite* item = nullptr;
    int fired = 0;
    int underBegan = 0;
    Ref* lastSender = nullptr;
};

TEST_F(MenuTest, AnItemFiresOnReleaseOnlyWithItselfAsSender) {
    begin(Vec2(100, 50));
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(menu->getState(), Menu::State::TrackingTouch);
    EXPECT_EQ(menu->getSelectedItem(), item);
    EXPECT_TRUE(item->isSelected());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_EQ(underBegan, 0);  // claimed and swallowed

    // The finger moves but stays inside x 80..120, y 40..60, so the selection holds and the
    // release below still fires.
    move(Vec2(105, 52));
    EXPECT_EQ(fired, 0);
    end(Vec2(105, 52));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(lastSender, item);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getSelectedImage()->isVisible());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
}

TEST_F(MenuTest, SlidingOffUnselectsAndAReleaseOffTheItemDoesNotFire) {
    begin(Vec2(100, 50));
    // x 150 lies beyond the item's right edge at 120. The item is dropped at once, while the
    // finger is still down.
    move(Vec2(150, 50));
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    end(Vec2(150, 50));
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);

    // Off and back on again: the release fires.
    begin(Vec2(100, 50));
    move(Vec2(10, 10));
    // This point is one unit inside the right edge (120) and the bottom edge (40). The item is
    // selected again without a new touch, so the menu must go on following the finger after it has
    // left the item.
    move(Vec2(119, 41));
    EXPECT_TRUE(item->isSelected());
    end(Vec2(119, 41));
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, ACancelledTouchOnlyUnselects) {
    begin(Vec2(100, 50));
    // The touch is cancelled at the very point where a release would fire, so only the kind of
    // event can make the difference.
    h.touchCancelled(1, Vec2(100, 50));
    h.step();
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
}

// One way for the menu to decline a touch. The name becomes part of the test's name, so it may
// hold only letters and digits; prepare runs after SetUp and before the touch. As prepare is a
// plain function pointer, its lambdas cannot capture and get all they need as arguments.
struct Refusal {
    const char* name;
    void (*prepare)(Menu* menu, MenuItemSprite* item, Scene* scene);
    Vec2 at;
};

// The parameter interface is mixed in beside MenuTest, so the cases get the same scene as the
// plain tests.
class MenuRefusal : public MenuTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MenuRefusal, TheTouchPassesToTheLayerBelowAndNothingFires) {
    GetParam().prepare(menu, item, scene);
    begin(GetParam().at);
    // A count of 1 shows that the touch was neither claimed nor swallowed on its way down.
    EXPECT_EQ(underBegan, 1);
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
    EXPECT_FALSE(item->isSelected());
    end(GetParam().at);
    EXPECT_EQ(fired, 0);
}

// The last two cases change nothing and only miss narrowly: x 121 is one past the right edge at
// 120, and y 39 is one under the bottom edge at 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuRefusal,
    ::testing::Values(Refusal{"disabledMenu", [](Menu* m, MenuItemSprite*, Scene*) { m->setEnabled(false); },
                              Vec2(100, 50)},
                      Refusal{"invisibleMenu", [](Menu* m, MenuItemSprite*, Scene*) { m->setVisible(false); },
                              Vec2(100, 50)},
                      Refusal{"invisibleAncestor",
                              [](Menu* m, MenuItemSprite*, Scene* s) {
                                  Node* holder = Node::create();
                                  // The extra reference keeps the menu alive between leaving the
                                  // scene and joining the holder, when no parent owns it. Removing
                                  // it without cleanup makes this a move to another parent rather
                                  // than the end of the menu's use.
                                  m->retain();
                                  m->removeFromParentAndCleanup(false);
                                  holder->addChild(m);
                                  m->release();
                                  s->addChild(holder);
                                  // The menu's own visible flag stays set and only its parent is
                                  // hidden, so checking the menu's flag alone would let the touch
                                  // through.
                                  holder->setVisible(false);
                              },
                              Vec2(100, 50)},
                      Refusal{"disabledItem", [](Menu*, MenuItemSprite* i, Scene*) { i->setEnabled(false); },
                              Vec2(100, 50)},
                      Refusal{"invisibleItem", [](Menu*, MenuItemSprite* i, Scene*) { i->setVisible(false); },
                              Vec2(100, 50)},
                      Refusal{"besideTheItem", [](Menu*, MenuItemSprite*, Scene*) {}, Vec2(121, 50)},
                      Refusal{"belowTheItem", [](Menu*, MenuItemSprite*, Scene*) {}, Vec2(100, 39)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, ASecondTouchIsRefusedWhileOneIsTracked) {
    begin(Vec2(100, 50), 1);
    // The second finger lands inside the item too (110 is within 80..120, 55 within 40..60), so it
    // is refused only because the first is being tracked. The refusal hands it to the layer below.
    begin(Vec2(110, 55), 2);
    EXPECT_EQ(underBegan, 1);
    // Lifting the refused finger must not count as a release of the first one, which fires by
    // itself two lines on.
    end(Vec2(110, 55), 2);
    EXPECT_EQ(fired, 0);
    end(Vec2(100, 50), 1);
    EXPECT_EQ(fired, 1);
}

// The unscaled item spans x 80..120. Item scale 2 widens that to 60..140, so 135 hits and 141
// misses; 0.5 narrows it to 90..110, so 95 hits and 115 misses. Menu scale 0.6 maps the span to
// 48..72, so 65 hits and 100 misses.
TEST_F(MenuTest, TheHitTestHonoursTheItemsAndTheMenusScale) {
    struct Case {
        float itemScaleX, menuScaleX;
        Vec2 at;
        bool hits;
    };
    // The menu scales about its lower-left corner (anchor (0, 0)).
    const Case cases[] = {{1, 1, Vec2(119, 50), true},   {1, 1, Vec2(135, 50), false},
                          {2, 1, Vec2(135, 50), true},   {2, 1, Vec2(141, 50), false},
                          {0.5f, 1, Vec2(95, 50), true}, {0.5f, 1, Vec2(115, 50), false},
                          {1, 0.6f, Vec2(65, 50), true}, {1, 0.6f, Vec2(100, 50), false}};
    // The menu rows depend on this anchor. Scaling about the centre, x 100, would give the item
    // the span 88..112, and the last two rows would swap their results.
    menu->setAnchorPoint(Vec2(0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "item x " << c.itemScaleX << " menu x " << c.menuScaleX << " at " << c.at.x);
        item->setScaleX(c.itemScaleX);
        menu->setScaleX(c.menuScaleX);
        // The fixture's counter runs on through all the rows, so each row compares the change, not
        // the total.
        int before = fired;
        begin(c.at);
        end(c.at);
        EXPECT_EQ(fired - before, c.hits ? 1 : 0);
    }
}

// Items of equal order are tried from the last added to the first, while a lower order puts an
// item behind them however late it is added.
TEST_F(MenuTest, TheTopmostItemTakesTheTouch) {
    int second = 0, third = 0;
    auto* over = MenuItemSprite::create(block(40, 20), nullptr, [&](Ref*) { ++second; });
    over->setPosition(110, 50);  // overlaps the first item on x 90..120
    menu->addChild(over);
    begin(Vec2(100, 50));
    end(Vec2(100, 50));
    EXPECT_EQ(second, 1);
    EXPECT_EQ(fired, 0);

    auto* under = MenuItemSprite::create(block(40, 20), nullptr, [&](Ref*) { ++third; });
    under->setPosition(100, 50);
    menu->addChild(under, -1);  // added last but drawn first
    // x 95 lies in all three items: 90..130 for the upper one and 80..120 for the other two. Only
    // the order can decide between them.
    begin(Vec2(95, 50));
    end(Vec2(95, 50));
    EXPECT_EQ(second, 2);
    EXPECT_EQ(third, 0);
}

// The menu is changed between press and release. The release must still clear the selection and
// the state, or the item would stay pressed and the menu would keep waiting for a finger that is
// gone.
TEST_F(MenuTest, SwitchedOffOrHiddenMidTouchTheReleaseOnlyUnselects) {
    for (int hide = 0; hide < 2; ++hide) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        begin(Vec2(100, 50));
        ASSERT_TRUE(item->isSelected());
        if (hide)
            menu->setVisible(false);
        else
            menu->setEnabled(false);
        end(Vec2(100, 50));
        EXPECT_EQ(fired, 0);
        EXPECT_FALSE(item->isSelected());
        EXPECT_EQ(menu->getState(), Menu::State::Waiting);
        // Both switches are turned back on whichever was used, so the second pass and the final
        // tap start from a working menu.
        menu->setVisible(true);
        menu->setEnabled(true);
    }
    begin(Vec2(100, 50));
    end(Vec2(100, 50));
    EXPECT_EQ(fired, 1);
}

// The callback runs during the menu's own handling of the release and takes the menu off the scene
// there. The fixture holds no reference, so menu and item are not used again after that release.
TEST_F(MenuTest, ACallbackMayRemoveTheMenu) {
    item->setCallback([this](Ref*) {
        ++fired;
        menu->removeFromParent();
    });
    begin(Vec2(100, 50));
    end(Vec2(100, 50));
    EXPECT_EQ(fired, 1);
    h.step();
    begin(Vec2(100, 50));  // the menu is gone: the layer below gets it
    EXPECT_EQ(underBegan, 1);
}

TEST_F(MenuTest, LeavingTheStageMidTouchUnselects) {
    begin(Vec2(100, 50));
    // This reference keeps the menu and its item valid for the checks after the removal. It is
    // given back at the end of the test.
    menu->retain();
    menu->removeFromParent();
    // No frame runs between the removal and this check, so leaving the scene itself has to clear
    // the selection.
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
    end(Vec2(100, 50));
    EXPECT_EQ(fired, 0);
    menu->release();
}

// A menu subclass sees every touch through its overridden handlers.
class CountingMenu : public Menu {
public:
    static CountingMenu* create() { return createAutoreleased<CountingMenu>(); }
    // The call is counted and then passed on, and the base class's answer still decides whether
    // the touch is claimed.
    bool onTouchBegan(Touch* t, Event* e) override {
        ++began;
        return Menu::onTouchBegan(t, e);
    }
    void onTouchEnded(Touch* t, Event* e) override {
        ++ended;
        Menu::onTouchEnded(t, e);
    }
    int began = 0, ended = 0;
};

// The counters rise only if the menu's listener reaches the handlers through virtual calls; bound
// to the base versions, the item would fire but both counts would stay 0.
TEST_F(MenuTest, TheListenerCallsTheVirtualHandlers) {
    CountingMenu* counting = CountingMenu::create();
    int hits = 0;
    auto* other = MenuItemSprite::create(block(20, 20), nullptr, [&](Ref*) { ++hits; });
    other->setPosition(30, 30);
    counting->addChild(other);
    scene->addChild(counting);
    h.step();
    begin(Vec2(30, 30));
    end(Vec2(30, 30));
    EXPECT_EQ(counting->began, 1);
    EXPECT_EQ(counting->ended, 1);
    EXPECT_EQ(hits, 1);
    // A menu made without items still fills the 200 x 100 space from its origin, which is why the
    // item at (30, 30) is hit at that same scene point.
    EXPECT_EQ(counting->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(counting->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(counting->getContentSize(), Size(200, 100));
}

TEST(MenuItemSprite, ImagesSitAtTheOriginAndSizeTheItem) {
    Harness h;
    Sprite* normal = block(30, 12);
    // The anchor and position are first set to values other than (0, 0), so the checks below prove
    // that the item resets them.
    normal->setAnchorPoint(Vec2(0.5f, 0.5f));
    normal->setPosition(7, 7);
    auto* item = MenuItemSprite::create(normal, nullptr);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getContentSize(), Size(30, 12));
    EXPECT_EQ(normal->getParent(), item);
    EXPECT_EQ(normal->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(normal->getPosition(), Vec2(0, 0));

    // Without a selected image the normal one stays while pressed.
    item->selected();
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(normal->isVisible());
    item->unselected();

    // A new normal image replaces the old one and resizes the item; null is refused.
    Sprite* wider = block(50, 20);
    item->setNormalImage(wider);
    EXPECT_EQ(item->getContentSize(), Size(50, 20));
    EXPECT_EQ(normal->getParent(), nullptr);
    item->setNormalImage(nullptr);
    EXPECT_EQ(item->getNormalImage(), wider);

    // A selected image cannot stand in for the normal one: without a normal image no item is made
    // at all.
    EXPECT_EQ(MenuItemSprite::create(nullptr, block(5, 5)), nullptr);
}

TEST(MenuItemSprite, OpacityCascadesToAllDescendantsAndColourToTheImages) {
    Harness h;
    Sprite* normal = block(10, 10);
    Sprite* pressed = block(10, 10);
    Sprite* grandchild = block(4, 4);
    normal->addChild(grandchild);
    auto* item = MenuItemSprite::create(normal, pressed);
    item->setOpacity(128);
    EXPECT_EQ(normal->getDisplayedOpacity(), 128);
    EXPECT_EQ(pressed->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
    // 128 * 128 / 255 is about 64, with 1 allowed for rounding. Had the image passed its own
    // opacity on as well, the grandchild would drop to about 64 instead of staying at 128.
    normal->setOpacity(128);  // the image's own opacity multiplies, but only the item cascades
    EXPECT_NEAR(normal->getDisplayedOpacity(), 64, 1);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);

    // The colour is written to the images themselves, as getColor reads their own colour and not
    // one worked out from the parent.
    item->setColor(Color3B(10, 20, 30));
    EXPECT_EQ(normal->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(pressed->getColor(), Color3B(10, 20, 30));
}

}  // namespace
