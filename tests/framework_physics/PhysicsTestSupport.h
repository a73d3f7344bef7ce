#pragma once
// Shared helpers of the physics tests: a real Box2D world, the autorelease pool and captured log lines.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace physics_test {

/// Drains the pool around every test and records the log lines written during it.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::AutoreleasePool::current().drain();
        eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        eng::AutoreleasePool::current().drain();
        eng::setLogSink(nullptr);
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : logLines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> logLines;
};

/// A pool test with a Box2D world (no gravity unless a test sets one).
class WorldTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        world = std::make_unique<b2World>(b2Vec2(0, 0));
    }
    void TearDown() override {
        world.reset();
        PoolTest::TearDown();
    }
    std::unique_ptr<b2World> world;
};

/// The fixtures of a body in the order they were created (Box2D lists the newest first).
inline std::vector<b2Fixture*> fixturesInOrder(b2Body* body) {
    std::vector<b2Fixture*> out;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) out.insert(out.begin(), f);
    return out;
}

}  // namespace physics_test
