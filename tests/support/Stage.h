#pragma once
// The headless director running a scene that holds one layer: the stage most node-level tests play on; and
// the one stage of a program whose tests play the game's scenes one after another.
#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/audio/AudioEngine.h"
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

/// One harness for the whole program (1136 x 640 pixels, 568 x 320 points, the "hd" skin), for the game's
/// scene tests. The game's director is a process-wide singleton that does not hold its current scene: a
/// harness of each test's own would end that scene under it, so each test changes scenes through the
/// game's director instead.
///
/// The audio device is shut down first: the audio engine then keeps its books without mixing, so every
/// sound stays "playing" until it is stopped, and what a test hears does not depend on the wall clock.
inline eng::Harness& sharedStage() {
    static eng::Harness* harness = [] {
        eng::AudioEngine::end();
        return new eng::Harness();
    }();
    return *harness;
}

}  // namespace wtest
