#pragma once
// The engine's menu of sprite items with the alignment mixin, a flag that refuses every touch and an
// optional lock for a while after each item fires.
#include "display/MZAlignmentAbstact.h"
#include "engine/menu/Menu.h"

class MZAlignmentMenu : public eng::Menu, public MZAlignmentAbstact {
public:
    /// An empty menu (autoreleased), or null when the initialisation fails.
    static MZAlignmentMenu* create();
    ~MZAlignmentMenu() override;

    /// An empty menu, then the mixin's initialisation, with the menu as the owner.
    bool init() override;

    /// Refused while direct-disabled or locked; otherwise the engine menu's handling.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    /// Starts the lock when an item fires and a touch delay is set.
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    /// Cancels the menu's scheduler work when it leaves the stage, and with it the lock.
    void onExit() override;

    /// Seconds every touch is refused after an item has fired; 0 for no lock.
    virtual float getTouchDelay() const { return touchDelay; }
    virtual void setTouchDelay(float delay) { touchDelay = delay; }

    /// While set, every touch is refused.
    void setDirectDisabled(bool disabled) { directDisabled = disabled; }
    bool getDirectDisabled() const { return directDisabled; }
    /// Whether a touch began on an item and has not ended.
    bool getSelected() const { return selected; }

protected:
    MZAlignmentMenu() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

    /// Whether touches are refused now.
    bool isRefusing() const { return directDisabled || locked; }
    /// Lets go of a touch the engine menu still tracks without firing its item.
    void dropTrackedTouch(eng::Touch* touch, eng::Event* event);

private:
    float touchDelay = 0;
    bool selected = false;
    bool directDisabled = false;
    bool locked = false;
};
