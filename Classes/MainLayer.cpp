/*
 * Builds the menu's picture first and lets it take taps later, through a chain of timed steps.
 * init adds the sprites and leaves a one-shot timer, the timer starts a fade, and the end of the
 * fade calls startTouchable, about 1.3 seconds in all (1.0 + 0.3). From then on the touch handlers
 * follow one touch at a time through currentTouch and touchBeganPoint. A touch that ends close
 * enough to its start reaches playNext, which writes the level choice to AppData and asks
 * SceneDirector for the next scene.
 */
#include "MainLayer.h"

#include "AppData.h"
#include "SceneDirector.h"
#include "ThemeData.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/Touch.h"
#include "engine/sprite/LayerColor.h"
#include "engine/sprite/Sprite.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZScene.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"
#include "mezarinCppLibs/utils/MZDisplayUtils.h"

namespace {

constexpr float TITLE_BOB = 5;             // points above and below the title's base
constexpr float TITLE_BOB_SECONDS = 1.6f;  // each way
// The time of one full turn of the busy image.
constexpr float BUSY_TURN_SECONDS = 0.6f;
constexpr float LABEL_FADE = 0.5f;
constexpr float LABEL_HOLD = 0.5f;

}  // namespace

MainLayer* MainLayer::create() {
    return eng::createAutoreleased<MainLayer>();
}

MZScene* MainLayer::createScene() {
    return MZScene::createWithMainLayer(create());
}

bool MainLayer::init() {
    if (!MZLayer::init()) return false;
    setEnableBackScene(true);
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    addChild(eng::LayerColor::create(eng::Color4B(87, 213, 201, 255), win.width, win.height), -100);

    // A missing image costs only its own sprite: each one is checked before use, and init still
    // succeeds.
    if (eng::Sprite* shadow = eng::Sprite::create(TITLE_SHADOW_IMAGE)) {
        shadow->setPosition(win.width / 2, win.height / 2 - 97);
        MZDisplayUtils::fixAnchorFocus(shadow);
        addChild(shadow, 0);
    }

    if (MZSprite* title = MZSprite::create(TITLE_IMAGE)) {
        const eng::Vec2 base(win.width / 2 + 2, win.height / 2 + 3);
        const eng::Vec2 up = base + eng::Vec2(0, TITLE_BOB);
        const eng::Vec2 down = base - eng::Vec2(0, TITLE_BOB);
        title->fixAnchorFocus();
        addChild(title, 0);
        // The title starts at the top of its swing because the sequence moves down first and ends
        // at the top again, so each repeat joins the last without a jump. With a bob of 5 it
        // swings between 8 points above and 2 points below the screen's middle.
        title->setPosition(up);
        title->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::EaseSineInOut::create(eng::MoveTo::create(TITLE_BOB_SECONDS, down)),
                                  eng::EaseSineInOut::create(eng::MoveTo::create(TITLE_BOB_SECONDS, up)))));
    }

    // Kept in a member because the timer below needs it again for the fade.
    processingSprite = MZSprite::create(BUSY_IMAGE);
    if (processingSprite) {
        processingSprite->setPosition(win.width / 2, 20);
        processingSprite->setScale(0.5f);
        processingSprite->setColor(eng::Color3B(160, 253, 245));
        processingSprite->setFlippedX(true);
        addChild(processingSprite, 0);
        processingSprite->runAction(
            eng::RepeatForever::create(eng::RotateBy::create(BUSY_TURN_SECONDS, 360)));
    }

    MZScheduler::getInstance(this)->scheduleOnce(
        [this] {
            // Lets the fade, and with it startTouchable, begin only once.
            if (isProcessingFadeOut) return;
            isProcessingFadeOut = true;
            // Placed last in either sequence, so touch is switched on only after the fade time has
            // passed.
            auto start = eng::CallFunc::create([this] { startTouchable(); });
            if (processingSprite) {
                processingSprite->runAction(
                    eng::Sequence::create(eng::FadeOut::create(BUSY_FADE_OUT), start));
            } else {
                // Without the busy image the layer itself waits out the same time, so the menu
                // still becomes touchable.
                runAction(eng::Sequence::create(eng::DelayTime::create(BUSY_FADE_OUT), start));
            }
        },
        BUSY_SECONDS);
    return true;
}

void MainLayer::startTouchable() {
    setEnableSingleTouch(true);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (MZSprite* label = MZSprite::create(LABEL_IMAGE)) {
        // The label takes the busy image's place, which has faded out by now.
        label->setPosition(win.width / 2, 20);
        // Starts invisible, so the first fade-in does not flash. One blink lasts 1.5 seconds: 0.5
        // in, 0.5 held, 0.5 out.
        label->setOpacity(0);
        label->fixAnchorFocus();
        addChild(label, 0);
        label->runAction(eng::RepeatForever::create(eng::Sequence::create(eng::FadeIn::create(LABEL_FADE),
                                                                          eng::DelayTime::create(LABEL_HOLD),
                                                                          eng::FadeOut::create(LABEL_FADE))));
    }
}

void MainLayer::playNext() {
    MZAudio::getInstance()->playFX(TOUCH_SOUND, 1.0f);
    AppData* data = AppData::getInstance();
    ThemeData* theme = data->getCurrentThemeData();
    if (!theme) {
        // Only while the data-error alert waits for the player: the records are rebuilt once it is closed.
        eng::log("MainLayer: no theme record yet; the tap is ignored");
        return;
    }
    const int32_t enableLevel = theme->getEnableLevel();
    // An enable level of 1 is taken as the first play. The choice is written to AppData before the
    // scene change, so the next scene can read it while it is being built.
    if (enableLevel == 1) {
        data->setIsPlayGuideMode(true);
        data->setTempLevel(1);
        data->setCurrentLevel(0);
        SceneDirector::getInstance()->changeScene(SceneDirector::GAME_SCENE);
    } else {
        data->setCurrentLevel(enableLevel);
        SceneDirector::getInstance()->changeScene(SceneDirector::LEVEL_SCENE);
    }
}

bool MainLayer::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    const bool claimed = MZLayer::onTouchBegan(touch, event);
    // A later touch replaces the one tracked so far, whose end is then ignored.
    currentTouch = touch;
    touchBeganPoint = touch->getLocation();
    return claimed;
}

void MainLayer::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    MZLayer::onTouchMoved(touch, event);
}

void MainLayer::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    MZLayer::onTouchEnded(touch, event);
    if (touch != currentTouch) return;
    currentTouch = nullptr;
    // Only the two end points are compared, not the path between them. A press at (100, 20)
    // released at (160, 100) has travelled exactly 100 points and still counts as a tap.
    if (touchBeganPoint.distance(touch->getLocation()) <= TAP_DISTANCE) playNext();
}

void MainLayer::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    MZLayer::onTouchCancelled(touch, event);
    // A cancelled touch is forgotten and so cannot become a tap.
    if (touch == currentTouch) currentTouch = nullptr;
}
