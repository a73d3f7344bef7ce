// The developer test scenes through the framework's own director, headless: registration, what each
// builds, the tap that rebuilds, the vibration timer, and the physics scene's box, balls and debug drawing.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "display/MZLayer.h"
#include "display/MZScene.h"
#include "display/MZSceneDirector.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/Random.h"
#include "engine/render/SdlRenderer.h"
#include "mezarinCppLibs/test/MZTestLayer_Box2d.h"
#include "mezarinCppLibs/test/MZTestLayer_MZEncoder.h"
#include "mezarinCppLibs/test/MZTestLayer_Macro.h"
#include "mezarinCppLibs/test/MZTestLayer_Utils.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

using eng::Size;
using eng::Vec2;

namespace {

// The framework's director is a process-wide singleton that remembers the scene it built last; the
// harness tears the engine's director down between tests. The last scene is kept alive here, so that the
// next test's first scene change finds it, and let go once every test has run.
MZScene* keptScene = nullptr;

void keepScene(MZScene* scene) {
    if (scene) scene->retain();
    if (keptScene) keptScene->release();
    keptScene = scene;
}

class KeptSceneEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        keepScene(nullptr);
        eng::AutoreleasePool::current().drain();
    }
};

[[maybe_unused]] ::testing::Environment* const keptSceneEnvironment =
    ::testing::AddGlobalTestEnvironment(new KeptSceneEnvironment);

class TestSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.emplace();
        eng::seedRandomForTests(20240611);
        eng::JniHelper::unregisterAll();
        eng::JniHelper::registerStaticMethod("mezarinJavaLibs/utils/MZJSystemUtils", "playDeviceVibrate",
                                             "()V", [this](const eng::JniArgs&) {
                                                 ++vibrations;
                                                 return eng::JniValue();
                                             });
    }
    void TearDown() override {
        keepScene(director()->getCurrentScene());
        eng::JniHelper::unregisterAll();
        eng::setRandomSource(nullptr);
        log.reset();
    }

    static MZSceneDirector* director() { return MZSceneDirector::getInstance(); }

    // Changes to `key` and lets the new scene enter.
    void change(const std::string& key) {
        director()->changeScene(key);
        harness.step();
    }
    // A tap in the middle of the window, and the frame that handles it.
    void tap() {
        const Size win = eng::Director::getInstance()->getWinSize();
        harness.touchBegan(1, Vec2(win.width / 2, win.height / 2));
        harness.step();
        harness.touchEnded(1, Vec2(win.width / 2, win.height / 2));
        harness.step();
    }
    MZLayer* mainLayer() const {
        auto* scene = dynamic_cast<MZScene*>(eng::Director::getInstance()->getRunningScene());
        return scene ? scene->getMainLayer() : nullptr;
    }
    int blankLogLines() const {
        int count = 0;
        for (const std::string& line : log->lines)
            if (line == "I/game: ") ++count;
        return count;
    }

    eng::Harness harness;
    // Hears the lines of SetUp, the test and TearDown.
    std::optional<wtest::LogCapture> log;
    int vibrations = 0;
};

struct SceneCase {
    const char* key;
    std::function<bool(MZLayer*)> isItsLayer;
};

void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.key;
}

std::vector<SceneCase> sceneCases() {
    return {
        {"MZTestLayer_Macro", [](MZLayer* l) { return dynamic_cast<MZTestLayer_Macro*>(l) != nullptr; }},
        {"MZTestLayer_Utils", [](MZLayer* l) { return dynamic_cast<MZTestLayer_Utils*>(l) != nullptr; }},
        {"MZTestLayer_MZEncoder",
         [](MZLayer* l) { return dynamic_cast<MZTestLayer_MZEncoder*>(l) != nullptr; }},
        {"MZTestLayer_Box2d", [](MZLayer* l) { return dynamic_cast<MZTestLayer_Box2d*>(l) != nullptr; }},
    };
}

class EachTestScene : public TestSceneTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(EachTestScene, TheDirectorBuildsItUnderItsClassName) {
    const SceneCase& c = GetParam();
    change(c.key);
    EXPECT_EQ(director()->getCurrentSceneKey(), c.key);
    MZScene* scene = director()->getCurrentScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), scene);
    MZLayer* layer = mainLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(c.isItsLayer(layer));
    EXPECT_EQ(layer->getName(), MZScene::MAIN_LAYER_NAME);
    EXPECT_EQ(layer->getLocalZOrder(), -100);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(layer->getListenerSingleTouch(), nullptr);
    EXPECT_EQ(blankLogLines(), 2);  // the empty line pair before and after the work
}

