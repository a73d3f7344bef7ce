/*
 * Plays a looping demonstration on the map layer. While the base class builds the layer,
 * createElements puts the map in guide mode, adds the caption, hand and check button, and starts a
 * repeating tick. That tick, updateGuideMovie, walks the script, queues the hand's taps and the
 * larva's steps, advances the blocks, and asks for the game scene again once the map reports the
 * level finished. listenerMenu breaks the loop by stopping the tick and switching the play-guide
 * mode off before it changes scene.
 */
#include "GamePlayGuideLayer.h"

#include "AppData.h"
#include "MapLayer.h"
#include "SceneDirector.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/menu/MenuItemSprite.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZAlignmentWriggleMenu.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"
#include "mezarinCppLibs/utils/MZDisplayUtils.h"
#include "mezarinCppLibs/utils/MZStringUtils.h"

namespace {

constexpr int GUIDE_Z = 0;
// Above GUIDE_Z, so neither the hand nor the caption can cover the check button.
constexpr int CHECK_MENU_Z = 100;

// The caption fades in a moment after the build.
constexpr float CAPTION_DELAY = 0.3f;
constexpr float CAPTION_FADE_SECONDS = 0.3f;

// The hand's tap: down to its rest position, touching, and back up.
constexpr float HAND_LIFT = 10;
constexpr float HAND_MOVE_SECONDS = 0.1f;
// A whole tap lasts 0.1 + 0.2 + 0.1 = 0.4 seconds and so fits in one 0.5 second cell; longer times
// would let the taps of two neighbouring "o" cells move the same sprite at once.
constexpr float HAND_TOUCH_SECONDS = 0.2f;

// The check button's late pop-in.
constexpr float CHECK_POP_SCALE = 0.3f;
constexpr float CHECK_POP_SECONDS = 0.5f;

}  // namespace

GamePlayGuideLayer* GamePlayGuideLayer::create() {
    return eng::createAutoreleased<GamePlayGuideLayer>();
}

bool GamePlayGuideLayer::init() {
    // The base init goes first because it sets up the touch that is switched off below.
    if (!GameLayer::init()) return false;
    // The script taps; the player's touches never reach the map.
    setEnableSingleTouch(false);
    return true;
}

void GamePlayGuideLayer::createBackground() {
    GameLayer::createBackground();
}

void GamePlayGuideLayer::createElements() {
    GameLayer::createElements();
    // Without a map there is nothing to demonstrate, so no guide sprite, button or tick is set up.
    if (!mapLayer) return;
    mapLayer->setIsGameGuideMode(true);
    mapBaseY += MAP_RAISE;

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;

    captionSprite = MZSprite::create("gameGuide_txt1.png");
    if (captionSprite) {
        captionSprite->setPosition(eng::Vec2(cx, cy - 110));
        captionSprite->setOpacity(0);
        captionSprite->fixAnchorFocus();
        addChild(captionSprite, GUIDE_Z);
        MZSprite* caption = captionSprite;
        MZScheduler::getInstance(this)->scheduleOnce(
            [caption] { caption->runAction(eng::FadeIn::create(CAPTION_FADE_SECONDS)); }, CAPTION_DELAY);
    }

    handSprite = MZSprite::create("gameGuide_hand.png");
    if (handSprite) {
        handSprite->setAnchorPoint(eng::Vec2(1, 0));
        handSprite->setPosition(eng::Vec2(cx + 168, cy - 33));
        handSprite->fixAnchorFocus();
        addChild(handSprite, GUIDE_Z);
        // Read back from the sprite, so that any shift made by fixAnchorFocus is part of the rest
        // position that tabHand returns to.
        handRestPosition = handSprite->getPosition();
        handSprite->setPosition(handRestPosition - eng::Vec2(0, HAND_LIFT));
    }

    handTapSprite = MZSprite::create("gameGuide_hand_tab.png");
    if (handTapSprite) {
        handTapSprite->setAnchorPoint(eng::Vec2(1, 0));
        handTapSprite->setPosition(eng::Vec2(cx + 166, cy - 31));
        handTapSprite->setVisible(false);
        handTapSprite->fixAnchorFocus();
        addChild(handTapSprite, GUIDE_Z);
    }

    if (MZAlignmentWriggleMenu* menu = MZAlignmentWriggleMenu::create()) {
        menu->setPosition(eng::Vec2(win.width - 1, 1));
        addChild(menu, CHECK_MENU_Z);
        getMenuChildVec().pushBack(menu);
        MZSprite* normal = MZSprite::create("gameGuide_btnCheck.png", eng::Size(10, 10), eng::Vec2(0, 0));
        MZSprite* selected =
            MZSprite::create("gameGuide_btnCheck_over.png", eng::Size(10, 10), eng::Vec2(0, 0));
        eng::MenuItemSprite* item =
            eng::MenuItemSprite::create(normal, selected, [this](eng::Ref* sender) { listenerMenu(sender); });
        if (item) {
            item->setTag(CHECK_TAG);
            MZDisplayUtils::fixAnchorFocus(item);
            menu->addChild(item);
        }
        menu->alignBounding(MZAlignBounding::RightBottom);

        // The first tutorial from the main menu is watched a while before it can be left.
        if (item && SceneDirector::getInstance()->getPrevSceneKey() == SceneDirector::MAIN_SCENE) {
            // Hidden after alignBounding, so the menu is aligned with the button at full size, the
            // size at which the pop-in ends.
            item->setVisible(false);
            MZScheduler::getInstance(this)->scheduleOnce(
                [item] {
                    item->setOpacity(0);
                    item->setScale(CHECK_POP_SCALE);
                    item->setVisible(true);
                    item->runAction(eng::Spawn::create(
                        eng::FadeIn::create(CHECK_POP_SECONDS),
                        eng::EaseBackOut::create(eng::ScaleTo::create(CHECK_POP_SECONDS, 1))));
                },
                CHECK_POP_DELAY);
        }
    }

    movieTrack = MZStringUtils::getSplitVector(MOVIE_SCRIPT, "|");
    // Starting at 6 makes the first tick look at cell 7, the first "o", so the demonstration opens
    // with a tap and, 6 being even, a block move.
    movieStep = MOVIE_START_STEP;
    MZScheduler::getInstance(this)->scheduleInterval([this](float) { updateGuideMovie(); }, MOVIE_INTERVAL,
                                                     MOVIE_KEY);
}

