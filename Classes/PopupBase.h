#pragma once
// A popup built by a fixed template: background, elements, menu, each a virtual step that a concrete
// popup replaces. The base draws the common panel "popup_bgB.png" at the window centre (the content
// area) and places a content image above the centre; its button handler just closes the popup.
#include <string>

#include "PopupAbstract.h"
#include "engine/core/Types.h"

namespace eng {
class Ref;
}
class MZSprite;

class PopupBase : public PopupAbstract {
public:
    /// The common background panel, which is also the content area.
    static constexpr const char* BACKGROUND_FILE = "popup_bgB.png";
    /// Height of the content image's centre above the window centre.
    static constexpr float CONTENT_OFFSET_Y = 19;
    /// Depth of the button below the window centre.
    static constexpr float BUTTON_OFFSET_Y = 82;

    /// The popup base's initialisation, then the background, elements and menu steps in this order.
    bool init() override;

    /// The panel at the window centre, snapped, as the content area.
    virtual void createBackground();
    /// Nothing here.
    virtual void createElements();
    /// Nothing here.
    virtual void createMenu();
    /// Places `content` 19 points above the window centre, snapped, as the last child (over the menu).
    virtual void setupContent(MZSprite* content);
    /// The one handler of the popup's buttons: the touch sound, then close.
    virtual void listenerMenu(eng::Ref* sender);

protected:
    PopupBase() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

    /// The button menu of a concrete popup: a wriggle menu 82 points below the window centre holding one
    /// sprite button of `file` with a transparent touch margin, wired to listenerMenu, in the menu list.
    void createButtonMenu(const std::string& file, eng::Size margin);
};
