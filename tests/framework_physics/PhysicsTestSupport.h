#pragma once
// Shared helpers of the physics tests: a real Box2D world, the autorelease pool and captured log lines,
// and for the actor and world layer tests the headless engine with a picture to make skins of.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace physics_test {

/// Drains the pool around every test and records the log lines written during it.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::AutoreleasePool::current().drain();
        log.emplace();
    }
    void TearDown() override {
        eng::AutoreleasePool::current().drain();
        log.reset();
    }
    bool logged(const std::string& part) const { return log->contains(part); }
    const std::vector<std::string>& logLines() const { return log->lines; }

    // Made in SetUp and let go in TearDown, so that it hears exactly the lines of the test itself.
    std::optional<wtest::LogCapture> log;
};

/// A pool test with a Box2D world (no gravity unless a test sets one).
class WorldTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        world = std::make_unique<b2World>(b2Vec2(0, 0));
    }
    void TearDown() override {
        // Actors the test let go take their bodies out of the world, so they go before it.
        eng::AutoreleasePool::current().drain();
        world.reset();
        PoolTest::TearDown();
    }
    std::unique_ptr<b2World> world;
};

/// A fresh empty folder for the running test (under the build tree), with a trailing '/'.
inline std::string scratchDir() {
    return wtest::scratchDir("framework_physics");
}

/// A world test on the headless engine (content scale 1) with a 20 x 10 picture file for skins and a
/// node that holds skins and shadows.
class StageTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        picture = scratchDir() + "skin.png";
        eng::Image(20, 10, eng::Color4B(200, 100, 50, 255)).savePNG(picture);
        parent = eng::Node::create();
        parent->retain();
    }
    void TearDown() override {
        parent->release();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::TextureCache::getInstance()->removeAllTextures();
        WorldTest::TearDown();
    }

    eng::Harness harness{eng::Size(568, 320), eng::Size(568, 320), 1};
    std::string picture;
    eng::Node* parent = nullptr;
};

/// The fixtures of a body in the order they were created (Box2D lists the newest first).
inline std::vector<b2Fixture*> fixturesInOrder(b2Body* body) {
    std::vector<b2Fixture*> out;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) out.insert(out.begin(), f);
    return out;
}

}  // namespace physics_test
