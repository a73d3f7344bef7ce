#pragma once
// The warning that leaving a running level costs a life. Its exit button takes the life, stores the
// settings and returns to the level selection; a tap outside the panel or the back key closes it and
// costs nothing. A warning sound comes shortly after it appears.
#include "PopupBase.h"

class PopupLifeWarning : public PopupBase {
public:
    /// The exit button and its extra touch area.
    static constexpr const char* BUTTON_FILE = "popup_btnExitGame.png";
    static constexpr eng::Size BUTTON_MARGIN{60, 20};
    /// The warning text.
    static constexpr const char* CONTENT_FILE = "popup_contentLifeWanning.png";
    /// Seconds after the popup appears that the warning sound plays.
    static constexpr float WARNING_SOUND_DELAY = 0.05f;
    /// Seconds after the exit button that the level selection opens (the popup is still sliding out).
    static constexpr float LEAVE_DELAY = 0.3f;

    /// A warning ready to show (autoreleased), or null when the creation fails.
    static PopupLifeWarning* create();

    /// The template (base panel, the exit button), then the warning text.
    bool init() override;
    /// The base panel.
    void createBackground() override;
    /// The exit button, and the warning sound once the popup is on the stage.
    void createMenu() override;
    /// The exit button: takes the life, stores it, closes and leaves for the level selection.
    void listenerMenu(eng::Ref* sender) override;

protected:
    PopupLifeWarning() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);
};
