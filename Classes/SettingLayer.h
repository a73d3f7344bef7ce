#pragma once
// The settings: a back button to the level selection and a grid of seven buttons: sound effects on or
// off, music on or off, restore the progress from the leaderboard, show the leaderboard, rate the game on
// its store page, open the game's social page and replay the tutorial.
//
// The restore asks the game service for the player's total score and rebuilds the current theme's
// progress from it, but only when that score is above the one last sent: enabled level ceil(s / 1000) + 1,
// retries ceil(s / 1000) * 1000 - s. Every change is written to the stored records at once.
#include <cstdint>
#include <string>

#include "engine/core/RefMap.h"
#include "mezarinCppLibs/display/MZLayer.h"

namespace eng {
class Ref;
}
class MZScene;
class MZSprite;

class SettingLayer : public MZLayer {
public:
    /// Tags of the grid buttons: their places in the grid.
    enum ButtonTag : int {
        TagSound = 1,
        TagMusic = 2,
        TagSync = 3,
        TagRanking = 4,
        TagRate = 5,
        TagSocial = 6,
        TagPlayGuide = 7,
    };
    /// The game service's name as the alerts show it.
    static constexpr const char* GAME_SERVICE_NAME = "Google Play Game";
    /// The game's social page: the app link, and the web link tried when the app link cannot be opened.
    static constexpr const char* SOCIAL_APP_URL = "fb://page/wrimblegame";
    static constexpr const char* SOCIAL_WEB_URL = "https://www.facebook.com/wrimblegame";
    /// How long the grid refuses touches after a press.
    static constexpr float GRID_TOUCH_DELAY = 0.2f;
    /// The busy overlay stays this long after the score has arrived.
    static constexpr float PROCESSING_HIDE_DELAY = 0.1f;
    static constexpr const char* TOUCH_SOUND = "menu_touch.mp3";
    static constexpr const char* RESTORE_SOUND = "item_buy.mp3";

    /// A new settings layer (autoreleased), or null.
    static SettingLayer* create();
    /// The settings' scene: a new scene holding the layer as its main layer at z-order -100.
    static MZScene* createScene();
    /// Clears both image maps.
    ~SettingLayer() override;

    /// Arms the back key and builds the background, the back button and the grid.
    bool init() override;

    /// The full-window background.
    void createBackground();
    /// The back menu and the grid of buttons.
    void createElements();
    /// Shows the mute states on the sound and music buttons and gives them to the audio.
    void updateMenuSkin();
    /// Shows the busy overlay and asks the game service for the player's total score.
    void restoreGameProgress();
    /// The back button: to the level selection.
    void listenerBackMenu(eng::Ref* sender);
    /// The grid buttons, by the pressed item's tag.
    void listenerSettingMenu(eng::Ref* sender);

    const std::string& getGameServiceName() const { return gameServiceName; }
    /// The normal and the pressed image of a grid button by its name ("btnSoundOn", ...), or null.
    MZSprite* getNormalSkin(const std::string& name) const;
    MZSprite* getSelectedSkin(const std::string& name) const;

protected:
    SettingLayer() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

private:
    /// The restore itself: the busy overlay, the score load and, when the score comes, the rebuild; it
    /// needs nothing of the layer but the service's name, so it may finish after the layer has gone.
    static void restoreFromLeaderboard(const std::string& serviceName);
    /// Rebuilds the current theme's progress from the loaded score `score` when it is above the theme's last
    /// score and takes back no unlocked level.
    static void applyLoadedScore(int32_t score, const std::string& serviceName);

    std::string gameServiceName;
    eng::RefMap<MZSprite> normalSkinMp;
    eng::RefMap<MZSprite> selectedSkinMp;
};
