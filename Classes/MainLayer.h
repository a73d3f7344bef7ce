#pragma once
// The main menu: the title bobbing over its shadow and a turning busy image; after a second the busy
// image fades out and a blinking label invites a tap. The tap opens the tutorial on the very first play
// and the level selection otherwise. The back key ends the program.
#include "engine/core/Types.h"
#include "mezarinCppLibs/display/MZLayer.h"

class MZScene;
class MZSprite;

class MainLayer : public MZLayer {
public:
    static constexpr const char* TITLE_IMAGE = "main_title.png";
    static constexpr const char* TITLE_SHADOW_IMAGE = "main_titleShadow.png";
    static constexpr const char* LABEL_IMAGE = "main_label.png";
    static constexpr const char* BUSY_IMAGE = "common_processing.png";
    /// The sound of the tap.
    static constexpr const char* TOUCH_SOUND = "menu_touch.mp3";
    /// How long the busy image turns before it fades out, and how long the fade takes.
    static constexpr float BUSY_SECONDS = 1.0f;
    static constexpr float BUSY_FADE_OUT = 0.3f;
    /// The farthest a touch may travel between press and release and still count as a tap, in points.
    static constexpr float TAP_DISTANCE = 100;

    /// A new main menu layer (autoreleased), or null.
    static MainLayer* create();
    /// The main menu's scene: a new scene holding the layer as its main layer at z-order -100.
    static MZScene* createScene();

    /// Arms the back key and builds the background, the title with its shadow and the busy image.
    bool init() override;

    /// Switches single touch on and shows the blinking label.
    virtual void startTouchable();
    /// The tap's action: the tutorial on the first play, the level selection otherwise.
    virtual void playNext();

    /// Claims every touch and remembers it with where it began.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    /// The remembered touch ending at most 100 points from where it began is a tap.
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    /// The turning busy image (a child of the layer).
    MZSprite* getProcessingSprite() const { return processingSprite; }

protected:
    MainLayer() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

private:
    /// The busy image's fade-out has begun.
    bool isProcessingFadeOut = false;
    /// Where the tracked touch began.
    eng::Vec2 touchBeganPoint;
    /// The tracked touch (not owned: compared, never used after its end).
    eng::Touch* currentTouch = nullptr;
    /// The busy image.
    MZSprite* processingSprite = nullptr;
};
