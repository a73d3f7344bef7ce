/*
 * Runs the playing screen of one level: it builds the map, its shadow, the life display and the
 * buttons, bobs the map every frame and passes touches on to the map layer. When the end of the
 * level is reported, completeGame settles the life and the score once, then times the score panel
 * and the footer buttons. Button presses meet in listenerMenu, which tells them apart by tag.
 * Delays and count-ups run on the layer's scheduler and the thunderbolt's nodes sit in the pause
 * list, so pausing the layer holds them. The map must exist before the rest is built, since
 * positions and button rules are read from it.
 */
#include "GameLayer.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "AppData.h"
#include "GamePlayGuideLayer.h"
#include "LifeUILayer.h"
#include "MapLayer.h"
#include "PopupBlockInfo.h"
#include "PopupLifeTime.h"
#include "PopupLifeWarning.h"
#include "SceneDirector.h"
#include "SettingData.h"
#include "ThemeData.h"
#include "engine/action/Actions.h"
#include "engine/action/Animate.h"
#include "engine/app/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprite/LayerColor.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZAlignmentImageFont.h"
#include "mezarinCppLibs/display/MZAlignmentWriggleMenu.h"
#include "mezarinCppLibs/display/MZScene.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/platform/MZGameService.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"
#include "mezarinCppLibs/scheduling/TweenEase.h"
#include "mezarinCppLibs/utils/MZActionUtils.h"
#include "mezarinCppLibs/utils/MZDisplayUtils.h"

namespace {

constexpr const char* TOUCH_SOUND = "menu_touch.mp3";
constexpr const char* CAPTURE_SOUND = "menu_capture.mp3";
constexpr const char* COUNTING_SOUND = "score_counting.mp3";
constexpr float COUNTING_BLOCK_SECONDS = 0.05f;

// z-orders of the layer's parts.
constexpr int BACKGROUND_Z = -100;
constexpr int SHADOW_Z = -1;
constexpr int MAP_Z = 0;
constexpr int PANEL_Z = 0;
constexpr int HUD_Z = 100;
constexpr int TOP_MENU_Z = 150;
// Higher than the other orders here, so a flash covers the buttons and the life display too.
constexpr int FLASH_Z = 1000;

// The score panel: its delay after the end of the level, the fades and the count-up.
constexpr float LIFE_FADE_SECONDS = 0.3f;
constexpr float PANEL_FADE_SECONDS = 0.3f;
constexpr float COUNT_UP_DELAY = 0.5f;
constexpr float COUNT_UP_SECONDS = 1.0f;

// The thunderbolt button's fade at the end of a level and its pops around a late count-up.
constexpr float THUNDER_FADE_LEAD = 0.5f;
// The fade starts THUNDER_FADE_LEAD before the footer and takes 0.3 s, so the button is gone 0.2 s
// before the footer arrives.
constexpr float THUNDER_FADE_SECONDS = 0.3f;
constexpr float THUNDER_HIDDEN_SCALE = 0.3f;
constexpr float COUNT_UP_START = 0.8f;
constexpr float COUNT_UP_RELEASE = 0.5f;
// The pop-in ends at 0.5 + 0.3 = 0.8 s, which is COUNT_UP_START: the button is fully back at the
// moment its number begins to rise. Change these values together.
constexpr float COUNT_UP_POP_IN = 0.5f;

// The footer's pop-in.
constexpr float FOOTER_POP_SCALE = 0.6f;
constexpr float FOOTER_POP_SECONDS = 0.5f;

// The thunderbolt's freeze, timed from the start of the effect.
constexpr const char* TIMER_FRAME = "gameEffect_guideTimer_01.png";
constexpr const char* TIMER_FRAME_FORMAT = "gameEffect_guideTimer_%02i.png";
constexpr int TIMER_FRAME_COUNT = 37;
constexpr float TIMER_SECONDS = 5.0f;
constexpr float FLASH_IN_SECONDS = 0.3f;
constexpr float FLASH_OUT_SECONDS = 0.4f;
constexpr float FREEZE_ALARM_WAIT = 3.0f;
// The two waits add up to TIMER_SECONDS (3 + 2 = 5), so the second flash begins as the timer
// picture reaches its last frame.
constexpr float FREEZE_LAST_WAIT = 2.0f;
constexpr float FIRST_FINISH_SOUND_DELAY = 0.09f;

// The share's flash.
constexpr float SHARE_FLASH_IN = 0.1f;
constexpr float SHARE_FLASH_OUT = 0.4f;

AppData* data() {
    return AppData::getInstance();
}

// Level 5 and every tenth level carry a level bonus.
bool isBonusLevel(int level) {
    // The test for a level above 0 keeps out the tutorial, which runs as level 0 and would pass 0
    // % 10 == 0. Levels 5, 10 and 20 give true, 15 gives false.
    return level == GameLayer::THUNDER_LEVEL || (level > 0 && level % 10 == 0);
}

// Shows a block information page with the director's default slide.
void showPage(const std::string& file, const std::string& next = "") {
    PopupBlockInfo* page = PopupBlockInfo::createWithContentFile(file);
    // A page that cannot be made is skipped without a message, and the page meant to follow it is
    // skipped too.
    if (!page) return;
    if (!next.empty()) page->setNextContentFile(next);
    SceneDirector::getInstance()->showPopupTween(page);
}

// A fade and a scale together, the scale eased by `Ease` (back in to go, back out to come).
template <class Ease>
eng::FiniteTimeAction* fadeAndScale(eng::FiniteTimeAction* fade, float seconds, float scale) {
    return eng::Spawn::create(fade, Ease::create(eng::ScaleTo::create(seconds, scale)));
}

std::string formatShareText(int level, const std::string& link) {
    // The first call writes nothing and returns the length. The buffer gets one more character for
    // the closing zero, which the resize takes off again: 120 characters need 121 and end as 120.
    // SHARE_TEXT_FORMAT must take an int and then a string, in this order.
    const int size = std::snprintf(nullptr, 0, GameLayer::SHARE_TEXT_FORMAT, level, link.c_str());
    if (size <= 0) return std::string();
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), GameLayer::SHARE_TEXT_FORMAT, level, link.c_str());
    text.resize(static_cast<std::size_t>(size));
    return text;
}

}  // namespace

