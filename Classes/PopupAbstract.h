#pragma once
// The base of every popup of the game.
//
// A popup claims every touch while it is shown, so nothing below it sees one. A short tap (moving less
// than 40 points) that ends outside the popup's content area closes it, unless the popup switches that
// rule off; the back key is armed too, and the game's scene director closes the top popup on it. Closing
// always goes through the game's scene director and its default slide.
#include <string>

#include "engine/core/Types.h"
#include "mezarinCppLibs/display/MZLayer.h"

class PopupAbstract : public MZLayer {
public:
    /// A tap that moved this far (points) or more is a drag and never closes the popup.
    static constexpr float TAP_DISTANCE = 40;

    /// Whether a short tap outside the content area closes the popup.
    virtual bool getIsEnableBackgroundTouch() const;
    virtual void setIsEnableBackgroundTouch(bool on);
    /// Asks the game's scene director to slide the top popup out (it does not check that this is the top).
    virtual void closePopup();

    /// The layer's initialisation, the outside-tap rule on, a swallowing single touch and the back key.
    bool init() override;
    /// Remembers the touch and where it began, and claims it.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    /// Closes the popup on a short tap of the current touch that ends outside the content area.
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

protected:
    PopupAbstract() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

    /// The popup's panel: a sprite of `file` at the window centre, snapped, added at z-order 0 and made the
    /// content area. Without its picture the popup has no content area, and so no outside taps.
    void createPanel(const std::string& file);

    bool isEnableBackgroundTouch = false;
    eng::Vec2 touchBeganPoint;
    // The node whose bounding box is the content area; a child of the popup, set by the background step.
    eng::Node* contentNode = nullptr;
};
