#include "SceneDirector.h"

#include <string>
#include <vector>

#include "AppData.h"
#include "GameLayer.h"
#include "GamePlayGuideLayer.h"
#include "IntroLayer.h"
#include "LevelLayer.h"
#include "MainLayer.h"
#include "PopupLifeWarning.h"
#include "SettingData.h"
#include "SettingLayer.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/TransitionFade.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "mezarinCppLibs/assets/MZAsset.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZLayer.h"
#include "mezarinCppLibs/display/MZScene.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/encoding/MZEncodeForm.h"
#include "mezarinCppLibs/encoding/MZEncoder.h"
#include "mezarinCppLibs/platform/MZAdsUnity.h"
#include "mezarinCppLibs/platform/MZGameService.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"
#include "mezarinCppLibs/scheduling/TweenEase.h"
#include "mezarinCppLibs/utils/MZContainerUtils.h"

namespace {

// The live form of the record encoder. Every stored record is encoded under it, so these codes must never
// change while stored records may exist. They are decoded under the default form, before it is replaced.
constexpr const char* FORM_CODE_KEY = "K7RW2QM";
constexpr const char* FORM_FALSE_CODE = "2PV2WKY 7XMH7";
constexpr const char* FORM_TRUE_CODE = "QREQJAQ X9QSQ";
constexpr const char* FORM_PROMISE_CODE = "2WMBJV2 77KH7BW 7R97ZJ2 RWDRQEJ WWDM2UY MQSS7L2 RQQZ2SS";

// The shared sounds, loaded with the asset group "common".
const std::vector<std::string>& commonSounds() {
    static const std::vector<std::string> sounds = {
        "bomb_alarm.mp3",     "bomb_burst.mp3",     "game_complete.mp3",  "larva_cut.mp3",
        "larva_drop.mp3",     "larva_dropHit1.mp3", "larva_dropHit2.mp3", "larva_dropHit3.mp3",
        "larva_dropHit4.mp3", "larva_dropHit5.mp3", "larva_scream.mp3",   "larva_step.mp3",
        "life_chargeAll.mp3", "life_chargeOne.mp3", "life_drop.mp3",      "life_notification.mp3",
        "life_warning.mp3",   "menu_capture.mp3",   "menu_next.mp3",      "menu_slide.mp3",
        "menu_touch.mp3",     "score_counting.mp3", "spike_show.mp3",
    };
    return sounds;
}
constexpr const char* COMMON_SHEET = "@frame_gameEffect.plist";
// The sheet's picture, named in its list; decoding it is the longest single load of the group.
constexpr const char* COMMON_SHEET_PICTURE = "@frame_gameEffect.png";
constexpr const char* COMMON_PRELOAD_KEY = "SceneDirector::preloadCommon";

constexpr float BGM_START_DELAY = 0.5f;
constexpr float BGM_VOLUME = 0.3f;

// The busy overlay: its layer's name (to know it on top of the popup stack) and its look.
constexpr const char* PROCESSING_LAYER_NAME = "SceneDirector::processing";
constexpr float PROCESSING_SHOW_DURATION = 0.3f;
constexpr float PROCESSING_TURN_SECONDS = 0.6f;
constexpr float PROCESSING_FADE_IN = 0.5f;

SceneDirector* s_instance = nullptr;
// Set once the start sequence has installed the encoder's form; from then on the application data exists.
bool s_isStarted = false;

// The files of the group "common" go into the engine's caches while the intro runs, one a frame, so that
// the start sequence finds them there and no frame waits for all of them at once. The picture of the
// sheet first, then its list (which finds the picture cached), then the sounds.
size_t commonFileCount() {
    return 2 + commonSounds().size();
}

void preloadCommonFile(size_t index) {
    if (index == 0) {
        eng::TextureCache::getInstance()->addImage(COMMON_SHEET_PICTURE);
    } else if (index == 1) {
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(COMMON_SHEET);
    } else if (index - 2 < commonSounds().size()) {
        eng::AudioEngine::preload(commonSounds()[index - 2]);
    }
}

void startCommonPreload() {
    MZScheduler::getInstance()->scheduleCount([](unsigned call) { preloadCommonFile(call - 1); }, 0,
                                              static_cast<unsigned>(commonFileCount()), COMMON_PRELOAD_KEY);
}

// The layer on top: the top popup when one is open, otherwise the current scene's main layer.
MZLayer* topLayer(SceneDirector* director) {
    MZScene* scene = director->getCurrentScene();
    if (!scene) return nullptr;
    MZLayer* top = scene->getMainLayer();
    for (eng::Node* child : scene->getChildren()) {
        if (child->getLocalZOrder() != MZSceneDirector::POPUP_Z_ORDER) continue;
        if (auto* layer = dynamic_cast<MZLayer*>(child)) top = layer;
    }
    return top;
}

// Whether leaving the game scene now costs a life. Its level layer knows; a game scene without one has
// only the running mark to go by.
bool isLifeAtStake(MZLayer* mainLayer) {
    if (auto* game = dynamic_cast<GameLayer*>(mainLayer)) return game->isLifeAtStake();
    SettingData* settings = AppData::getInstance()->getSettingData();
    return settings && settings->getIsPlayingGame();
}

}  // namespace

