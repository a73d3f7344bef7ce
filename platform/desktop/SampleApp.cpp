/*
 * Builds a scene with a plain background and two moving balls that share one texture drawn in
 * code, and stops or restarts the director's animation as the application leaves and returns. The
 * launch goes in a fixed order: view, design resolution, content scale, and only then the ball and
 * the positions, which are worked out from those settings. The movements are endless actions, so
 * no per-frame code is needed here.
 */
#include "platform/desktop/SampleApp.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/LayerColor.h"
#include "engine/sprite/Sprite.h"

namespace desktop {
namespace {

constexpr float kDesignHeight = 320;

// A ball with a dark rim and a stripe (so that its turning shows), drawn in code so the sample needs no
// resource files.
eng::Texture* makeBall(float contentScale) {
    // The ball is 40 points across: 80 pixels at a scale of 2. The floor of 8 keeps a tiny scale
    // from giving an empty image.
    const int size = std::max(8, static_cast<int>(std::lround(40 * contentScale)));
    eng::Image image(size, size);
    const float radius = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Adding 0.5 measures from the pixel's centre, which keeps the circle symmetric. With
            // a size of 80 the radius is 40, the rim starts beyond 32 and the stripe reaches 6
            // pixels to each side of the middle.
            const float d = std::hypot(x + 0.5f - radius, y + 0.5f - radius);
            if (d > radius) continue;
            const bool rim = d > radius * 0.8f || std::abs(x + 0.5f - radius) < radius * 0.15f;
            image.setPixel(x, y, rim ? eng::Color4B(40, 60, 70, 255) : eng::Color4B(250, 240, 200, 255));
        }
    }
    image.premultiply();
    return eng::Texture::createWithImage(image, contentScale);
}

}  // namespace

bool SampleApp::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    // The desktop host sets its view before launching, so this one serves only a start without a
    // view.
    if (!director->getOpenGLView()) {
        director->setOpenGLView(eng::View::create("wrimble", eng::Size(1136, 640)));
    }
    eng::View* view = director->getOpenGLView();
    const eng::Size frame = view->getFrameSize();
    // Rounding half the width and doubling it gives an even number, so the middle falls on a whole
    // point. A 1136x640 frame gives 568; 1366x768 gives about 569.2, which becomes 570.
    const float width = 2 * std::round(frame.width / frame.height * kDesignHeight / 2);
    view->setDesignResolutionSize(width, kDesignHeight, eng::ResolutionPolicy::NO_BORDER);
    // A height of 640 gives 2, and 768 gives 2.4, rounded to 2. The floor of 1 covers frames so
    // low that rounding would give 0. makeBall is handed this factor below, so it has to be set
    // first.
    director->setContentScaleFactor(std::max(1.0f, std::round(frame.height / kDesignHeight)));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    const eng::Size win = director->getWinSize();
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B(kRed, kGreen, kBlue, 255)));

    eng::Texture* ball = makeBall(director->getContentScaleFactor());
    if (eng::Sprite* rolling = eng::Sprite::createWithTexture(ball)) {
        rolling->setPosition(win.width * 0.25f, win.height * 0.5f);
        const float travel = win.width * 0.5f;
        // Equal moves out and back return the ball to its start, so repeating does not make it
        // drift. It runs between a quarter and three quarters of the width, and one leg lasts as
        // long as one full turn.
        rolling->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::EaseSineInOut::create(eng::MoveBy::create(1.5f, eng::Vec2(travel, 0))),
            eng::EaseSineInOut::create(eng::MoveBy::create(1.5f, eng::Vec2(-travel, 0))))));
        rolling->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.5f, 360)));
        scene->addChild(rolling);
    }
    if (eng::Sprite* bouncing = eng::Sprite::createWithTexture(ball)) {
        bouncing->setPosition(win.width * 0.5f, win.height * 0.3f);
        bouncing->setScale(0.6f);
        bouncing->setColor(eng::Color3B(255, 180, 120));
        // Slowing on the first leg and speeding up on the second imitates a ball under gravity.
        // With a height of 320 it moves between 96 and 224, and a round trip takes 1.2 seconds.
        bouncing->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::EaseOut::create(eng::MoveBy::create(0.6f, eng::Vec2(0, win.height * 0.4f)), 2),
            eng::EaseIn::create(eng::MoveBy::create(0.6f, eng::Vec2(0, -win.height * 0.4f)), 2))));
        scene->addChild(bouncing);
    }
    director->runWithScene(scene);
    eng::platformLog(eng::LogLevel::Info, "sample", "design %.0fx%.0f points on a %.0fx%.0f frame", win.width,
                     win.height, frame.width, frame.height);
    return true;
}

// WindowView calls this once per departure, as it ignores further hide events until the window is
// back.
void SampleApp::applicationDidEnterBackground() {
    eng::platformLog(eng::LogLevel::Info, "sample", "background");
    eng::Director::getInstance()->stopAnimation();
}

void SampleApp::applicationWillEnterForeground() {
    eng::platformLog(eng::LogLevel::Info, "sample", "foreground");
    eng::Director::getInstance()->startAnimation();
}

}  // namespace desktop
