#pragma once
// The intro: the logo on white. When the logo has faded in and stood for a moment it hands over to the
// director's start sequence, which loads the game data and opens the main menu. It arms neither the back
// key nor touch.
#include "mezarinCppLibs/display/MZLayer.h"

class MZScene;

class IntroLayer : public MZLayer {
public:
    /// The logo's image.
    static constexpr const char* LOGO_IMAGE = "intro_logo.png";
    /// How long the logo fades in, then how long it stands before the start sequence.
    static constexpr float LOGO_FADE_IN = 0.4f;
    static constexpr float LOGO_HOLD = 0.4f;

    /// A new intro layer (autoreleased), or null.
    static IntroLayer* create();
    /// The intro's scene: a new scene holding the layer as its main layer at z-order -100.
    static MZScene* createScene();

    /// Builds the white background and the logo with its animation; preloads the music.
    bool init() override;

protected:
    IntroLayer() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);
};
