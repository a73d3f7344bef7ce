/*
 * Draws the alert as one texture over a dimming layer and turns touches and keys into a single
 * answer. Touch handlers find the button through buttonAt and mark it through hold, which also
 * moves the shade; a release on that button, or a key let go, ends in press. Drawing and hit
 * testing both start from origin_, so they stay aligned.
 */
#include "platform/desktop/services/AlertPanel.h"

#include <utility>

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"

namespace desktop {
namespace {

const eng::Color4B DIM(0, 0, 0, 140);
const eng::Color4B HELD(0, 0, 0, 60);

}  // namespace

AlertPanel* AlertPanel::create(const Alert& alert, Answered answered) {
    return eng::createAutoreleased<AlertPanel>(alert, std::move(answered));
}

bool AlertPanel::init(const Alert& alert, Answered answered) {
    if (!Node::init()) return false;
    alert_ = alert;
    onAnswer_ = std::move(answered);
    eng::Director* director = eng::Director::getInstance();
    const eng::Vec2 origin = director->getVisibleOrigin();
    const eng::Size visible = director->getVisibleSize();
    const eng::View* view = director->getOpenGLView();
    picture_ = AlertPicture::paint(alert, visible, view ? view->getScale() : 1.0f);

    eng::LayerColor* dim = eng::LayerColor::create(DIM, visible.width, visible.height);
    dim->setPosition(origin);
    addChild(dim);
    eng::Texture* texture = eng::Texture::createWithImage(picture_.getImage(), picture_.getPixelsPerPoint());
    if (!texture) return false;
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
    const eng::Size size = picture_.getSize();
    // Centres the picture: with a visible origin of 0, a visible width of 800 and a picture 300
    // wide, x is (800 - 300) / 2 = 250.
    origin_ =
        eng::Vec2(origin.x + (visible.width - size.width) / 2, origin.y + (visible.height - size.height) / 2);
    sprite->setAnchorPoint(eng::Vec2(0, 0));
    sprite->setPosition(origin_);
    addChild(sprite);
    // The 1 by 1 size is only a start, as hold fits the shade to the button. It is added after the
    // sprite so that it draws over it.
    shade_ = eng::LayerColor::create(HELD, 1, 1);
    shade_->setVisible(false);
    addChild(shade_.get());

    // Modal: every touch is claimed, whether or not it meets a button.
    eng::EventListenerTouchOneByOne* touches = eng::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        hold(buttonAt(touch->getLocation()));
        return true;
    };
    // Sliding off gives the button up for the rest of the touch: held_ becomes -1, and sliding
    // back does not take it up again.
    touches->onTouchMoved = [this](eng::Touch* touch, eng::Event*) {
        if (held_ >= 0 && buttonAt(touch->getLocation()) != held_) hold(-1);
    };
    touches->onTouchEnded = [this](eng::Touch* touch, eng::Event*) {
        // Read before hold(-1) clears it, since the check below needs the button the touch began
        // on.
        const int button = held_;
        hold(-1);
        if (button >= 0 && buttonAt(touch->getLocation()) == button)
            press(picture_.getButtons()[static_cast<size_t>(button)].button.answer);
    };
    touches->onTouchCancelled = [this](eng::Touch*, eng::Event*) { hold(-1); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    // A key answers when it is let go, and only after it went down here: its release must not reach
    // the game once the panel is gone, nor a key held since before the panel answer it.
    eng::EventListenerKeyboard* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](eng::KeyCode key, eng::Event*) { keyDown_ = key; };
    keys->onKeyReleased = [this](eng::KeyCode key, eng::Event*) {
        // Only the latest key pressed counts: after Enter down and Escape down, letting Enter go
        // does nothing and letting Escape go cancels.
        if (key != keyDown_) return;
        keyDown_ = eng::KeyCode::KEY_NONE;
        if (key == eng::KeyCode::KEY_ENTER && alertShows(alert_, AlertAnswer::Positive)) {
            press(AlertAnswer::Positive);
        } else if (key == eng::KeyCode::KEY_ESCAPE) {
            press(alertCancelAnswer(alert_));
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

eng::Rect AlertPanel::getButtonRect(size_t index) const {
    const eng::Rect& rect = picture_.getButtons().at(index).rect;
    // Button rectangles are relative to the picture, so a button at x 20 in a picture at 250
    // stands at 270.
    return eng::Rect(origin_.x + rect.origin.x, origin_.y + rect.origin.y, rect.size.width, rect.size.height);
}

int AlertPanel::buttonAt(eng::Vec2 point) const {
    for (size_t i = 0; i < picture_.getButtons().size(); ++i)
        if (getButtonRect(i).containsPoint(point)) return static_cast<int>(i);
    return -1;
}

void AlertPanel::hold(int button) {
    held_ = button;
    shade_->setVisible(button >= 0);
    if (button < 0) return;
    const eng::Rect rect = getButtonRect(static_cast<size_t>(button));
    shade_->setPosition(rect.origin);
    shade_->setContentSize(rect.size);
}

void AlertPanel::press(AlertAnswer answer) {
    if (answered_) return;
    // Set before the callback, which may take the panel down and move its owner on to the next
    // alert; a second press must not answer that one.
    answered_ = true;
    if (onAnswer_) onAnswer_(answer);
}

}  // namespace desktop