GameLayer* GameLayer::create() {
    return eng::createAutoreleased<GameLayer>();
}

MZScene* GameLayer::createScene() {
    MZLayer* layer = nullptr;
    // The mode is read at the moment the scene is made, so whoever opens the tutorial has to set
    // it before changing the scene, as listenerMenu does.
    if (data()->getIsPlayGuideMode()) {
        layer = GamePlayGuideLayer::create();
    } else {
        layer = GameLayer::create();
    }
    return MZScene::createWithMainLayer(layer);
}

GameLayer::~GameLayer() = default;

bool GameLayer::init() {
    if (!MZLayer::init()) return false;
    setCleanupTexturesOnEnter(true);
    setEnableSingleTouch(true);
    setEnableBackScene(true);

    createBackground();
    createElements();
    if (!mapLayer) {
        // Without a level there is nothing to play: the scene is not made, and the listeners registered
        // for this layer go with it.
        setEnableSingleTouch(false);
        setEnableBackScene(false);
        return false;
    }
    createBaseMenu();

    // Cleared at the start, so a level that is left early does not keep the success of the one
    // before; completeGame writes the real result.
    data()->setIsPlayedGameSuccess(false);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Building.

void GameLayer::createBackground() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    backgroundLayer = eng::LayerColor::create(BACKGROUND_COLOR, win.width, win.height);
    if (backgroundLayer) addChild(backgroundLayer, BACKGROUND_Z);
}

void GameLayer::createElements() {
    mapLayer = MapLayer::create();
    // Returns before anything is scheduled; init sees the null map and gives up the scene.
    if (!mapLayer) return;
    addChild(mapLayer, MAP_Z);

    mapShadow = MZSprite::create("game_decoShadowA1.png");
    if (mapShadow) {
        mapShadow->setAnchorPoint(eng::Vec2(0, 0));
        addChild(mapShadow, SHADOW_Z);
    }

    waveH = START_WAVE_H;
    mapLift = MAP_LIFT;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Centred, then moved 3 to the right: a window of 320 and an area of 260 give 33.
    mapPosX = (win.width - mapLayer->getAreaWidth()) / 2 + 3;

    // Low maps sit a little lower, so that the level looks centred with its shadow under it.
    const eng::Rect area = mapLayer->getAreaShapeRect();
    const float cell = mapLayer->getCellUnit();
    // The area's height in whole cells, fractions dropped: 130 with cells of 40 gives 3. A cell
    // size of 0 gives 0 rows instead of a division by zero.
    const int rows = cell > 0 ? static_cast<int>(area.size.height / cell) : 0;
    // The offset is subtracted from the centred height below, so a larger one puts the map lower.
    // One row gives 30, three rows give 20, and from eight rows on it is negative and lifts the
    // map.
    float offset = 35 - static_cast<float>(rows) * 5;
    const int mapRows = cell > 0 ? static_cast<int>(mapLayer->getMapSize().height / cell) : 0;
    if (mapRows == 4) {
        // Extra lowering for maps of four rows that use few of them: three rows end at 20 + 8 =
        // 28, one row at 30 plus half a cell.
        if (rows == 3) {
            offset += 8;
        } else if (rows == 1) {
            offset += cell / 2;
        }
    }
    mapBaseY = (win.height - area.size.height) / 2 - offset;

    // Called once directly, so the map is in place before the first scheduled frame. The wave
    // height, the lift and both base positions must be set by now, because the update reads them.
    updateFloatingMap();
    MZScheduler::getInstance(this)->schedule([this](float) { updateFloatingMap(); });

    // A replay (or the tutorial starting over) opens no pages again.
    if (SceneDirector::getInstance()->getPrevSceneKey() != SceneDirector::GAME_SCENE) {
        MZScheduler::getInstance(this)->scheduleOnce([this] { openLevelStartPages(); }, LEVEL_PAGE_DELAY);
    }
}

