/*
 * Sets up a physics world with downward gravity, a static frame and a crowd of dynamic balls. init
 * runs in a fixed order: the world comes first, because the frame and the balls are created from
 * it, and touch is switched on last. A tap then asks the scene director for this scene's own key.
 */
#include "mezarinCppLibs/test/MZTestLayer_Box2d.h"

#include "display/MZSceneDirector.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/Random.h"
#include "mezarinCppLibs/physics/MZBodyData.h"
#include "mezarinCppLibs/physics/MZBox2dUtils.h"
#include "mezarinCppLibs/test/MZTestScenes.h"

using eng::Size;
using eng::Vec2;

namespace {

// A fraction from 0 up to 1 from the random source.
float randomFraction() {
    // The divisor is 2 to the power 32, so a draw of 2147483648 gives 0.5. Narrowing to float can
    // round the very largest draws up to 1.
    return static_cast<float>(eng::random32() / 4294967296.0);
}

}  // namespace

MZTestLayer_Box2d* MZTestLayer_Box2d::create() {
    return eng::createAutoreleased<MZTestLayer_Box2d>();
}

MZScene* MZTestLayer_Box2d::createScene() {
    return MZTestScenes::createSceneWithMainLayer(create());
}

bool MZTestLayer_Box2d::init() {
    if (!MZWorldLayer::init()) return false;
    eng::log("%s", "\n");

    applyWorldWithGravity(b2Vec2(0, -20), true, true);
    applyWorldDebuging();

    const Size win = eng::Director::getInstance()->getWinSize();
    const float cx = win.width / 2, cy = win.height / 2;

    // The box: four walls of one static body.
    MZBodyData* frame = MZBodyData::create();
    // The walls are centred on the edges of the box: 250 points left and right of the window
    // centre, 150 below and above it.
    frame->setShapeAsBox(Size(WALL_THICKNESS, BOX_HEIGHT), 0, Vec2(cx - BOX_WIDTH / 2, cy));
    frame->addFixture();
    frame->setShapeAsBox(Size(WALL_THICKNESS, BOX_HEIGHT), 0, Vec2(cx + BOX_WIDTH / 2, cy));
    frame->addFixture();
    frame->setShapeAsBox(Size(BOX_WIDTH, WALL_THICKNESS), 0, Vec2(cx, cy - BOX_HEIGHT / 2));
    frame->addFixture();
    frame->setShapeAsBox(Size(BOX_WIDTH, WALL_THICKNESS), 0, Vec2(cx, cy + BOX_HEIGHT / 2));
    frame->getCreateBodyFromWorld(world.get());

    // The balls start within 100 points left and right of the centre and up to 150 above it.
    for (int i = 0; i < BALL_COUNT; ++i) {
        MZBodyData* ball = MZBodyData::create();
        ball->setBodyType(b2_dynamicBody);
        // The two draws are separate statements because the order in which call arguments are
        // evaluated is not fixed.
        const float u1 = randomFraction();
        const float u2 = randomFraction();
        // With u1 = 0.25 and u2 = 0.5 the ball starts 50 points left of the centre and 75 above
        // it.
        ball->setShapeAsCircle(BALL_RADIUS, Vec2(cx + 200 * u1 - 100, cy + 150 * u2));
        // After the circle, so that its fixture gets the bouncy material.
        ball->setBodyAllDensity(0.5f, 0.5f, 0.8f);
        b2Body* body = ball->getCreateBodyFromWorld(world.get());
        if (body) MZBox2dUtils::applyForce(b2Vec2(0, 50), body, 360 * randomFraction());
    }

    eng::log("%s", "\n");
    setEnableSingleTouch(true);
    return true;
}

bool MZTestLayer_Box2d::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    (void)touch, (void)event;
    MZSceneDirector::getInstance()->changeScene(SCENE_KEY);
    return true;
}

void MZTestLayer_Box2d::listenerPreSolveCollision(mzContactData& record) {
    (void)record;
}
