#pragma once
// An alert drawn inside the game's window, for the director's overlay: the game dimmed and held still
// behind it (as the system's box holds the whole loop), the alert's picture in the middle of the visible
// area, and every touch and key taken while it is up (a key held on the game before still ends there). A
// button is pressed by a touch that begins and ends on it (it darkens while held); Enter presses the
// positive button, Escape the negative one (or the alert's cancel button, see alertCancelAnswer). It
// answers once, only with what the player pressed.
#include <functional>

#include "engine/core/RefPtr.h"
#include "engine/event/KeyCode.h"
#include "engine/scene/Node.h"
#include "engine/sprite/LayerColor.h"
#include "platform/desktop/services/Alert.h"
#include "platform/desktop/services/AlertPicture.h"

namespace desktop {

class AlertPanel : public eng::Node {
public:
    using Answered = std::function<void(AlertAnswer)>;

    /// A panel showing `alert` over the director's visible area; `answered` hears the pressed button.
    static AlertPanel* create(const Alert& alert, Answered answered);
    bool init(const Alert& alert, Answered answered);

    const Alert& getAlert() const { return alert_; }
    const AlertPicture& getPicture() const { return picture_; }
    /// Where each button of the picture stands, in the director's design points.
    eng::Rect getButtonRect(size_t index) const;
    bool isAnswered() const { return answered_; }

private:
    // The index of the button under `point` (design points); -1 for none.
    int buttonAt(eng::Vec2 point) const;
    void press(AlertAnswer answer);
    void hold(int button);

    Alert alert_;
    AlertPicture picture_;
    Answered onAnswer_;
    eng::Vec2 origin_;                    // the picture's bottom-left corner, in design points
    eng::RefPtr<eng::LayerColor> shade_;  // over the button held down
    int held_ = -1;
    eng::KeyCode keyDown_ = eng::KeyCode::KEY_NONE;
    bool answered_ = false;
};

}  // namespace desktop
