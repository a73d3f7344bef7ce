#pragma once
// A menu item made of images: a normal image and an optional selected one (without it the normal image
// stays while pressed). The images are children of the item at (0, 0) with anchor (0, 0); the item's
// content size is the normal image's, so a larger normal image makes a larger touch area. The item passes
// its opacity on to all its descendants and its colour to its images.
#include "engine/menu/MenuItem.h"

namespace eng {

class MenuItemSprite : public MenuItem {
public:
    /// Null without a normal image. `selected` may be null.
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback = nullptr);
    virtual bool init(Node* normal, Node* selected, Callback callback);

    /// Replaces the normal image (null is refused); the content size follows it.
    void setNormalImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    /// Replaces the selected image (null: none).
    void setSelectedImage(Node* image);
    Node* getSelectedImage() const { return selectedImage_; }

    void selected() override;
    void unselected() override;
    /// Tints the images too.
    void setColor(const Color3B& color) override;

private:
    using MenuItem::init;
    void showState();

    Node* normal_ = nullptr;         // a child, held by the child list
    Node* selectedImage_ = nullptr;  // a child, held by the child list
};

}  // namespace eng
