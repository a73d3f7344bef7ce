// The world layer's debug drawing, painted headless through the engine's renderer at 32 points per metre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/app/Director.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "framework_physics/PhysicsTestSupport.h"
#include "mezarinCppLibs/physics/MZBodyData.h"
#include "mezarinCppLibs/physics/MZWorldLayer.h"

using eng::Size;
using eng::Vec2;

namespace {

class DebugWorldLayer : public MZWorldLayer {
public:
    static DebugWorldLayer* create() { return eng::createAutoreleased<DebugWorldLayer>(); }

protected:
    DebugWorldLayer() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);
};

class DebugDrawTest : public physics_test::PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        renderer = eng::SdlRenderer::createHeadless(300, 200);
        ASSERT_NE(renderer, nullptr);
        harness.setRenderer(renderer.get());
        layer = DebugWorldLayer::create();
        layer->applyWorldWithGravity(b2Vec2(0, 0), true, true);
        // A static 40-point box at (100, 100) and a ball of radius 10 at (220, 100), joined by a rod.
        MZBodyData* box = MZBodyData::create();
        box->setPosition(Vec2(100, 100));
        box->setShapeAsBox(Size(40, 40));
        boxBody = box->getCreateBodyFromWorld(layer->getWorld());
        MZBodyData* ball = MZBodyData::create();
        ball->setBodyType(b2_dynamicBody);
        ball->setPosition(Vec2(220, 100));
        ball->setShapeAsCircle(10);
        ballBody = ball->getCreateBodyFromWorld(layer->getWorld());
        b2DistanceJointDef rod;
        rod.Initialize(boxBody, ballBody, boxBody->GetPosition(), ballBody->GetPosition());
        layer->getWorld()->CreateJoint(&rod);

        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        eng::Director::getInstance()->runWithScene(scene);
        harness.step();
    }
    void TearDown() override {
        harness.setRenderer(nullptr);
        PoolTest::TearDown();
    }
    // The brightest green of the pixels within one pixel of `point` (thin lines may fall either side).
    uint8_t greenNear(Vec2 point) const {
        uint8_t best = 0;
        for (float dx : {-1.f, 0.f, 1.f})
            for (float dy : {-1.f, 0.f, 1.f})
                best = std::max(best, renderer->readPixelAtPoint(Vec2(point.x + dx, point.y + dy)).g);
        return best;
    }
    bool lit(Vec2 point) const { return greenNear(point) > 30; }

    eng::Harness harness{Size(300, 200), Size(300, 200), 1};
    std::unique_ptr<eng::SdlRenderer> renderer;
    DebugWorldLayer* layer = nullptr;
    b2Body* boxBody = nullptr;
    b2Body* ballBody = nullptr;
};

TEST_F(DebugDrawTest, WithoutDebuggingTheWorldIsNotDrawn) {
    EXPECT_EQ(layer->getDebugDraw(), nullptr);
    harness.drawFrame();
    EXPECT_FALSE(lit(Vec2(100, 100)));
    EXPECT_FALSE(lit(Vec2(220, 100)));
}

TEST_F(DebugDrawTest, ShapesAndJointsArePaintedAtThirtyTwoPointsPerMetre) {
    layer->applyWorldDebuging();
    ASSERT_NE(layer->getDebugDraw(), nullptr);
    EXPECT_EQ(layer->getDebugDraw()->GetFlags(), b2Draw::e_shapeBit | b2Draw::e_jointBit);
    EXPECT_EQ(layer->getDebugDraw()->getPointsPerMetre(), 32);
    harness.drawFrame();

    // The box: filled inside, outlined on its edges, nothing beyond them.
    EXPECT_TRUE(lit(Vec2(90, 110)));
    const eng::Color4B fill = renderer->readPixelAtPoint(Vec2(90, 110));
    EXPECT_GT(fill.g, fill.r);                    // static bodies are green
    EXPECT_GT(greenNear(Vec2(80, 110)), fill.g);  // the outline is stronger than the fill
    EXPECT_FALSE(lit(Vec2(75, 110)));
    EXPECT_FALSE(lit(Vec2(100, 125)));
    // The ball, and the rod between the two centres.
    EXPECT_TRUE(lit(Vec2(220, 105)));
    EXPECT_FALSE(lit(Vec2(220, 113)));
    EXPECT_TRUE(lit(Vec2(160, 100)));
    EXPECT_FALSE(lit(Vec2(160, 106)));
}

TEST_F(DebugDrawTest, TheDrawingMovesWithTheLayer) {
    layer->applyWorldDebuging();
    layer->setPosition(Vec2(-40, 50));
    harness.drawFrame();
    EXPECT_TRUE(lit(Vec2(60, 150)));
    EXPECT_FALSE(lit(Vec2(100, 100)));
    EXPECT_TRUE(lit(Vec2(180, 155)));
}

}  // namespace