void GameLayer::createBaseMenu() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    lifeUILayer = LifeUILayer::create();
    if (lifeUILayer) {
        lifeUILayer->hideLifeTime();
        addChild(lifeUILayer, HUD_Z);
    }

    // Shared by the three menus built here. The tag put on each item is what tells listenerMenu
    // which one was pressed, so a new button needs its own tag and a case there.
    auto handler = [this](eng::Ref* sender) { listenerMenu(sender); };

    // The level button in the top-right corner.
    if (MZAlignmentWriggleMenu* menu = MZAlignmentWriggleMenu::create()) {
        menu->setPosition(eng::Vec2(win.width + 1, win.height + 1));
        addChild(menu, TOP_MENU_Z);
        getMenuChildVec().pushBack(menu);
        MZSprite* image = MZSprite::create("common_btnLevel.png", eng::Size(24, 35), eng::Vec2(4, 6));
        if (image) {
            image->fixAnchorFocus();
            if (eng::MenuItemSprite* item = eng::MenuItemSprite::create(image, nullptr, handler)) {
                item->setTag(LEVEL_TAG);
                MZDisplayUtils::fixAnchorFocus(item);
                menu->addChild(item);
            }
        }
        menu->alignBounding(MZAlignBounding::RightTop);
    }

    // The bottom-left corner belongs to the thunderbolt button: a touch there never steps the larva, also
    // while the button is hidden.
    if (MZAlignmentWriggleMenu* menu = MZAlignmentWriggleMenu::create()) {
        menu->setPosition(eng::Vec2(2, 2));
        addChild(menu, PANEL_Z);
        getMenuChildVec().pushBack(menu);
        if (MZSprite* blank = MZSprite::createWithTextureSize(eng::Size(58, 53))) {
            // Unseen, but still a menu item that takes the touch. It sits in the same corner as
            // the thunderbolt button and below it (PANEL_Z under HUD_Z), so it does not cover that
            // button.
            blank->setOpacity(0);
            if (eng::MenuItemSprite* item = eng::MenuItemSprite::create(blank, nullptr, handler)) {
                item->setTag(NO_ACTION_TAG);
                menu->addChild(item);
            }
        }
        menu->alignBounding(MZAlignBounding::LeftBottom);
    }

    // The thunderbolt button with its count.
    thunderMenu = MZAlignmentWriggleMenu::create();
    if (thunderMenu) {
        thunderMenu->setPosition(eng::Vec2(2, 2));
        addChild(thunderMenu, HUD_Z);
        getMenuChildVec().pushBack(thunderMenu);
        MZSprite* normal =
            MZSprite::create("common_btnThunderbolt.png", eng::Size(20, 20), eng::Vec2(-6, -5));
        MZSprite* selected =
            MZSprite::create("common_btnThunderbolt_over.png", eng::Size(20, 20), eng::Vec2(-6, -5));
        thunderItem = eng::MenuItemSprite::create(normal, selected, handler);
        if (thunderItem) {
            thunderItem->setTag(THUNDER_TAG);
            // The anchor is also the pivot for scaling, so the pops at the end of the level shrink
            // and grow the button around a point near its lower left corner.
            thunderItem->setAnchorPoint(eng::Vec2(0.3f, 0.3f));
            thunderMenu->addChild(thunderItem);
        }
        thunderMenu->alignBounding(MZAlignBounding::LeftBottom);
        // updateProduct looks at this visibility as well and starts no count-up on a hidden
        // button.
        if (data()->getCurrentLevel() < THUNDER_MIN_LEVEL) thunderMenu->setVisible(false);
    }

    SettingData* settings = data()->getSettingData();
    thunderCount = settings ? settings->getThunderboltCount() : 0;
    thunderCountFont = MZAlignmentImageFont::create("common_itemCount_", ".png");
    if (thunderCountFont) {
        thunderCountFont->setPosition(eng::Vec2(35, 8));
        thunderCountFont->setFontSpacing(1);
        thunderCountFont->alignBounding(MZAlignBounding::CenterBottom);
        thunderCountFont->writeInt(thunderCount);
        // As a child of the button, the number moves and scales with it. Without a button it goes
        // straight on the layer, where the same position is measured from the layer's corner.
        if (thunderItem) {
            thunderItem->addChild(thunderCountFont);
        } else {
            addChild(thunderCountFont, HUD_Z);
        }
    }
}

