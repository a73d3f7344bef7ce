/*
 * Shows a logo on a white background and then hands control to the scene director. init builds it
 * all and starts one action sequence, whose last step calls startScene, so nothing else here has
 * to track the time.
 */
#include "IntroLayer.h"

#include "SceneDirector.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/sprite/LayerColor.h"
#include "mezarinCppLibs/display/MZScene.h"
#include "mezarinCppLibs/display/MZSprite.h"

IntroLayer* IntroLayer::create() {
    return eng::createAutoreleased<IntroLayer>();
}

MZScene* IntroLayer::createScene() {
    return MZScene::createWithMainLayer(create());
}

bool IntroLayer::init() {
    if (!MZLayer::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    addChild(eng::LayerColor::create(eng::Color4B(255, 255, 255, 255), win.width, win.height), -100);

    MZSprite* logo = MZSprite::create(LOGO_IMAGE);
    // Without its logo the intro would never hand over; the sequence then runs on a bare node.
    eng::Node* animated = logo;
    if (logo) {
        logo->setPosition(win.width / 2, win.height / 2 - 6);
        // FadeIn raises the opacity from here, so the logo must start invisible or it would flash
        // at full strength first.
        logo->setOpacity(0);
        logo->fixAnchorFocus();
        addChild(logo, 0);
    } else {
        animated = eng::Node::create();
        addChild(animated, 0);
    }
    // The sequence needs a node in the scene to run on, which is why both branches above add
    // theirs first.
    animated->runAction(
        eng::Sequence::create(eng::FadeIn::create(LOGO_FADE_IN), eng::DelayTime::create(LOGO_HOLD),
                              eng::CallFunc::create([] { SceneDirector::getInstance()->startScene(); })));

    eng::AudioEngine::preloadMusic(SceneDirector::BGM_FILE);
    return true;
}