SceneDirector* SceneDirector::getInstance() {
    if (!s_instance) {
        // The instance is in place before its initialisation runs, so calls made during it reach this
        // same object instead of making a second one.
        s_instance = new SceneDirector();
        s_instance->init();
    }
    return s_instance;
}

void SceneDirector::destroyInstance() {
    SceneDirector* instance = s_instance;
    s_instance = nullptr;
    s_isStarted = false;
    if (instance) instance->release();
}

bool SceneDirector::init() {
    if (!MZSceneDirector::init()) return false;
    setPopupBgColor(POPUP_BG_COLOR);
    addSceneMethod(&IntroLayer::createScene, INTRO_SCENE);
    addSceneMethod(&MainLayer::createScene, MAIN_SCENE);
    addSceneMethod(&SettingLayer::createScene, SETTING_SCENE);
    addSceneMethod(&LevelLayer::createScene, LEVEL_SCENE);
    addSceneMethod(&GameLayer::createScene, GAME_SCENE);
    return true;
}

eng::Scene* SceneDirector::getTransitionScene(MZScene* scene) {
    if (getCurrentSceneKey() == INTRO_SCENE) return scene;
    return eng::TransitionFade::create(TRANSITION_DURATION, scene, TRANSITION_COLOR);
}

void SceneDirector::changeScene(const std::string& key) {
    // A copy: callers pass the director's own previous key, which the change itself overwrites.
    const std::string target = key;
    if (target == GAME_SCENE) {
        AppData* data = AppData::getInstance();
        data->loadMapData();
        // A tutorial that starts over opens itself again: the way back stays where the player opened it from.
        MZScene* scene = getCurrentScene();
        const bool fromTutorial = scene && dynamic_cast<GamePlayGuideLayer*>(scene->getMainLayer());
        if (data->getIsPlayGuideMode() && !fromTutorial) guideReturnKey = getCurrentSceneKey();
        MZSceneDirector::changeScene(target);
        // A game that could not be built leaves the scene in place: a tutorial asked for goes back to the
        // level it was asked for from, so that the next level started is not taken for the tutorial.
        if (getCurrentScene() == scene && data->getIsPlayGuideMode()) {
            data->setIsPlayGuideMode(false);
            data->setCurrentLevel(data->getTempLevel());
        }
        return;
    }
    MZSceneDirector::changeScene(target);
    if (target == INTRO_SCENE && !s_isStarted && getCurrentSceneKey() == INTRO_SCENE) startCommonPreload();
}

void SceneDirector::backScene() {
    if (getIsProcessing() || getIsLeave()) {
        // The layer that handed over the key has disarmed itself; it is armed again so that the back key
        // works once the overlay and its guard are gone.
        if (MZLayer* layer = topLayer(this)) layer->setIsEnabledBackScene(true);
        return;
    }
    MZSceneDirector::backScene();

    if (getCurrentScene() && topLayer(this) != getCurrentScene()->getMainLayer()) {
        hidePopupTween();
        return;
    }

    const std::string key = getCurrentSceneKey();  // a copy: the scene change below rewrites it
    if (key == MAIN_SCENE) {
        eng::Director::getInstance()->end();
    } else if (key == SETTING_SCENE) {
        changeScene(LEVEL_SCENE);
    } else if (key == LEVEL_SCENE) {
        changeScene(MAIN_SCENE);
    } else if (key == GAME_SCENE) {
        AppData* data = AppData::getInstance();
        MZLayer* mainLayer = getCurrentScene() ? getCurrentScene()->getMainLayer() : nullptr;
        if (data->getIsPlayGuideMode()) {
            data->setIsPlayGuideMode(false);
            data->setCurrentLevel(data->getTempLevel());
            if (mainLayer) mainLayer->pause();
            changeScene(guideReturnKey.empty() ? getPrevSceneKey() : guideReturnKey);
        } else if (isLifeAtStake(mainLayer)) {
            if (PopupLifeWarning* warning = PopupLifeWarning::create()) showPopupTween(warning);
            if (mainLayer) mainLayer->setIsEnabledBackScene(true);
        } else {
            leaveGameScene();
        }
    }
}

void SceneDirector::leaveGameScene() {
    AppData* data = AppData::getInstance();
    // A first touch that started no step leaves a running mark behind, which the next start would
    // otherwise charge a life for.
    SettingData* settings = data->getSettingData();
    if (settings && settings->getIsPlayingGame()) {
        settings->setIsPlayingGame(false);
        data->saveSettingData();
    }
    if (data->getIsPlayedGameSuccess()) data->setIsSldeNextLevel(true);
    if (MZLayer* mainLayer = getCurrentScene() ? getCurrentScene()->getMainLayer() : nullptr)
        mainLayer->pause();
    changeScene(LEVEL_SCENE);
}

