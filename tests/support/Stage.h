#pragma once
// The headless director running a scene that holds one layer: the stage most node-level tests play on.
#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace wtest {

/// A fixture whose SetUp runs a new scene holding `layer` and steps one frame, after which both have
/// entered. The harness starts the director afresh when the fixture is made and resets it when it goes,
/// so every test begins on an empty stage. A fixture deriving from it calls StageTest::SetUp() first.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = eng::Scene::create();
        layer = eng::Layer::create();
        scene->addChild(layer);
        eng::Director::getInstance()->runWithScene(scene);
        harness.step();
    }

    eng::Harness harness;
    eng::Scene* scene = nullptr;
    eng::Layer* layer = nullptr;
};

}  // namespace wtest
