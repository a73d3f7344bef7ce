#include "engine/menu/MenuItemSprite.h"

namespace eng {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return createAutoreleased<MenuItemSprite>(normal, selected, std::move(callback));
}

bool MenuItemSprite::init(Node* normal, Node* selected, Callback callback) {
    if (!normal || !initWithCallback(std::move(callback))) return false;
    setCascadeOpacityEnabled(true);
    setNormalImage(normal);
    setSelectedImage(selected);
    return true;
}

namespace {

void place(Node* image) {
    image->setAnchorPoint(Vec2(0, 0));
    image->setPosition(Vec2(0, 0));
}

}  // namespace

void MenuItemSprite::setNormalImage(Node* image) {
    if (!image || image == normal_) return;
    if (normal_) removeChild(normal_, true);
    normal_ = image;
    place(image);
    addChild(image);
    setContentSize(image->getContentSize());
    showState();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    if (image == selectedImage_) return;
    if (selectedImage_) removeChild(selectedImage_, true);
    selectedImage_ = image;
    if (image) {
        place(image);
        addChild(image);
    }
    showState();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showState();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showState();
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    if (normal_) normal_->setColor(color);
    if (selectedImage_) selectedImage_->setColor(color);
}

void MenuItemSprite::showState() {
    bool pressed = isSelected() && selectedImage_;
    if (normal_) normal_->setVisible(!pressed);
    if (selectedImage_) selectedImage_->setVisible(pressed);
}

}  // namespace eng