TEST_P(EachTestScene, ATapRebuildsTheSameScene) {
    const SceneCase& c = GetParam();
    change(c.key);
    eng::RefPtr<MZScene> before = director()->getCurrentScene();  // held, so its address is not reused
    eng::RefPtr<MZLayer> beforeLayer = mainLayer();
    tap();
    MZScene* after = director()->getCurrentScene();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before.get());
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), after);
    EXPECT_EQ(director()->getCurrentSceneKey(), c.key);
    EXPECT_EQ(director()->getPrevSceneKey(), c.key);
    ASSERT_NE(mainLayer(), nullptr);
    EXPECT_NE(mainLayer(), beforeLayer.get());
    EXPECT_TRUE(c.isItsLayer(mainLayer()));
    EXPECT_FALSE(before->isRunning());
}

INSTANTIATE_TEST_SUITE_P(Scenes, EachTestScene, ::testing::ValuesIn(sceneCases()),
                         [](const ::testing::TestParamInfo<SceneCase>& info) {
                             return std::string(info.param.key);
                         });

TEST_F(TestSceneTest, TheUtilitiesSceneVibratesEveryThreeSecondsUntilItIsLeft) {
    change("MZTestLayer_Utils");
    harness.step(170);  // 2.8 s
    EXPECT_EQ(vibrations, 0);
    harness.step(20);  // 3.2 s
    EXPECT_EQ(vibrations, 1);
    harness.step(180);  // 6.2 s
    EXPECT_EQ(vibrations, 2);
    harness.step(180);  // 9.2 s
    EXPECT_EQ(vibrations, 3);

    change("MZTestLayer_Macro");
    harness.step(400);
    EXPECT_EQ(vibrations, 3);
}

TEST_F(TestSceneTest, OnlyThePhysicsSceneDrawsAnything) {
    auto renderer = eng::SdlRenderer::createHeadless(1136, 640);
    ASSERT_NE(renderer, nullptr);
    harness.setRenderer(renderer.get());
    for (const char* key : {"MZTestLayer_Macro", "MZTestLayer_Utils", "MZTestLayer_MZEncoder"}) {
        change(key);
        harness.drawFrame();
        const eng::Image frame = renderer->readFrame();
        int lit = 0;
        for (int y = 0; y < 640; y += 4)
            for (int x = 0; x < 1136; x += 4) {
                const eng::Color4B p = frame.getPixel(x, y);
                if (p.r || p.g || p.b) ++lit;
            }
        EXPECT_EQ(lit, 0) << key;
    }
    harness.setRenderer(nullptr);
}

// The physics scene, in windows of several sizes.
class PhysicsSceneTest : public TestSceneTest {
protected:
    MZTestLayer_Box2d* layer() const { return dynamic_cast<MZTestLayer_Box2d*>(mainLayer()); }
    // The balls, oldest first (Box2D lists the newest body first).
    std::vector<b2Body*> balls() const {
        std::vector<b2Body*> out;
        for (b2Body* body = layer()->getWorld()->GetBodyList(); body; body = body->GetNext())
            if (body->GetType() == b2_dynamicBody) out.insert(out.begin(), body);
        return out;
    }
    b2Body* frame() const {
        for (b2Body* body = layer()->getWorld()->GetBodyList(); body; body = body->GetNext())
            if (body->GetType() == b2_staticBody) return body;
        return nullptr;
    }
};

TEST_F(PhysicsSceneTest, FiftyBallsFallIntoTheBoxAndComeToRest) {
    change("MZTestLayer_Box2d");
    ASSERT_NE(layer(), nullptr);
    ASSERT_EQ(balls().size(), 50u);
    ASSERT_NE(frame(), nullptr);
    harness.step(600);

    const Size win = eng::Director::getInstance()->getWinSize();
    // Inside the walls (their inner faces 5 points from their centre lines), a ball radius in.
    const float left = (win.width / 2 - 245 + 10) / 32, right = (win.width / 2 + 245 - 10) / 32;
    const float bottom = (win.height / 2 - 145 + 10) / 32, top = (win.height / 2 + 145 - 10) / 32;
    const float slack = 0.05f;  // Box2D lets shapes overlap by a little
    int asleep = 0;
    for (b2Body* ball : balls()) {
        const b2Vec2 p = ball->GetWorldCenter();
        EXPECT_GT(p.x, left - slack);
        EXPECT_LT(p.x, right + slack);
        EXPECT_GT(p.y, bottom - slack);
        EXPECT_LT(p.y, top + slack);
        EXPECT_LT(ball->GetLinearVelocity().Length(), 0.05f);
        if (!ball->IsAwake()) ++asleep;
    }
    EXPECT_EQ(asleep, 50);
}

