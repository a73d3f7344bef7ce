#pragma once
// The level selection: the levels of the current theme as a horizontal strip of 76 bubbles (levels 1 to
// 75 and a "?" for the levels still to come), the life display and a settings button.
//
// One bubble is selected and large. Dragging the strip, flinging it or tapping a bubble changes the
// selection; tapping the selected bubble starts its level (level 1 starts the tutorial), given a life.
// After a won level the strip can move on by itself: in auto mode it slides to the next level and starts
// it, in slide-next mode it only slides there. The mode of a visit is fixed when the layer is made, from
// the application data's flags, which it then clears.
#include <string>

#include "LevelContainer.h"
#include "engine/core/RefVector.h"
#include "engine/core/Types.h"
#include "mezarinCppLibs/display/MZLayer.h"

namespace eng {
class Node;
}
class LifeUILayer;
class MZScene;
class MZSprite;

class LevelLayer : public MZLayer {
public:
    /// Number of bubbles: the 75 levels and the "?".
    static constexpr int LEVEL_COUNT = 76;
    /// Bubbles laid out and shown on each side of the selected one.
    static constexpr int VISIBLE_SIDE_COUNT = 15;
    /// Scheduler key of the selection tween.
    static constexpr const char* TWEEN_LEVEL_KEY = "tweenLevel";
    /// Sound of a button or of the start of a level.
    static constexpr const char* TOUCH_SOUND = "menu_touch.mp3";
    /// Tag of the settings button.
    static constexpr int SETTING_BUTTON_TAG = 1;
    /// Delays of the moves after a win: the slide-next slide, the auto slide and the auto start.
    static constexpr float SLIDE_NEXT_DELAY = 0.7f;
    static constexpr float AUTO_SLIDE_DELAY = 1.1f;
    static constexpr float AUTO_START_DELAY = 2.3f;

    /// A new level selection layer (autoreleased), or null.
    static LevelLayer* create();
    /// The level selection's scene: a new scene holding the layer as its main layer at z-order -100.
    static MZScene* createScene();
    ~LevelLayer() override;

    /// Arms the back key, fixes the visit's mode, builds the life display, the settings button, the
    /// background and the bubbles, and starts the layout (and the moves after a win).
    bool init() override;
    /// The layer's pause, then the life display's and every bubble's.
    void pause() override;
    /// The layer's resume, then the life display's and every bubble's.
    void resume() override;
    /// Starts following a touch: stops a running selection tween and stacks every bubble's markers.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    /// Drags the selection: every 50 points is one level (leftwards to higher levels).
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    /// A tap picks a bubble; otherwise the touch's last speed flings the selection on.
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    /// The layer's menus and listeners, then the life display's.
    void setEnableAllMenu(bool on) override;
    /// Passed on to the life display.
    void updateProduct() override;
    void updateLiveSkin() override;

    /// The full-window background.
    void createBackground();
    /// The life display and the settings button.
    void createElements();
    /// The strip of bubbles with their markers and hit areas, the selected one in front.
    void createLevels();
    /// Places the bubbles around the selected one from their sizes and gaps (every frame).
    void updateLevelAlign();
    /// Makes `level` the selected bubble at once (the bubbles tween their own sizes and gaps).
    void slideByLevel(int level);
    /// The selection tween's step: selects the level nearest to `value`.
    void setTweenLevel(float value);
    /// The settings button.
    void listenerSettingMenu(eng::Ref* sender);
    /// A menu item's tag to applyLevelMenu (bound to nothing).
    void listenerLevelMenu(eng::Ref* sender);
    /// A tapped, flung-to or automatically chosen level: starts the selected level, or moves the
    /// selection to `level`.
    void applyLevelMenu(int level);
    /// A tap at `point` (screen points) on a visible bubble's hit area.
    void checkLevelClick(eng::Vec2 point);

    bool getIsAutoNextMode() const { return isAutoNextMode; }
    bool getIsSlideNextMode() const { return isSlideNextMode; }
    int getSelectedLevel() const { return selectedLevel; }
    /// The bubble of `level` (1 to 76), or null.
    LevelContainer* getLevelContainer(int level) const;
    /// The layer holding the bubbles.
    eng::Node* getLevelStrip() const { return levelStrip; }
    /// The life display; null in auto mode.
    LifeUILayer* getLifeUILayer() const { return lifeUILayer; }
    const eng::RefVector<LevelContainer>& getLevelVec() const { return levelVec; }
    const eng::RefVector<MZSprite>& getLevelAreaVec() const { return levelAreaVec; }

protected:
    LevelLayer() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

private:
    /// The markers of bubble `level`: the player's place on the highest enabled level `enabled`, the
    /// block previews of levels 26 and 51, and the level bonuses still to come.
    void addMarkers(LevelContainer* bubble, int level, int enabled, bool bonusTaken);
    /// The current theme's highest enabled level (1 when there is no theme record).
    int getEnableLevel() const;

    bool isAutoNextMode = false;
    bool isSlideNextMode = false;
    bool isTouchTap = false;
    float levelStepWidth = 50;
    float nearSideGap = 26;
    float farSideGap = 7;
    int selectedLevel = 1;
    int touchBeganLevel = 1;
    float touchBeganX = 0;
    float touchMovedX = 0;
    float touchSmoothX = 0;
    eng::Vec2 touchBeganPoint;
    eng::Node* levelStrip = nullptr;          // a child of the layer
    LifeUILayer* lifeUILayer = nullptr;       // a child of the layer; null in auto mode
    eng::RefVector<LevelContainer> levelVec;  // index = level - 1
    eng::RefVector<MZSprite> levelAreaVec;    // index = level - 1; empty in auto mode
};