void GameLayer::openLevelStartPages() {
    AppData* appData = data();
    SettingData* settings = appData->getSettingData();
    ThemeData* theme = appData->getCurrentThemeData();
    const int level = appData->getCurrentLevel();

    // The levels that bring a new block show only its page.
    if (level == BOMB_PAGE_LEVEL) {
        showPage("popup_contentBomb.png");
        return;
    }
    if (level == SPIKE_PAGE_LEVEL) {
        showPage("popup_contentSpike.png");
        return;
    }

    // The bonus of the highest unlocked level, while it has not been taken.
    std::string bonus;
    // The level played must be the highest one unlocked: with level 20 unlocked, playing level 10
    // again brings no bonus even if one was never taken.
    if (theme && level == theme->getEnableLevel() && isBonusLevel(level) && !theme->getIsRewardLevelBonus()) {
        if (level == THUNDER_LEVEL) {
            bonus = PopupBlockInfo::BONUS_THUNDERBOLT3;
        } else if (settings && settings->getLifeCount() < 3) {
            bonus = PopupBlockInfo::BONUS_LIFE5;
        } else {
            bonus = PopupBlockInfo::BONUS_THUNDERBOLT1;
        }
    }

    // The thunderbolt is explained at every start of level 5 and once on a later level, before the bonus.
    const bool explain = settings && (level == THUNDER_LEVEL ||
                                      (level > THUNDER_LEVEL && !settings->getIsShowingThunderbolt()));
    if (explain) {
        // Marked and saved before the page opens, so later levels do not explain it again even if
        // the app is closed while the page is up. useThunderItem reads and sets the same mark.
        settings->setIsShowingThunderbolt(true);
        appData->saveSettingData();
        // The bonus is chained behind the explanation instead of being opened here, so one popup
        // is shown at a time. An empty bonus means no second page.
        showPage(THUNDER_PAGE, bonus);
    } else if (!bonus.empty()) {
        showPage(bonus);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Every frame.

float GameLayer::getWaveH() {
    return waveH;
}

void GameLayer::setWaveH(float value) {
    waveH = value;
}

void GameLayer::updateFloatingMap() {
    if (!mapLayer) return;
    // The bob is sin(phase) times the wave height: with a height of 4 the map swings between 4
    // below and 4 above its lifted position.
    const float bob =
        static_cast<float>(std::sin(static_cast<double>(wavePhase)) * static_cast<double>(waveH));
    mapLayer->setPosition(eng::Vec2(mapPosX, mapBaseY + mapLift + bob));

    // Refreshed before it is read, so the shadow takes its width and left edge from the area of
    // this frame.
    mapLayer->updateAreaShapeRect();
    const eng::Rect area = mapLayer->getAreaShapeRect();
    if (mapShadow) {
        const float width = mapShadow->getContentSize().width;
        // The image is stretched to the area's width: an area of 240 over an image of 120 gives a
        // scale of 2. An image of width 0 is left alone to avoid dividing by zero.
        if (width > 0) mapShadow->setScaleX(area.size.width / width);
        // The height comes from the base without lift or bob, so the shadow stays at its level
        // while the map floats above it.
        mapShadow->setPosition(eng::Vec2(mapPosX + area.origin.x - 3, mapBaseY - 30));
    }
    // The phase moves one fixed step per call, whatever time has passed, so the speed of the bob
    // follows the frame rate.
    wavePhase = static_cast<float>(static_cast<double>(wavePhase) + WAVE_PHASE_STEP);
}

// ---------------------------------------------------------------------------------------------------------
// Input, pause and refresh.

bool GameLayer::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    MZLayer::onTouchBegan(touch, event);
    if (!mapLayer) return true;
    AppData* appData = data();
    SettingData* settings = appData->getSettingData();
    // From the first touch on, leaving the level costs a life. A level that has already ended is not
    // marked again: its life has been settled.
    if (settings && !settings->getIsPlayingGame() && !mapLayer->getIsGameStarted() &&
        !mapLayer->getIsGameFinished()) {
        // Saved at once, so the mark survives the app being closed in the middle of the level.
        // completeGame takes it off again.
        settings->setIsPlayingGame(true);
        appData->saveSettingData();
    }
    // Reached on every touch while there is a map, also after the end of the level; whether the
    // larva may still step is left to the map layer.
    mapLayer->moveLarva();
    return true;
}

void GameLayer::pause() {
    MZLayer::pause();
    // The map and the life display are stopped by name here. resume has to list the same two, or
    // one of them would stay still after a popup closes.
    if (mapLayer) mapLayer->pause();
    if (lifeUILayer) lifeUILayer->pause();
}

void GameLayer::resume() {
    MZLayer::resume();
    if (mapLayer) mapLayer->resume();
    if (lifeUILayer) lifeUILayer->resume();
}

void GameLayer::setEnableAllMenu(bool on) {
    MZLayer::setEnableAllMenu(on);
    // The life display has menus of its own, so the switch is passed on to it; shareGamePlay
    // relies on this to lock the whole screen.
    if (lifeUILayer) lifeUILayer->setEnableAllMenu(on);
}

void GameLayer::updateLiveSkin() {
    if (lifeUILayer) lifeUILayer->updateLiveSkin();
}

void GameLayer::updateProduct() {
    if (lifeUILayer) lifeUILayer->updateProduct();

    // Thunderbolts granted while the scene is open count up on the button.
    SettingData* settings = data()->getSettingData();
    if (!thunderMenu || !settings || !thunderMenu->isVisible()) return;
    const int32_t target = settings->getThunderboltCount();
    // This path only counts upwards. A spent thunderbolt is written to the button directly by
    // useThunderItem, so an equal or lower stored count needs nothing here.
    if (thunderCount >= target) return;
    const int32_t from = thunderCount;
    // A tenth of a second for each thunderbolt: going from 2 to 5 takes 0.3 s.
    const float duration = static_cast<float>(static_cast<double>(target - from) / 10.0);
    // Locked so that no thunderbolt can be spent while the number on the button is still changing.
    thunderMenu->setDirectDisabled(true);

    MZScheduler::getInstance(this)->scheduleOnce(
        [this, from, target, duration] {
            if (thunderItem) {
                MZDisplayUtils::effectWriggle(thunderItem);
                thunderItem->selected();
            }
            // The tween gives fractions and lround picks the nearest whole count: on the way from
            // 2 to 5, a value of 3.6 shows 4.
            MZScheduler::getInstance(this)->scheduleTween(
                [this](float value) { setThunderCount(static_cast<int>(std::lround(value))); }, duration,
                static_cast<float>(from), static_cast<float>(target), TweenEase::Linear, 0);
            MZScheduler::getInstance(this)->scheduleOnce(
                [this] {
                    if (thunderItem) thunderItem->unselected();
                    // Asked when the delay has passed, not when it was set: a level that ended in
                    // between keeps the button locked.
                    if (!mapLayer || !mapLayer->getIsGameFinished()) thunderMenu->setDirectDisabled(false);
                },
                COUNT_UP_RELEASE);
        },
        COUNT_UP_START);

    // After the end of the level the button had gone: it comes back for the count and goes again.
    if (mapLayer && mapLayer->getIsGameFinished() && thunderItem) {
        MZScheduler::getInstance(this)->scheduleOnce(
            [this] {
                thunderItem->runAction(fadeAndScale<eng::EaseBackOut>(
                    eng::FadeIn::create(THUNDER_FADE_SECONDS), THUNDER_FADE_SECONDS, 1));
            },
            COUNT_UP_POP_IN);
        // Waits for the start delay, the count itself and the release: for 2 to 5 that is 0.3 +
        // 0.8 + 0.5 = 1.6 s.
        MZScheduler::getInstance(this)->scheduleOnce(
            [this] {
                thunderItem->runAction(fadeAndScale<eng::EaseBackOut>(
                    eng::FadeOut::create(THUNDER_FADE_SECONDS), THUNDER_FADE_SECONDS, THUNDER_HIDDEN_SCALE));
            },
            duration + COUNT_UP_START + COUNT_UP_RELEASE);
    }
}

// ---------------------------------------------------------------------------------------------------------
// The end of the level.

void GameLayer::completeGame() {
    // The map layer reports the end once; a second report must not settle the level again.
    if (isCompleteHandled) return;
    isCompleteHandled = true;

    AppData* appData = data();
    // Without a map the level counts as failed.
    const bool ok = mapLayer && mapLayer->getIsCompletedLevel();
    if (SettingData* settings = appData->getSettingData()) {
        // The mark set by the first touch is lifted now that the outcome is known. A failed level
        // costs its life here, and the save below keeps both changes.
        settings->setIsPlayingGame(false);
        if (!ok) settings->loseLife();
    }
    appData->saveSettingData();

    ThemeData* theme = appData->getCurrentThemeData();
    // The score from before this level has to be taken before the update below, because the panel
    // counts from it to the new one.
    totalScore = theme ? theme->getLastScore() : 0;
    appData->setIsPlayedGameSuccess(ok);
    appData->updateAndSaveCurrentThemeData();

    theme = appData->getCurrentThemeData();
    // The panel opens only when the score has grown: 1200 before and 1350 after count up from
    // 1200. With an equal score the life display stays where it is.
    if (theme && theme->getLastScore() > totalScore) {
        if (lifeUILayer) {
            LifeUILayer* display = lifeUILayer;
            // Scheduled on the life display with a plain pointer to it, so the fade belongs to the
            // node it changes. Its length equals the delay of the panel below, which appears when
            // the display has faded out.
            MZScheduler::getInstance(lifeUILayer)
                ->scheduleTween([display](float value) { display->setChildOpacity(static_cast<int>(value)); },
                                LIFE_FADE_SECONDS, 255, 0, TweenEase::Linear, 0);
        }
        MZScheduler::getInstance(this)->scheduleOnce([this] { showScorePanel(); }, LIFE_FADE_SECONDS);
    }

    const float footerDelay = ok ? FOOTER_DELAY_WIN : FOOTER_DELAY_FAIL;
    MZScheduler::getInstance(this)->scheduleOnce([this] { showFooterMenu(); }, footerDelay);

    if (thunderMenu) {
        // Locked at once, although the button starts to fade only shortly before the footer comes,
        // so no thunderbolt can be spent on a level that is over.
        thunderMenu->setDirectDisabled(true);
        MZScheduler::getInstance(this)->scheduleOnce(
            [this] {
                if (!thunderItem) return;
                thunderItem->runAction(fadeAndScale<eng::EaseBackIn>(
                    eng::FadeOut::create(THUNDER_FADE_SECONDS), THUNDER_FADE_SECONDS, THUNDER_HIDDEN_SCALE));
            },
            footerDelay - THUNDER_FADE_LEAD);
    }
}

void GameLayer::showScorePanel() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Already faded to nothing by completeGame; hiding it takes it off the screen for good before
    // the panel is drawn.
    if (lifeUILayer) lifeUILayer->setVisible(false);

    if (MZSprite* label = MZSprite::create("common_labelScore.png")) {
        label->setAnchorPoint(eng::Vec2(0, 0.5f));
        label->setPosition(eng::Vec2(6, win.height - 9));
        label->fixAnchorFocus();
        label->setOpacity(0);
        addChild(label, PANEL_Z);
        label->runAction(eng::FadeIn::create(PANEL_FADE_SECONDS));
    }

    scoreFont = MZAlignmentImageFont::create("common_scoreCount_", ".png");
    if (scoreFont) {
        scoreFont->setPosition(eng::Vec2(6, win.height - 22));
        scoreFont->setFontSpacing(0.5f);
        scoreFont->setChildrenOpacity(0);
        scoreFont->alignBounding(MZAlignBounding::LeftMiddle);
        // totalScore still holds the score from before the level, so the panel fades in with the
        // old number and counts up afterwards.
        scoreFont->writeInt(totalScore);
        addChild(scoreFont, PANEL_Z);
        MZAlignmentImageFont* font = scoreFont;
        // The number fades through a tween on its own scheduler that sets the opacity of its
        // digits, in the same time as the label's fade.
        MZScheduler::getInstance(scoreFont)->scheduleTween(
            [font](float value) { font->setChildrenOpacity(static_cast<int>(value)); }, PANEL_FADE_SECONDS, 0,
            255, TweenEase::Linear, 0);
    }

    MZScheduler::getInstance(this)->scheduleOnce(
        [this] {
            ThemeData* theme = data()->getCurrentThemeData();
            // The target is read when the count starts. Without theme data it is the number
            // already shown, so nothing visibly changes.
            const int32_t to = theme ? theme->getLastScore() : totalScore;
            // Fractions are cut off on the way: from 1200 to 1350, the half-way step shows 1275.
            MZScheduler::getInstance(this)->scheduleTween(
                [this](float value) { setTotalScore(static_cast<int>(value)); }, COUNT_UP_SECONDS,
                static_cast<float>(totalScore), static_cast<float>(to), TweenEase::Linear, 0);
        },
        COUNT_UP_DELAY);
}