void SceneDirector::showProcessing() {
    if (getIsProcessing()) return;
    MZSceneDirector::showProcessing();
    MZAudio::getInstance()->pauseBGM();

    MZLayer* overlay = MZLayer::create();
    if (!overlay) return;
    overlay->setName(PROCESSING_LAYER_NAME);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (MZSprite* busy = MZSprite::create(PROCESSING_IMAGE)) {
        if (eng::Texture* texture = busy->getTexture()) texture->setAntiAliasTexParameters();
        busy->setPosition(win.width / 2, win.height / 2);
        busy->setFlippedX(true);
        busy->setOpacity(0);
        busy->runAction(eng::RepeatForever::create(eng::RotateBy::create(PROCESSING_TURN_SECONDS, 360)));
        busy->runAction(eng::FadeIn::create(PROCESSING_FADE_IN));
        overlay->addChild(busy);
    }
    showPopupTween(overlay, PROCESSING_SHOW_DURATION, eng::Vec2(0, 0), TweenEase::ExpoOut, 0);
}

void SceneDirector::hideProcessing() {
    if (!getIsProcessing()) return;
    // Only the overlay itself is taken off: when something else lies on top of it (or a scene change has
    // already dropped it), the popups are left alone and only the flag is cleared.
    MZLayer* top = topLayer(this);
    if (top && top != getCurrentScene()->getMainLayer() && top->getName() == PROCESSING_LAYER_NAME) {
        hidePopup();
    } else {
        eng::log("SceneDirector: the processing overlay is not on top; no popup is removed");
    }
    MZScheduler::getInstance()->scheduleOnce(
        [this] {
            MZSceneDirector::hideProcessing();
            MZAudio::getInstance()->resumeBGM();
        },
        PROCESSING_GUARD_SECONDS);
}

void SceneDirector::leave() {
    MZSceneDirector::leave();
}

void SceneDirector::become() {
    if (!getIsLeave()) return;
    MZSceneDirector::become();
    if (!s_isStarted) return;  // during the intro: the application data does not exist yet
    AppData* data = AppData::getInstance();
    data->catchUpLifeData();
    if (!getIsProcessing() && getCurrentScene()) getCurrentScene()->updateProduct();
}

bool SceneDirector::getIsStarted() const {
    return s_isStarted;
}

void SceneDirector::installEncoderForm() {
    // The live form's parts are codes under the default form, which is in place until this runs.
    MZEncoder* encoder = MZEncoder::getInstance();
    MZEncodeForm* form = MZEncodeForm::create();
    std::vector<int32_t>& indexKeys = form->getIndexKeyVec();
    indexKeys.clear();
    indexKeys.push_back(encoder->getIntegerFromCode(FORM_FALSE_CODE, FORM_CODE_KEY));
    indexKeys.push_back(encoder->getIntegerFromCode(FORM_TRUE_CODE, FORM_CODE_KEY));
    form->setPromiseKey(encoder->getStringFromCode(FORM_PROMISE_CODE, FORM_CODE_KEY));
    encoder->setForm(form);
}

void SceneDirector::startScene() {
    // 1. The encoder's live form.
    installEncoderForm();
    s_isStarted = true;

    // 2. The application data's first use: the stored records, then the definitions.
    AppData* data = AppData::getInstance();
    data->loadBodyData();
    data->loadAssembleData(AppData::BOMB_ASSEMBLE_FILE, AppData::BOMB_ASSEMBLE_KEY);

    // 3. The rewarded-ads service.
    MZAdsUnity::getInstance()->setup(AppData::ADS_GAME_IDENTIFIER);

    // 4. The shared sounds and the effect sheet. The intro's frames have loaded them into the engine's
    // caches (or most of them, when the intro ran short): the group takes what is there and loads the rest.
    MZScheduler::getInstance()->unschedule(COMMON_PRELOAD_KEY);
    MZAsset* asset = MZAsset::getInstance();
    asset->addAudioGroup(COMMON_ASSET_GROUP, MZContainerUtils::getJoinString(commonSounds(), "|"));
    asset->addFrameCacheGroup(COMMON_ASSET_GROUP, COMMON_SHEET);
    asset->attachGroup(COMMON_ASSET_GROUP);

    // 5. The music, a moment later.
    MZScheduler::getInstance()->scheduleOnce(
        [] { MZAudio::getInstance()->playBGM(BGM_FILE, BGM_VOLUME, true); }, BGM_START_DELAY);

    // 6. The game service connects by itself and reports it.
    MZGameService::getInstance()->connect();

    // 7. The main menu.
    changeScene(MAIN_SCENE);
}
