#include "SettingLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "AppData.h"
#include "SceneDirector.h"
#include "SettingData.h"
#include "ThemeData.h"
#include "engine/app/Director.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/platform/UrlOpener.h"
#include "engine/sprite/LayerColor.h"
#include "mezarinCppLibs/audio/MZAudio.h"
#include "mezarinCppLibs/display/MZAlignmentWriggleMenu.h"
#include "mezarinCppLibs/display/MZScene.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/platform/MZGameService.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"
#include "mezarinCppLibs/utils/MZDisplayUtils.h"

namespace {

struct GridButton {
    int tag;
    const char* name;
};

// The grid in order; each tag is the button's place.
constexpr GridButton GRID_BUTTONS[] = {
    {SettingLayer::TagSound, "btnSoundOn"},       {SettingLayer::TagMusic, "btnMusicOn"},
    {SettingLayer::TagSync, "btnSync"},           {SettingLayer::TagRanking, "btnRanking"},
    {SettingLayer::TagRate, "btnRate"},           {SettingLayer::TagSocial, "btnFB"},
    {SettingLayer::TagPlayGuide, "btnPlayGuide"},
};
constexpr const char* SOUND_BUTTON = "btnSoundOn";
constexpr const char* MUSIC_BUTTON = "btnMusicOn";

constexpr int GRID_COLUMNS = 4;
constexpr float GRID_STEP = 66;

// "%s" filled with `value`.
std::string format(const char* pattern, const std::string& value) {
    const int length = std::snprintf(nullptr, 0, pattern, value.c_str());
    if (length < 0) return pattern;
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), pattern, value.c_str());
    out.resize(static_cast<std::size_t>(length));
    return out;
}

MZSprite* buttonImage(const std::string& file, eng::Size margin, eng::Vec2 centre) {
    MZSprite* image = MZSprite::create(file, margin, centre);
    if (image) image->fixAnchorFocus();
    return image;
}

}  // namespace

SettingLayer* SettingLayer::create() {
    return eng::createAutoreleased<SettingLayer>();
}

MZScene* SettingLayer::createScene() {
    return MZScene::createWithMainLayer(create());
}

SettingLayer::~SettingLayer() {
    normalSkinMp.clear();
    selectedSkinMp.clear();
}

bool SettingLayer::init() {
    if (!MZLayer::init()) return false;
    setEnableBackScene(true);
    gameServiceName = GAME_SERVICE_NAME;
    createBackground();
    createElements();
    return true;
}

void SettingLayer::createBackground() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    addChild(eng::LayerColor::create(eng::Color4B(87, 213, 201, 255), win.width, win.height), -100);
}

void SettingLayer::createElements() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    if (MZAlignmentWriggleMenu* backMenu = MZAlignmentWriggleMenu::create()) {
        backMenu->setPosition(eng::Vec2(2, 2));
        addChild(backMenu, 100);
        getMenuChildVec().pushBack(backMenu);
        MZSprite* normal = buttonImage("common_btnBack.png", eng::Size(8, 20), eng::Vec2(0, -5));
        MZSprite* selected = buttonImage("common_btnBack_over.png", eng::Size(8, 20), eng::Vec2(0, -5));
        if (eng::MenuItemSprite* item = eng::MenuItemSprite::create(
                normal, selected, [this](eng::Ref* sender) { listenerBackMenu(sender); })) {
            MZDisplayUtils::fixAnchorFocus(item);
            backMenu->addChild(item);
        }
        backMenu->alignBounding(MZAlignBounding::LeftBottom);
    }

    MZAlignmentWriggleMenu* grid = MZAlignmentWriggleMenu::create();
    if (!grid) return;
    grid->setTouchDelay(GRID_TOUCH_DELAY);
    grid->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    addChild(grid, 100);
    getMenuChildVec().pushBack(grid);
    for (const GridButton& button : GRID_BUTTONS) {
        const std::string name = button.name;
        MZSprite* normal = buttonImage("common_" + name + ".png", eng::Size(10, 10), eng::Vec2(0, 0));
        MZSprite* selected = buttonImage("common_" + name + "_over.png", eng::Size(10, 10), eng::Vec2(0, 0));
        if (normal) normalSkinMp.insert(name, normal);
        if (selected) selectedSkinMp.insert(name, selected);
        eng::MenuItemSprite* item = eng::MenuItemSprite::create(
            normal, selected, [this](eng::Ref* sender) { listenerSettingMenu(sender); });
        if (!item) continue;
        item->setTag(button.tag);
        MZDisplayUtils::fixAnchorFocus(item);
        grid->addChild(item);
    }
    grid->alignChildrenToGrid(GRID_COLUMNS, eng::Vec2(GRID_STEP, GRID_STEP));
    grid->alignBounding(MZAlignBounding::Center);

    updateMenuSkin();
}

MZSprite* SettingLayer::getNormalSkin(const std::string& name) const {
    return normalSkinMp.at(name);
}

MZSprite* SettingLayer::getSelectedSkin(const std::string& name) const {
    return selectedSkinMp.at(name);
}