void GameLayer::setTotalScore(int score) {
    totalScore = score;
    // Runs for every step of the count-up. Without a number on screen the value is still kept, but
    // no sound is played.
    if (!scoreFont) return;
    scoreFont->writeInt(score);
    MZAudio::getInstance()->playFX(COUNTING_SOUND, 1.0f, COUNTING_BLOCK_SECONDS);
}

void GameLayer::showEndingParticle() {}

void GameLayer::showRateAlert() {}

eng::MenuItemSprite* GameLayer::createFooterItem(const char* name, int tag, eng::Size margin) {
    // The name gives both pictures: "btnRank" becomes common_btnRank.png and, for the pressed
    // state, common_btnRank_over.png.
    const std::string file = std::string("common_") + name;
    MZSprite* normal = MZSprite::create(file + ".png", margin, eng::Vec2(0, 0));
    MZSprite* selected = MZSprite::create(file + "_over.png", margin, eng::Vec2(0, 0));
    eng::MenuItemSprite* item =
        eng::MenuItemSprite::create(normal, selected, [this](eng::Ref* sender) { listenerMenu(sender); });
    if (!item) return nullptr;
    item->setTag(tag);
    // Kept hidden until popInItem shows it, though it already has its place in the row. The caller
    // has to schedule that pop-in, or the button never appears.
    item->setVisible(false);
    return item;
}

