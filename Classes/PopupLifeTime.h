#pragma once
// The life timer popup: how many lives the player has and how long until the next one. The scene's life
// refresh redraws it every second while the countdown runs, with a tick sound. With no life left when it
// opens it also offers a rewarded video for 5 lives; the item shrinks away at the next item refresh after
// it was pressed, and the lives arrive with the video's reward.
#include <cstdint>

#include "PopupAbstract.h"

namespace eng {
class MenuItem;
class Ref;
}  // namespace eng
class MZAlignmentImageFont;
class MZSprite;

/// The kind of a reward item, kept as its tag. Only the rewarded video is ever offered.
namespace LifeRewardKind {
enum Kind : int32_t { Daily5 = 0, Daily3 = 1, Video5 = 2, Rate5 = 3 };
}

class PopupLifeTime : public PopupAbstract {
public:
    /// Seconds after the popup appears that the reward item pops in, and the pop's length.
    static constexpr float REWARD_POP_DELAY = 0.3f;
    static constexpr float REWARD_POP_DURATION = 0.3f;
    /// Length of the reward item's shrink when it goes.
    static constexpr float REWARD_REMOVE_DURATION = 0.2f;
    /// The countdown's tick: volume and how long a tick blocks the next one.
    static constexpr float TICK_VOLUME = 0.8f;
    static constexpr float TICK_BLOCK_SECONDS = 0.9f;

    /// A new popup (autoreleased), or null when the creation fails.
    static PopupLifeTime* create();

    /// The popup base's initialisation, then the background, elements and menu.
    bool init() override;
    /// Finishes a pressed reward item: it goes.
    void updateProduct() override;
    /// Redraws the countdown and the life state; ticks while the countdown runs (not while processing).
    void updateLiveSkin() override;

    /// The panel "popup_bgA.png" at the window centre, the content area.
    virtual void createBackground();
    /// The countdown, the text above the state and the life state picture, then a first redraw.
    virtual void createElements();
    /// The close button and, with no life left, the hidden reward item that pops in shortly.
    virtual void createMenu();

    /// The reward item: remembers the press and asks for a rewarded video whose reward fills the lives.
    void listenerReward(eng::Ref* sender);
    /// The close button.
    void listenerCloseMenu(eng::Ref* sender);
    /// Takes the reward item away: its menu stops taking touches and it shrinks out.
    void removeRewardItem();

protected:
    PopupLifeTime() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

private:
    bool isRewardPressed = false;
    int32_t pressedRewardKind = 0;
    // Children of the popup (or of its menus), not held.
    eng::MenuItem* rewardItem = nullptr;
    MZSprite* lifeStateSprite = nullptr;
    MZSprite* lifeTextSprite = nullptr;
    MZAlignmentImageFont* timeFont = nullptr;
};
