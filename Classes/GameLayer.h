#pragma once
// The game scene's main layer: one level, played.
//
// It owns the level map layer and shows it floating gently over a plain background with a shadow under
// it, and carries the head-up display: the life display, the level button and the thunderbolt item. Every
// touch on the screen outside the buttons asks the map layer for one larva step; the first touch of a level
// marks a game as running in the settings (leaving the level from then on costs a life). Half a second
// after the layer is built, unless the level is replayed, it opens the level's information and bonus pages.
// When the map layer tells it that the level ended it does the bookkeeping once (running mark, life, theme
// progress), counts the score up when it rose and offers the footer: next or replay, guide or share, and
// the ranking.
//
// The thunderbolt item freezes the level's dangerous blocks for a few seconds; thunderbolts granted while
// the scene is open count up on the item; sharing saves a picture of the level and hands it to the
// platform's share sheet with a short text.
//
// Building runs through virtual hooks (createBackground, createElements, createBaseMenu) that the tutorial
// layer (GamePlayGuideLayer) overrides, as it does the menu handler and the end of the level.
#include <cstdint>

#include "MapLayerHost.h"
#include "mezarinCppLibs/display/MZLayer.h"

namespace eng {
class Event;
class LayerColor;
class MenuItemSprite;
class Node;
class Ref;
class Touch;
}  // namespace eng
class LifeUILayer;
class MapLayer;
class MZAlignmentImageFont;
class MZAlignmentWriggleMenu;
class MZScene;
class MZSprite;

class GameLayer : public MZLayer, public MapLayerHost {
public:
    /// Button tags, shared by the one menu handler.
    static constexpr int LEVEL_TAG = 1;
    /// The tutorial after an early failure, otherwise sharing.
    static constexpr int GUIDE_SHARE_TAG = 2;
    /// Next after a win, replay after a failure.
    static constexpr int NEXT_REPLAY_TAG = 3;
    static constexpr int THUNDER_TAG = 4;
    static constexpr int RANK_TAG = 5;
    /// An item without action (the corner blocker).
    static constexpr int NO_ACTION_TAG = -1;

    /// The background colour, also the clear colour of the shared picture.
    static constexpr eng::Color4B BACKGROUND_COLOR{87, 213, 201, 255};
    /// The float amplitude and lift a layer starts with, and the phase step per frame.
    static constexpr float START_WAVE_H = 4;
    static constexpr float MAP_LIFT = 25;
    static constexpr double WAVE_PHASE_STEP = 0.03;
    /// Seconds after the build that the level-start pages open.
    static constexpr float LEVEL_PAGE_DELAY = 0.5f;
    /// The level pages: the bomb and the spike come in at these levels, the thunderbolt at this one.
    static constexpr int BOMB_PAGE_LEVEL = 26;
    static constexpr int SPIKE_PAGE_LEVEL = 51;
    static constexpr int THUNDER_LEVEL = 5;
    /// Below this level the thunderbolt button is hidden.
    static constexpr int THUNDER_MIN_LEVEL = 5;
    /// A failed level below this one offers the tutorial in the footer (given a life).
    static constexpr int GUIDE_FOOTER_BELOW_LEVEL = 4;
    /// Seconds from the end of a level to the footer, after a win and after a failure.
    static constexpr float FOOTER_DELAY_WIN = 0.6f;
    static constexpr float FOOTER_DELAY_FAIL = 1.8f;
    /// Seconds the footer refuses touches after it is built.
    static constexpr float FOOTER_LOCK_SECONDS = 0.8f;
    /// The share picture, its text and the delay before it is handed over.
    static constexpr const char* SHARE_FILE = "shareScreenshot.png";
    static constexpr const char* SHARE_TEXT_FORMAT = "I'm on level %i! #Wrimble %s";
    static constexpr float SHARE_DELAY = 1.0f;
    /// Seconds from the thunderbolt button to the effect.
    static constexpr float THUNDER_APPLY_DELAY = 0.3f;
    /// The explanation page of the thunderbolt.
    static constexpr const char* THUNDER_PAGE = "popup_contentThunderbolt.png";

    /// A new game scene layer for the current level map (autoreleased), or null when the level cannot be
    /// built.
    static GameLayer* create();
    /// The game scene ("GameScene"): a new scene whose main layer, "sceneMainLayer" at z-order -100, is the
    /// tutorial layer while the play-guide mode is on, else a game scene layer. Null when the layer cannot
    /// be made.
    static MZScene* createScene();

    ~GameLayer() override;