void GameLayer::popInItem(eng::Node* item) {
    // Scale and opacity are set before the action runs, so the button is not seen at full size for
    // a frame. It grows from 0.6 to 1, and the back easing carries it slightly past 1 before it
    // settles.
    item->setScale(FOOTER_POP_SCALE);
    item->setVisible(true);
    item->setOpacity(0);
    item->runAction(
        fadeAndScale<eng::EaseBackOut>(eng::FadeIn::create(FOOTER_POP_SECONDS), FOOTER_POP_SECONDS, 1));
}

void GameLayer::showFooterMenu() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    MZAlignmentWriggleMenu* menu = MZAlignmentWriggleMenu::create();
    if (!menu) return;
    menu->setPosition(eng::Vec2(win.width - 4, 2));
    addChild(menu, TOP_MENU_Z);
    getMenuChildVec().pushBack(menu);
    // The buttons are locked for a moment, so a touch still meant for the level does not press one
    // as it pops in.
    menu->setDirectDisabled(true);
    MZScheduler::getInstance(this)->scheduleOnce([menu] { menu->setDirectDisabled(false); },
                                                 FOOTER_LOCK_SECONDS);

    const bool won = mapLayer && mapLayer->getIsCompletedLevel();
    SettingData* settings = data()->getSettingData();
    const int lives = settings ? settings->getLifeCount() : 0;
    // Kept in a member because the guide and share buttons use one tag, and listenerMenu needs it
    // to know which of them is on screen. The guide is offered after a lost low level while at
    // least one life is left.
    isGuideFooter = !won && data()->getCurrentLevel() < GUIDE_FOOTER_BELOW_LEVEL && lives >= 1;

    struct Entry {
        const char* name;
        int tag;
        eng::Size margin;
        float popDelay;
    };
    // The delays fall from 0.5 to 0.1 s, so the last entry, next or replay, pops in first and the
    // ranking button last.
    const Entry entries[] = {
        {"btnRank", RANK_TAG, eng::Size(6, 8), 0.5f},
        {isGuideFooter ? "btnGuide" : "btnShareGoogle", GUIDE_SHARE_TAG, eng::Size(6, 8), 0.3f},
        {won ? "btnNext" : "btnReplay", NEXT_REPLAY_TAG, eng::Size(4, 8), 0.1f},
    };
    for (const Entry& entry : entries) {
        eng::MenuItemSprite* item = createFooterItem(entry.name, entry.tag, entry.margin);
        if (!item) continue;
        menu->addChild(item);
        MZScheduler::getInstance(this)->scheduleOnce([this, item] { popInItem(item); }, entry.popDelay);
    }
    // The row is laid out after every item has been added and while the items still have their
    // full scale; popInItem shrinks them later. The corner alignment comes second, because it
    // needs the finished row.
    menu->alignChildrenToHorizon(0, MZAlignHeight::Bottom, true);
    menu->alignBounding(MZAlignBounding::RightBottom);
}

// ---------------------------------------------------------------------------------------------------------
// Buttons.

void GameLayer::leaveScene() {
    // The map stops, and so does everything timed on the layer (level pages, count-ups, the thunderbolt),
    // so that nothing of this level acts on the next scene while this one fades out.
    pause();
}

bool GameLayer::isLifeAtStake() const {
    // True from the start of play to its end. Before and after that, the level button leaves
    // without asking.
    return mapLayer && mapLayer->getIsGameStarted() && !mapLayer->getIsGameFinished();
}

