#pragma once
// One bubble of the level selection strip: the level number drawn with an image font over a stretched
// shadow, a small stack of markers above it (the player's place, a level bonus) or a preview of a new
// block kind, and a transparent hit area for taps.
//
// A bubble is small (scale 0.35) while idle and grows to scale 1 when it becomes the selected one; the
// strip places the bubbles side by side every frame from their current sizes and side gaps, except the
// selected one, which moves itself so that its number is centred on the strip's origin. In auto mode the
// number fades in when the bubble is selected and out when it is left.
//
// Every tween and delayed step is scheduled on the bubble itself, so it pauses with the bubble and ends
// when the bubble leaves the stage.
#include <string>

#include "engine/core/Types.h"
#include "mezarinCppLibs/display/MZLayer.h"

namespace eng {
class MenuItemSprite;
}
class MZAlignmentImageFont;
class MZAlignmentLayer;
class MZAlignmentMenu;
class MZSprite;

class LevelContainer : public MZLayer {
public:
    /// Scheduler keys of the bubble's own work.
    static constexpr const char* LEVEL_SCALE_KEY = "levelScale";
    static constexpr const char* LEVEL_SOUND_KEY = "levelSound";
    static constexpr const char* LEVEL_FONT_KEY = "levelFont";
    static constexpr const char* SIDE_GAP_KEY = "sideGap";
    /// Tag of the move that centres a newly selected bubble.
    static constexpr int MOVE_ACTION_TAG = 100;
    /// Scale of an idle bubble's number; a selected one shows it at 1.
    static constexpr float IDLE_SCALE = 0.35f;
    static constexpr float SELECTED_SCALE = 1.0f;
    /// More markers than this are not shown.
    static constexpr int MAX_TOGGLE_COUNT = 5;
    /// Size of the transparent hit item over the markers.
    static constexpr float TOGGLE_ITEM_WIDTH = 44;
    static constexpr float TOGGLE_ITEM_HEIGHT = 50;
    /// How long the markers take to spread or stack.
    static constexpr float TOGGLE_TWEEN_DURATION = 0.1f;
    /// Played shortly after a bubble becomes the selected one.
    static constexpr const char* SLIDE_SOUND = "menu_slide.mp3";

    /// A bubble without number (autoreleased), or null when the initialisation fails.
    static LevelContainer* create();
    ~LevelContainer() override;

    /// Auto mode: the number and its shadow fade in on selection and out on deselection.
    virtual bool getIsAutoMode() const { return isAutoMode; }
    virtual void setIsAutoMode(bool on) { isAutoMode = on; }
    /// Scale of the number now.
    virtual float getLevelScale() const { return levelScale; }
    /// Length of every selection tween, seconds.
    virtual float getTweenDuration() const { return tweenDuration; }
    virtual void setTweenDuration(float seconds) { tweenDuration = seconds; }
    /// Gap to the neighbour on the side of the selected bubble, points.
    virtual float getSideGap() const { return sideGap; }
    virtual void setSideGap(float gap) { sideGap = gap; }
    /// Size of the number at its current scale.
    virtual eng::Size getLevelSize() const { return levelSize; }
    virtual void setLevelSize(eng::Size size) { levelSize = size; }
    /// Size of the number at scale 1.
    virtual eng::Size getLevelOriginSize() const { return levelOriginSize; }
    virtual void setLevelOriginSize(eng::Size size) { levelOriginSize = size; }

    /// The layer's initialisation, then the marker layer and the (switched off) hit menu over it.
    bool init() override;

    /// Builds the number font, bright for an unlocked level, dim otherwise, and its shadow.
    void createFontWithActive(bool active);
    /// Writes the number and measures it (its lower-left corner is the bubble's origin).
    void setLevelState(const std::string& text);
    /// Shows the number at `scale` at once and places the markers, hit area and preview to match.
    void setLevelScale(float scale);
    /// Keeps `sprite` as the bubble's transparent hit area and adds it.
    void setLevelArea(MZSprite* sprite);
    /// Adds a marker behind the earlier ones (up to five; none on a bubble with a block preview).
    void addToggle(eng::Node* node);
    /// Adds the preview of the block kind `kind` ("bomb", "spike").
    void setBlockToggle(const std::string& kind);
    /// Makes the bubble the selected one at once.
    void initEnabledLevel();
    /// Animates the bubble to selected; nothing when it already is.
    void enableLevel();
    /// Animates the bubble back to idle; nothing when it is not selected.
    void disableLevel();
    /// Tweens the side gap to `gap`; takes it at once when it is unchanged or the bubble is hidden.
    void changeGap(float gap);
    /// Number and shadow fully opaque.
    void show();
    /// Number and shadow fully transparent.
    void hide();
    /// Spreads the markers side by side (true) or stacks them again (false).
    void flowtingToggle(bool spread);
    /// The hit item over the markers: toggles the spread of two or more markers.
    void listenerToggMenu(eng::Ref* sender);

    /// Whether this bubble is the selected one.
    bool getIsEnabledLevel() const { return isEnabledLevel; }
    /// Whether the markers are spread.
    bool getIsFlowtingToggle() const { return isFlowtingToggle; }
    MZAlignmentImageFont* getNumberFont() const { return numberFont; }
    MZAlignmentLayer* getToggleLayer() const { return toggleLayer; }
    MZAlignmentMenu* getToggleMenu() const { return toggleMenu; }
    eng::MenuItemSprite* getToggleItem() const { return toggleItem; }
    MZSprite* getBlockToggle() const { return blockToggle; }
    MZSprite* getBlockToggleVariant() const { return blockToggleVariant; }
    MZSprite* getCountShadow() const { return countShadow; }
    MZSprite* getLevelArea() const { return levelArea; }

protected:
    LevelContainer() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

private:
    /// Stretches the shadow under the number at its current size.
    void updateShadowScale();

    bool isAutoMode = false;
    float levelScale = 1;
    float tweenDuration = 0.2f;
    float sideGap = 0;
    eng::Size levelSize;
    eng::Size levelOriginSize;
    bool isEnabledLevel = false;
    bool isFlowtingToggle = false;
    // Children of the bubble (or of its marker layer or menu), owned through the child lists.
    MZAlignmentImageFont* numberFont = nullptr;
    MZAlignmentLayer* toggleLayer = nullptr;
    MZAlignmentMenu* toggleMenu = nullptr;
    eng::MenuItemSprite* toggleItem = nullptr;
    MZSprite* blockToggle = nullptr;
    MZSprite* blockToggleVariant = nullptr;
    MZSprite* countShadow = nullptr;
    MZSprite* levelArea = nullptr;
};