    /// The layer, its touch and back key, the background, the elements and the head-up display; the last
    /// level's result is cleared. False when the map layer cannot be built.
    bool init() override;
    /// The layer's resume, then the map layer's and the life display's.
    void resume() override;
    /// The layer's pause, then the map layer's and the life display's.
    void pause() override;
    /// A touch outside the buttons: marks a first touch as a running game, then asks for a larva step.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    /// The layer's menus and listeners, then the life display's.
    void setEnableAllMenu(bool on) override;
    /// The life display's item refresh, then the count-up of granted thunderbolts.
    void updateProduct() override;
    /// Passed on to the life display.
    void updateLiveSkin() override;

    /// The amplitude of the map's bob, in points (the map layer tweens it to 0 when the larva falls).
    float getWaveH() override;
    void setWaveH(float value) override;
    /// The plain background.
    virtual void createBackground();
    /// The map layer, its shadow and the floating, and the level-start pages.
    virtual void createElements();
    /// The life display, the level button, the corner blocker and the thunderbolt button.
    virtual void createBaseMenu();
    /// Kept for the end of a level; draws nothing.
    virtual void showEndingParticle();
    /// Builds the footer menu after a level.
    virtual void showFooterMenu();
    /// Saves a picture of the level and, a second later, hands it to the share sheet.
    virtual void shareGamePlay();
    /// Kept for a rating prompt; does nothing.
    virtual void showRateAlert();
    /// The thunderbolt's effect: the flash, the freeze with its timer, and the thaw.
    virtual void applyThunderItem();
    /// Places the map and its shadow for this frame.
    virtual void updateFloatingMap();
    /// Stores the score and shows it on the score panel (with the counting sound) once the panel exists.
    virtual void setTotalScore(int score);
    /// Stores the thunderbolt count and shows it on the button a moment later, with the counting sound.
    virtual void setThunderCount(int count);
    /// The one handler of every button of the layer, by the item's tag.
    virtual void listenerMenu(eng::Ref* sender);
    /// The end of the level, once: lives, the running mark and the theme's progress, then the score panel
    /// and the footer.
    void completeGame() override;
    /// Whether leaving now costs a life: a step has started and the level has not ended. The level button
    /// and the back key both ask this, so the same state never warns one way and not the other.
    bool isLifeAtStake() const;

    // Read-only views for tools and tests.

    MapLayer* getMapLayer() const { return mapLayer; }
    /// Null in the tutorial.
    LifeUILayer* getLifeUILayer() const { return lifeUILayer; }
    MZAlignmentWriggleMenu* getThunderMenu() const { return thunderMenu; }
    eng::MenuItemSprite* getThunderItem() const { return thunderItem; }
    MZAlignmentImageFont* getThunderCountFont() const { return thunderCountFont; }
    /// Null until the score panel is shown.
    MZAlignmentImageFont* getScoreFont() const { return scoreFont; }
    MZSprite* getMapShadow() const { return mapShadow; }
    eng::LayerColor* getBackgroundLayer() const { return backgroundLayer; }
    int32_t getTotalScore() const { return totalScore; }
    int32_t getThunderCount() const { return thunderCount; }
    bool getIsGuideFooter() const { return isGuideFooter; }
    float getWavePhase() const { return wavePhase; }
    float getMapPosX() const { return mapPosX; }
    float getMapBaseY() const { return mapBaseY; }
    float getMapLift() const { return mapLift; }

protected:
    GameLayer() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

    /// The pages a level opens with: its block page, or the thunderbolt explanation and the level bonus.
    void openLevelStartPages();
    /// The score panel, shown when the score rose: label, score and its count-up.
    void showScorePanel();
    /// The footer button `name` ("btnNext", ...) with its tag and touch margin, hidden until it pops in.
    eng::MenuItemSprite* createFooterItem(const char* name, int tag, eng::Size margin);
    /// Pops a hidden footer item in: from scale 0.6 and opacity 0 to full size and opacity.
    void popInItem(eng::Node* item);
    /// Holds the layer with its map still before the scene changes.
    void leaveScene();
    /// Uses one thunderbolt (the thunderbolt button).
    void useThunderItem();

    float waveH = START_WAVE_H;
    bool isGuideFooter = false;
    float wavePhase = 0;
    float mapPosX = 0;
    float mapBaseY = 0;
    float mapLift = MAP_LIFT;
    int32_t totalScore = 0;
    int32_t thunderCount = 0;
    // Children of the layer (or of its children), not held.
    MZSprite* mapShadow = nullptr;
    eng::LayerColor* backgroundLayer = nullptr;
    eng::MenuItemSprite* thunderItem = nullptr;
    MZAlignmentWriggleMenu* thunderMenu = nullptr;
    MZAlignmentImageFont* thunderCountFont = nullptr;
    MZAlignmentImageFont* scoreFont = nullptr;
    MapLayer* mapLayer = nullptr;
    LifeUILayer* lifeUILayer = nullptr;
    /// The end of the level has been settled (completeGame ran).
    bool isCompleteHandled = false;
};