struct WindowCase {
    const char* name;
    Size design;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsWindowTest : public PhysicsSceneTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    PhysicsWindowTest()
        : sized(Size(GetParam().design.width * 2, GetParam().design.height * 2), GetParam().design) {}
    // A harness of the case's window size, made after the fixture's own one (which it resets again).
    eng::Harness sized;
};

TEST_P(PhysicsWindowTest, BoxIsCentredAndBallsStartWhereTheRandomDrawsPutThem) {
    const Size win = GetParam().design;
    ASSERT_EQ(eng::Director::getInstance()->getWinSize(), win);
    // The same draws the scene will make: two for the place of each ball, one for its push.
    eng::seedRandomForTests(99);
    std::vector<float> draws;
    for (int i = 0; i < 150; ++i) draws.push_back(static_cast<float>(eng::random32() / 4294967296.0));
    eng::seedRandomForTests(99);
    director()->changeScene("MZTestLayer_Box2d");  // built now; the world has not been stepped yet
    ASSERT_NE(director()->getCurrentScene(), nullptr);
    MZTestLayer_Box2d* built =
        dynamic_cast<MZTestLayer_Box2d*>(director()->getCurrentScene()->getMainLayer());
    ASSERT_NE(built, nullptr);
    b2World* world = built->getWorld();

    // The four walls: 510 x 310 points in all around the window centre.
    b2Body* walls = nullptr;
    std::vector<b2Body*> bodies;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() == b2_staticBody)
            walls = body;
        else
            bodies.insert(bodies.begin(), body);
    }
    ASSERT_NE(walls, nullptr);
    b2AABB box;
    box.lowerBound.Set(1e9f, 1e9f);
    box.upperBound.Set(-1e9f, -1e9f);
    int fixtures = 0;
    for (b2Fixture* f = walls->GetFixtureList(); f; f = f->GetNext(), ++fixtures) {
        b2AABB aabb;
        f->GetShape()->ComputeAABB(&aabb, walls->GetTransform(), 0);
        box.Combine(aabb);
    }
    EXPECT_EQ(fixtures, 4);
    EXPECT_NEAR(box.GetCenter().x * 32, win.width / 2, 1e-3);
    EXPECT_NEAR(box.GetCenter().y * 32, win.height / 2, 1e-3);
    // Box2D rounds every polygon by its skin radius.
    const float skin = 2 * b2_polygonRadius * 32;
    EXPECT_NEAR(box.GetExtents().x * 64, 510 + skin, 1e-3);
    EXPECT_NEAR(box.GetExtents().y * 64, 310 + skin, 1e-3);

    ASSERT_EQ(bodies.size(), 50u);
    world->Step(0, 8, 3);  // finds the overlaps; nothing moves and the pushes stay on the bodies
    const b2Vec2 gravity = world->GetGravity();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        b2Body* ball = bodies[i];
        const float u1 = draws[3 * i], u2 = draws[3 * i + 1];
        // Fixture centre: the body stands at the origin and its circle at the drawn place.
        const auto* circle = static_cast<const b2CircleShape*>(ball->GetFixtureList()->GetShape());
        EXPECT_NEAR(circle->m_p.x * 32, win.width / 2 + 200 * u1 - 100, 1e-3) << i;
        EXPECT_NEAR(circle->m_p.y * 32, win.height / 2 + 150 * u2, 1e-3) << i;
        EXPECT_EQ(circle->m_radius * 32, 10);
        EXPECT_FLOAT_EQ(ball->GetFixtureList()->GetRestitution(), 0.8f);
        EXPECT_FLOAT_EQ(ball->GetFixtureList()->GetFriction(), 0.5f);
        EXPECT_FLOAT_EQ(ball->GetFixtureList()->GetDensity(), 0.5f);
    }
    // The push is seen on one raw step of the whole world: free balls accelerate by force / mass + g.
    std::vector<b2Vec2> before;
    for (b2Body* ball : bodies) before.push_back(ball->GetLinearVelocity());
    const float h = 1e-4f;
    world->Step(h, 8, 3);
    int pushesChecked = 0;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        b2Body* ball = bodies[i];
        bool touching = false;
        for (b2ContactEdge* edge = ball->GetContactList(); edge; edge = edge->next)
            touching = touching || edge->contact->IsTouching();
        if (touching) continue;
        const b2Vec2 accel = (1 / h) * (ball->GetLinearVelocity() - before[i]) - gravity;
        const float a = -360 * draws[3 * i + 2] * 3.1415927f / 180;
        const b2Vec2 expected = (1 / ball->GetMass()) * b2Vec2(-50 * std::sin(a), 50 * std::cos(a));
        EXPECT_NEAR(accel.x, expected.x, 0.5f) << i;
        EXPECT_NEAR(accel.y, expected.y, 0.5f) << i;
        ++pushesChecked;
    }
    // Most balls start overlapping others; the seed leaves a handful free.
    EXPECT_GE(pushesChecked, 3);
}