void SettingLayer::updateMenuSkin() {
    SettingData* settings = AppData::getInstance()->getSettingData();
    if (!settings) return;
    const bool muteSound = settings->getIsMuteSound();
    const bool muteMusic = settings->getIsMuteMusic();
    // The re-skin keeps each image's touch margin, so the grid stays as it was laid out.
    auto reskin = [this](const char* button, const std::string& base) {
        if (MZSprite* normal = normalSkinMp.at(button)) normal->replaceSkinByFile(base + ".png");
        if (MZSprite* selected = selectedSkinMp.at(button)) selected->replaceSkinByFile(base + "_over.png");
    };
    reskin(SOUND_BUTTON, muteSound ? "common_btnSoundOff" : "common_btnSoundOn");
    reskin(MUSIC_BUTTON, muteMusic ? "common_btnMusicOff" : "common_btnMusicOn");
    MZAudio::getInstance()->setIsMuteFX(muteSound);
    MZAudio::getInstance()->setIsMuteBGM(muteMusic);
}

void SettingLayer::listenerBackMenu(eng::Ref*) {
    MZAudio::getInstance()->playFX(TOUCH_SOUND);
    SceneDirector::getInstance()->changeScene(SceneDirector::LEVEL_SCENE);
}

void SettingLayer::listenerSettingMenu(eng::Ref* sender) {
    // The sound comes first, so that muting effects is still heard and unmuting is not.
    MZAudio::getInstance()->playFX(TOUCH_SOUND);
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node) return;
    AppData* data = AppData::getInstance();
    SettingData* settings = data->getSettingData();

    switch (node->getTag()) {
        case TagSound:
            if (!settings) return;
            settings->setIsMuteSound(!settings->getIsMuteSound());
            data->saveSettingData();
            updateMenuSkin();
            break;
        case TagMusic:
            if (!settings) return;
            settings->setIsMuteMusic(!settings->getIsMuteMusic());
            data->saveSettingData();
            updateMenuSkin();
            break;
        case TagSync: {
            // The answer may come after the scene has changed, so the callback keeps no hold on the layer.
            const std::string serviceName = gameServiceName;
            MZSystemUtils::showAlert(
                "Restore game progress",
                format("Do you want to restore your progress to the %s's ranking?", serviceName), "No", "Yes",
                [serviceName](MZAlertReturn answer) {
                    if (answer == MZAlertReturn::Positive) restoreFromLeaderboard(serviceName);
                });
            break;
        }
        case TagRanking:
            MZGameService::getInstance()->showLeaderboard();
            break;
        case TagRate:
            eng::openURL(data->getStoreAppURL());
            break;
        case TagSocial:
            // Without the social app the page opens in the browser.
            if (!eng::openURL(SOCIAL_APP_URL)) eng::openURL(SOCIAL_WEB_URL);
            break;
        case TagPlayGuide: {
            // The tutorial returns to the level that was selected in the level selection. Once it has
            // started over it opens that level itself (its check button, the back key), so a locked level
            // or the "?" of the levels to come is never taken: at most the highest level that can be
            // played.
            const ThemeData* theme = data->getCurrentThemeData();
            const int32_t playable =
                theme ? std::min(theme->getEnableLevel(), ThemeData::MAX_ENABLE_LEVEL - 1) : 1;
            data->setIsPlayGuideMode(true);
            data->setTempLevel(std::clamp(data->getCurrentLevel(), 1, std::max(playable, 1)));
            data->setCurrentLevel(0);
            SceneDirector::getInstance()->changeScene(SceneDirector::GAME_SCENE);
            break;
        }
        default:
            break;
    }
}

void SettingLayer::restoreGameProgress() {
    restoreFromLeaderboard(gameServiceName);
}

void SettingLayer::restoreFromLeaderboard(const std::string& serviceName) {
    SceneDirector::getInstance()->showProcessing();
    MZGameService::getInstance()->loadScore(
        [serviceName](int32_t score) {
            applyLoadedScore(score, serviceName);
            // On the global scheduler: the overlay goes even when the scene has changed meanwhile.
            MZScheduler::getInstance()->scheduleOnce([] { SceneDirector::getInstance()->hideProcessing(); },
                                                     PROCESSING_HIDE_DELAY);
        },
        AppData::LEADERBOARD_TOTAL_SCORE);
}

void SettingLayer::applyLoadedScore(int32_t score, const std::string& serviceName) {
    if (score == -1) {
        // The game service could not be reached.
        MZSystemUtils::showAlert(format("Cannot connect to %s", serviceName), "");
        return;
    }
    // Zero and other negative answers change nothing.
    if (score < 1) return;
    // The leaderboard holds levels won * 1000 - retries; for fewer than 1000 retries this inverts it. A
    // progress the theme record would reject (a score the game cannot have sent, above every level won
    // without a retry) changes nothing: the game never writes what its own checks read as damaged.
    const int32_t won = static_cast<int32_t>(std::ceil(static_cast<double>(score) / 1000.0));
    const int32_t enableLevel = won + 1;
    if (!ThemeData::isValidEnableLevel(enableLevel)) return;
    const int32_t retries = won * 1000 - score;
    if (!ThemeData::isValidCount(retries) || !ThemeData::isValidCount(score)) return;
    MZAudio::getInstance()->playFX(RESTORE_SOUND);

    AppData* data = AppData::getInstance();
    ThemeData* theme = data->getCurrentThemeData();
    if (!theme || theme->getLastScore() >= score) return;
    // The leaderboard keeps the best score, and an unlock after many retries can send a lower one: a
    // restore brings back progress, it never takes back a level this record has already unlocked.
    if (enableLevel < theme->getEnableLevel()) return;
    theme->setEnableLevel(enableLevel);
    theme->setRetryCount(retries);
    theme->setLastScore(score);
    data->setCurrentLevel(enableLevel);
    data->saveAllThemeData();
}
