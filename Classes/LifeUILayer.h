#pragma once
// The life display in the top-left corner of the game scene and the level selection: a heart, the number
// of lives and the countdown to the next life (the game scene removes the countdown). Tapping it opens the
// life timer popup. Its parent adds it and passes the life refresh on to it; it draws itself only once,
// when it is built.
#include <cstdint>
#include <string>

#include "mezarinCppLibs/display/MZLayer.h"

namespace eng {
class Ref;
}
class MZAlignmentImageFont;
class MZAlignmentMenu;
class MZSprite;

class LifeUILayer : public MZLayer {
public:
    /// Size of the invisible tap area over the corner, and its width factor once the countdown is gone.
    static constexpr eng::Size TAP_AREA_SIZE{80, 42};
    static constexpr float NARROW_TAP_SCALE = 0.6f;

    /// A new life display (autoreleased), or null when the creation fails.
    static LifeUILayer* create();
    /// The countdown as the life displays write it: the minutes in at least two digits, " : ", then the
    /// seconds in two ("01 : 05" for 65 seconds).
    static std::string getLifeTimeText(int32_t seconds);

    /// The layer's initialisation, the heart, both fonts, the tap area, then a first refresh.
    bool init() override;
    /// Writes the life count and the countdown from the settings record.
    void updateLiveSkin() override;
    /// The opacity last given through setChildOpacity (0 until then).
    virtual int getChildOpacity() const;

    /// Gives the heart and every glyph of both fonts the opacity `opacity`.
    void setChildOpacity(int opacity);
    /// Removes the countdown and narrows the tap area to the heart and the count.
    void hideLifeTime();

protected:
    LifeUILayer() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

private:
    /// A tap on the display: the touch sound and the life timer popup.
    void listenerMenu(eng::Ref* sender);

    int childOpacity = 0;
    // Children of the layer, not held; lifeTimeFont is null once the countdown is removed.
    MZSprite* heartSprite = nullptr;
    MZAlignmentImageFont* lifeCountFont = nullptr;
    MZAlignmentImageFont* lifeTimeFont = nullptr;
    MZAlignmentMenu* tapMenu = nullptr;
};