INSTANTIATE_TEST_SUITE_P(Windows, PhysicsWindowTest,
                         ::testing::Values(WindowCase{"Wide", Size(568, 320)},
                                           WindowCase{"ThreeByTwo", Size(480, 320)},
                                           WindowCase{"Tall", Size(427, 320)}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

TEST_F(PhysicsSceneTest, ATapStartsTheBallsAgainFromNewPlaces) {
    change("MZTestLayer_Box2d");
    std::vector<b2Vec2> first;
    for (b2Body* ball : balls()) first.push_back(ball->GetWorldCenter());
    harness.step(30);
    tap();
    ASSERT_NE(layer(), nullptr);
    const std::vector<b2Body*> again = balls();
    ASSERT_EQ(again.size(), 50u);
    int moved = 0;
    const Size win = eng::Director::getInstance()->getWinSize();
    for (std::size_t i = 0; i < again.size(); ++i) {
        if ((again[i]->GetWorldCenter() - first[i]).Length() > 0.5f) ++moved;
        // Still near where they start: a frame or two of fall at most.
        EXPECT_NEAR(again[i]->GetWorldCenter().x * 32, win.width / 2, 100 + 10);
        EXPECT_GT(again[i]->GetWorldCenter().y * 32, win.height / 2 - 10);
    }
    EXPECT_GT(moved, 40);
}

TEST_F(PhysicsSceneTest, TheDebugDrawingShowsTheBoxAndTheBalls) {
    change("MZTestLayer_Box2d");
    harness.step(600);
    auto renderer = eng::SdlRenderer::createHeadless(1136, 640);
    ASSERT_NE(renderer, nullptr);
    harness.setRenderer(renderer.get());
    harness.drawFrame();
    EXPECT_TRUE(renderer->saveFrame(wtest::scratchDir("framework_test") + "physics_scene.png"));

    const Size win = eng::Director::getInstance()->getWinSize();
    const float cx = win.width / 2, cy = win.height / 2;
    auto lit = [&](Vec2 point) {
        const eng::Color4B p = renderer->readPixelAtPoint(point);
        return p.r > 40 || p.g > 40 || p.b > 40;
    };
    // The walls (static bodies are drawn green), in their middles.
    for (Vec2 wall : {Vec2(cx - 250, cy), Vec2(cx + 250, cy), Vec2(cx, cy - 150), Vec2(cx, cy + 150)}) {
        EXPECT_TRUE(lit(wall)) << wall.x << "," << wall.y;
        const eng::Color4B p = renderer->readPixelAtPoint(wall);
        EXPECT_GT(p.g, p.r);
    }
    // Outside the box and in its empty upper part there is nothing.
    EXPECT_FALSE(lit(Vec2(cx - 270, cy)));
    EXPECT_FALSE(lit(Vec2(cx, cy + 165)));
    EXPECT_FALSE(lit(Vec2(cx, cy + 120)));
    // Every ball's centre is painted.
    int ballsLit = 0;
    for (b2Body* ball : balls()) {
        const b2Vec2 c = ball->GetWorldCenter();
        if (lit(Vec2(c.x * 32, c.y * 32))) ++ballsLit;
    }
    EXPECT_EQ(ballsLit, 50);
    harness.setRenderer(nullptr);
}

}  // namespace
