#pragma once
// A touchable entry of a menu: enabled flag, selected state and a callback fired with the item as sender.
#include <functional>

#include "engine/scene/Node.h"

namespace eng {

class MenuItem : public Node {
public:
    /// Called with the item that was activated.
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    bool init() override;
    virtual bool initWithCallback(Callback callback);

    /// Fires the callback (when enabled).
    virtual void activate();
    /// Shows the pressed state.
    virtual void selected();
    /// Back to the normal state.
    virtual void unselected();
    bool isSelected() const { return selected_; }

    /// A disabled item is skipped by the menu's hit test and does not fire.
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace eng