// Left empty, this keeps lifeUILayer null, so inherited code has to test it before use.
void GamePlayGuideLayer::createBaseMenu() {}

// The end of the level is picked up by updateGuideMovie instead, which polls the map on its tick.
void GamePlayGuideLayer::completeGame() {}

void GamePlayGuideLayer::updateGuideMovie() {
    const int count = static_cast<int>(movieTrack.size());
    if (count == 0 || !mapLayer) return;
    // The tick acts on the cell after movieStep and wraps at the end: the script has 48 cells, so
    // step 47 leads to cell 0.
    const int next = movieStep + 1 > count - 1 ? 0 : movieStep + 1;

    if (movieTrack[static_cast<std::size_t>(next)] == "o") {
        MZScheduler::getInstance(this)->scheduleOnce([this] { tabHand(); }, HAND_TAP_DELAY);
        // The hand arrives 0.25 + 0.1 = 0.35 seconds after the tick, so the larva moves just as it
        // touches.
        MZScheduler::getInstance(this)->scheduleOnce([this] { mapLayer->moveLarva(); }, STEP_DELAY);
    }
    // Tests the step being left, not the new one. The even cell count keeps the one-second rhythm
    // across the wrap (47, then 0); with an odd count, two ticks in a row would move the blocks.
    if (movieStep % 2 == 0) mapLayer->moveDynamicBlock();
    movieStep = next;

    // A larva step runs 0.33 seconds after its tick, so an end it causes is noticed on the
    // following tick.
    if (mapLayer->getIsGameFinished()) {
        // Finished or fallen: a fresh tutorial starts over (the play-guide mode is still on).
        MZScheduler::getInstance(this)->unschedule(MOVIE_KEY);
        MZScheduler::getInstance(this)->scheduleOnce(
            [] { SceneDirector::getInstance()->changeScene(SceneDirector::GAME_SCENE); }, RESTART_DELAY);
    }
}

void GamePlayGuideLayer::tabHand() {
    if (!handSprite) return;
    MZSprite* hand = handSprite;
    MZSprite* tap = handTapSprite;
    // The waiting position is 10 less in y than the rest position, so the hand gains 10, swaps
    // with the touching image for 0.2 seconds, and drops back ready for the next tap.
    hand->runAction(eng::Sequence::create(std::vector<eng::FiniteTimeAction*>{
        eng::EaseSineOut::create(eng::MoveTo::create(HAND_MOVE_SECONDS, handRestPosition)),
        eng::CallFunc::create([hand, tap] {
            hand->setVisible(false);
            if (tap) tap->setVisible(true);
        }),
        eng::DelayTime::create(HAND_TOUCH_SECONDS),
        eng::CallFunc::create([hand, tap] {
            hand->setVisible(true);
            if (tap) tap->setVisible(false);
        }),
        eng::EaseSineOut::create(
            eng::MoveTo::create(HAND_MOVE_SECONDS, handRestPosition - eng::Vec2(0, HAND_LIFT))),
    }));
}

void GamePlayGuideLayer::listenerMenu(eng::Ref*) {
    MZAudio::getInstance()->playFX("menu_touch.mp3");
    MZScheduler::getInstance(this)->unschedule(MOVIE_KEY);
    // Neither a pending tap nor a pending new pass may run while the scene fades out.
    leaveScene();

    AppData* data = AppData::getInstance();
    // Has to precede the scene change: the game scene picks the tutorial layer while this mode is
    // on, so leaving for it would otherwise start another tutorial.
    data->setIsPlayGuideMode(false);
    data->setCurrentLevel(data->getTempLevel());
    SceneDirector* director = SceneDirector::getInstance();
    if (director->getPrevSceneKey() == SceneDirector::SETTING_SCENE) {
        director->changeScene(SceneDirector::SETTING_SCENE);
    } else {
        director->changeScene(SceneDirector::GAME_SCENE);
    }
}
