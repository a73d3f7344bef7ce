#pragma once
// The button menu of every screen and popup: an alignment menu whose item wriggles (squashes and springs
// back) the moment a finger lands on it, whether or not it then fires.
#include "display/MZAlignmentMenu.h"

class MZAlignmentWriggleMenu : public MZAlignmentMenu {
public:
    /// An empty menu (autoreleased), or null when the initialisation fails.
    static MZAlignmentWriggleMenu* create();

    /// The alignment menu's initialisation, then a wriggle of (6, -6) over 0.6 s.
    bool init() override;

    /// Wriggles the item the touch lands on.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    /// The wriggle's width and height change (points) and its duration (seconds).
    void setWriggle(eng::Size size, float duration);

protected:
    MZAlignmentWriggleMenu() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

private:
    eng::Size wriggleSize;
    float wriggleDuration = 0;
};