void GameLayer::listenerMenu(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    // The tag can be read only from a node, so any other sender is ignored.
    if (!node) return;
    AppData* appData = data();
    SettingData* settings = appData->getSettingData();
    SceneDirector* director = SceneDirector::getInstance();
    MZAudio* audio = MZAudio::getInstance();
    const bool won = mapLayer && mapLayer->getIsCompletedLevel();

    switch (node->getTag()) {
        case LEVEL_TAG: {
            audio->playFX(TOUCH_SOUND);
            if (!mapLayer) return;
            if (!isLifeAtStake()) {
                director->leaveGameScene();
            } else if (PopupLifeWarning* warning = PopupLifeWarning::create()) {
                // In the middle of a level the scene is not left here: the warning opens and the
                // level stays in place behind it.
                director->showPopupTween(warning);
            }
            return;
        }
        case GUIDE_SHARE_TAG:
            if (isGuideFooter) {
                audio->playFX(TOUCH_SOUND);
                leaveScene();
                appData->setIsPlayGuideMode(true);
                // The current level is put aside before level 0, the tutorial, takes its place.
                // These values must be set before changeScene, since the new scene is built from
                // them.
                appData->setTempLevel(appData->getCurrentLevel());
                appData->setCurrentLevel(0);
                director->changeScene(SceneDirector::GAME_SCENE);
            } else {
                audio->playFX(CAPTURE_SOUND);
                shareGamePlay();
            }
            return;
        case NEXT_REPLAY_TAG:
            audio->playFX(TOUCH_SOUND);
            if (won) {
                leaveScene();
                // Set before the change, so the level scene finds it when it opens.
                appData->setIsAutoNextLevel(true);
                director->changeScene(SceneDirector::LEVEL_SCENE);
            } else if (!settings || settings->getLifeCount() < 1) {
                // With no life left there is no replay. The popup opens over the finished level,
                // and leaveScene is not called because this scene goes on.
                if (PopupLifeTime* popup = PopupLifeTime::create()) director->showPopupTween(popup);
            } else {
                leaveScene();
                director->changeScene(SceneDirector::GAME_SCENE);
            }
            return;
        case THUNDER_TAG:
            useThunderItem();
            return;
        case RANK_TAG:
            audio->playFX(TOUCH_SOUND);
            MZGameService::getInstance()->showLeaderboard();
            return;
        default:
            return;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The thunderbolt item.

void GameLayer::setThunderCount(int count) {
    thunderCount = count;
    if (!thunderCountFont) return;
    // The lambda takes copies of the font pointer and the count, so every step of a count-up
    // writes its own number, even if thunderCount has moved on by then.
    MZAlignmentImageFont* font = thunderCountFont;
    MZScheduler::getInstance(this)->scheduleOnce([font, count] { font->writeInt(count); }, 0.01f);
    MZAudio::getInstance()->playFX(COUNTING_SOUND, 1.0f, COUNTING_BLOCK_SECONDS);
}

void GameLayer::useThunderItem() {
    AppData* appData = data();
    SettingData* settings = appData->getSettingData();
    MZAudio* audio = MZAudio::getInstance();
    // With nothing to spend, the button just makes its touch sound and stays usable.
    if (!settings || settings->getThunderboltCount() < 1) {
        audio->playFX(TOUCH_SOUND);
        return;
    }
    audio->playFX("item_apply.mp3");
    // Locked for the whole effect, so a second thunderbolt cannot overlap the first. The last step
    // of applyThunderItem unlocks it.
    if (thunderMenu) thunderMenu->setDirectDisabled(true);

    // Paid for and saved before the effect starts, so closing the app during the freeze does not
    // give the thunderbolt back.
    settings->setThunderboltCount(settings->getThunderboltCount() - 1);
    thunderCount = settings->getThunderboltCount();
    // Written directly instead of through setThunderCount, which would add the counting sound.
    if (thunderCountFont) thunderCountFont->writeInt(thunderCount);

    const bool explain = !settings->getIsShowingThunderbolt();
    if (explain) settings->setIsShowingThunderbolt(true);
    appData->saveSettingData();

    MZScheduler::getInstance(this)->scheduleOnce([this] { applyThunderItem(); }, THUNDER_APPLY_DELAY);
    // The page pauses the layer, so the effect waits until the page has been closed.
    if (explain) showPage(THUNDER_PAGE);
}

// Runs the freeze as one sequence on the flash. Counted from its start, the risk blocks are held
// at 0.3 s, the timer picture runs from 0.7 to 5.7 s, the alarm sounds at 3.7 s, the risk blocks
// are restored at 6.0 s and the moving blocks start again at 6.4 s. A change to one duration
// shifts every step after it.
void GameLayer::applyThunderItem() {
    if (!mapLayer) return;
    eng::LayerColor* flash = eng::LayerColor::create(eng::Color4B(255, 255, 255, 0));
    if (!flash) return;
    addChild(flash, FLASH_Z);
    getPauseChildVec().pushBack(flash);

    MZSprite* timer = MZSprite::createWithSpriteFrameName(TIMER_FRAME);
    if (timer) {
        timer->setAnchorPoint(eng::Vec2(0, 0));
        timer->setPosition(eng::Vec2(6, 6));
        timer->setVisible(false);
        addChild(timer, HUD_Z);
        getPauseChildVec().pushBack(timer);
    }

    // The moving blocks stop right away, while the risk blocks wait until the screen is fully
    // white, so their change happens behind the flash.
    mapLayer->stopAutoMovingBlock();
    MZScheduler::getInstance(this)->scheduleOnce([] { MZAudio::getInstance()->playFX("item_finish.mp3"); },
                                                 FIRST_FINISH_SOUND_DELAY);

    // Both nodes are in the pause list, so a popup holds the whole freeze with the layer.
    flash->runAction(eng::Sequence::create(std::vector<eng::FiniteTimeAction*>{
        eng::FadeIn::create(FLASH_IN_SECONDS),
        eng::CallFunc::create([this, flash, timer] {
            mapLayer->holdRiskBlock();
            // The timer takes the button's corner for the length of the freeze.
            if (thunderMenu) thunderMenu->setVisible(false);
            if (timer) timer->setVisible(true);
            // The flash goes out at once, so the fade-out after this step is not seen. It still
            // serves as a wait of 0.4 s and brings the opacity back to 0, ready for the second
            // flash.
            flash->setVisible(false);
        }),
        eng::FadeOut::create(FLASH_OUT_SECONDS),
        eng::CallFunc::create([timer] {
            if (!timer) return;
            // The timer's 37 frames share 5 s, about 0.135 s each. If the animation cannot be had,
            // the timer keeps its first frame and the freeze lasts just as long.
            if (eng::Animate* animate = MZActionUtils::getAnimateFromCache(
                    TIMER_FRAME_FORMAT, TIMER_FRAME_COUNT, TIMER_SECONDS / TIMER_FRAME_COUNT)) {
                timer->runAction(animate);
            }
        }),
        eng::DelayTime::create(FREEZE_ALARM_WAIT),
        eng::CallFunc::create([] { MZAudio::getInstance()->playFX("item_alarm.mp3"); }),
        eng::DelayTime::create(FREEZE_LAST_WAIT),
        eng::CallFunc::create([flash] {
            MZAudio::getInstance()->playFX("item_finish.mp3");
            flash->setVisible(true);
        }),
        eng::FadeIn::create(FLASH_IN_SECONDS),
        eng::CallFunc::create([this, timer] {
            // A level that ended meanwhile keeps its button away.
            if (thunderMenu && !mapLayer->getIsGameFinished()) thunderMenu->setVisible(true);
            // Undone at the peak of the second flash, so the change back is hidden just like the
            // first one.
            mapLayer->restoreRiskBlock();
            if (timer) {
                // Taken out of the pause list before it leaves the layer, so a later pause does
                // not reach a node that is gone. No step after this one uses the timer.
                getPauseChildVec().eraseObject(timer);
                timer->removeFromParentAndCleanup(true);
            }
        }),
        eng::FadeOut::create(FLASH_OUT_SECONDS),
        eng::CallFunc::create([this, flash] {
            // The moving blocks stopped first and start last, when the second flash has cleared
            // and the player can see the level again.
            mapLayer->startAutoMovingBlock();
            if (thunderMenu) thunderMenu->setDirectDisabled(false);
            getPauseChildVec().eraseObject(flash);
            // The flash carries this very sequence, so it is removed in the last step, after
            // everything else is done.
            flash->removeFromParentAndCleanup(true);
        }),
    }));
}

// ---------------------------------------------------------------------------------------------------------
// Sharing.

void GameLayer::shareGamePlay() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (eng::LayerColor* flash = eng::LayerColor::create(eng::Color4B(255, 255, 255, 0))) {
        // Only for the player's eye: the picture below draws a fixed list of nodes, and the flash
        // is not among them.
        addChild(flash, FLASH_Z);
        flash->runAction(eng::Sequence::create(eng::FadeIn::create(SHARE_FLASH_IN),
                                               eng::FadeOut::create(SHARE_FLASH_OUT),
                                               eng::RemoveSelf::create()));
    }

    // The picture: the level on its background with the game's logo and the level number, which exist
    // only in the picture.
    eng::RefPtr<eng::RenderTexture> picture(
        eng::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height)));
    if (picture) {
        // The logo and the level number never get a parent, so these pointers are what keeps them
        // alive until the picture is drawn; they go when the block ends.
        eng::RefPtr<MZSprite> logo(MZSprite::create("common_shareLogo.png"));
        if (logo) {
            logo->setAnchorPoint(eng::Vec2(0, 0.5f));
            logo->setPosition(eng::Vec2(10, win.height - 29));
            logo->fixAnchorFocus();
        }
        eng::RefPtr<MZAlignmentImageFont> levelFont(
            MZAlignmentImageFont::create("common_shareLevelCount_", ".png"));
        if (levelFont) {
            levelFont->setPosition(eng::Vec2(win.width - 10, win.height - 25));
            levelFont->setFontSpacing(1);
            levelFont->alignChildrenToHorizon(0, MZAlignHeight::Middle, true);
            levelFont->alignBounding(MZAlignBounding::RightMiddle);
            levelFont->writeInt(data()->getCurrentLevel());
        }

        const eng::Color4B clear = BACKGROUND_COLOR;
        // The colour parts are bytes and the clear colour wants 0 to 1: a part of 51 becomes 0.2.
        // Alpha is fixed at 1, so the picture has no see-through areas.
        picture->beginWithClear(eng::Color4F(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1));
        // Drawn from back to front in list order, the shadow before the map. The buttons, the life
        // display and the score are left out, and a node that could not be made is skipped.
        for (eng::Node* node : {static_cast<eng::Node*>(backgroundLayer), static_cast<eng::Node*>(logo.get()),
                                static_cast<eng::Node*>(levelFont.get()), static_cast<eng::Node*>(mapShadow),
                                static_cast<eng::Node*>(mapLayer)}) {
            if (node) picture->visit(node);
        }
        picture->end();
        picture->saveToFile(SHARE_FILE, true);
    }

    // Nothing acts until the share has been handed over.
    setEnableAllMenu(false);
    // The text is put together after the delay, from the level and the store link as they are
    // then. The menus come back in the same step, so this callback has to run for the buttons to
    // work again.
    MZScheduler::getInstance(this)->scheduleOnce(
        [this] {
            const std::string text = formatShareText(data()->getCurrentLevel(), data()->getStoreHttpURL());
            MZSystemUtils::sharePost(text, SHARE_FILE);
            setEnableAllMenu(true);
        },
        SHARE_DELAY);
}
