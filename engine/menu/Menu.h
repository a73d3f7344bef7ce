#pragma once
// A layer-like container of menu items that turns touches into item activations.
//
// Like a layer it fills the window and its position is its lower-left corner. It owns a one-by-one touch
// listener with swallowing at its scene-graph priority, bound to the virtual onTouch* handlers (override
// them and call the base):
//  - began: refused while disabled, while the menu or any ancestor is invisible, or while a touch is
//    already tracked; otherwise the topmost visible, enabled item (reverse drawing order) whose rectangle
//    (0, 0, content size) holds the touch in the item's own space (so its scale counts) is selected and
//    the touch claimed; no such item refuses the touch;
//  - moved: the item under the touch becomes the selected one (or none);
//  - ended: the selected item is unselected and activated, unless the menu was switched off or hidden
//    meanwhile (then it is only unselected);
//  - cancelled: the selected item is unselected.
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Layer.h"

namespace eng {

class Menu : public Layer {
public:
    enum class State { Waiting, TrackingTouch };

    /// An empty menu.
    static Menu* create();
    /// A menu of `items` in order (null entries are skipped).
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    /// A menu of the items given.
    template <class... Items>
    static Menu* create(MenuItem* first, Items*... rest) {
        return createWithArray(std::vector<MenuItem*>{first, rest...});
    }

    bool init() override;
    virtual bool initWithArray(const std::vector<MenuItem*>& items);

    /// A disabled menu refuses new touches; one switched off mid-touch does not fire on release.
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    State getState() const { return state_; }
    /// The item pressed now, or null.
    MenuItem* getSelectedItem() const { return selected_.get(); }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    /// Leaving the stage mid-touch unselects the pressed item.
    void onExit() override;

protected:
    /// The topmost visible, enabled item under the touch, or null.
    MenuItem* getItemForTouch(Touch* touch) const;
    /// Whether the menu and all its ancestors are visible.
    bool isShown() const;

private:
    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> selected_;
    State state_ = State::Waiting;
    bool enabled_ = true;
};

}  // namespace eng
