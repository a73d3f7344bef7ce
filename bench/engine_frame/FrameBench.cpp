// One frame of the director (input, actions, timers, scene change check, pool) without drawing, with
// nodes that each run actions and a timer.
#include <benchmark/benchmark.h>

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// Fills one layer with count nodes, each given two endless actions and one timer, then hands the
// scene to the director. The timers add into sink through a raw pointer, so it must outlive them.
void buildScene(int count, float* sink) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        node->setContentSize(Size(20, 20));
        // Rows of 50: node 1999 lands at (490, 312).
        node->setPosition(float(i % 50) * 10, float(i / 50) * 8);
        // Z orders cycle through -1, 0 and 1.
        layer->addChild(node, i % 3 - 1);
        // The second move undoes the first, so a node ends each one-second loop where it began
        // instead of drifting.
        node->runAction(RepeatForever::create(Sequence::create(
            EaseSineInOut::create(MoveBy::create(0.5f, Vec2(8, 4))), MoveBy::create(0.5f, Vec2(-8, -4)))));
        node->runAction(RepeatForever::create(RotateBy::create(0.6f, 360)));
        // Half the nodes tick every frame, the other half at an interval.
        if (i % 2 == 0)
            node->schedule([node, sink](float dt) { *sink += node->getPositionX() * dt; }, "tick");
        else
            node->schedule([sink](float dt) { *sink += dt; }, "interval", 0.25f);
    }
    Director::getInstance()->runWithScene(scene);
}

void BM_Frame(benchmark::State& state) {
    Harness harness;
    float sink = 0;
    buildScene(static_cast<int>(state.range(0)), &sink);
    // Stepped ahead of the timed loop, so this work isn't measured.
    harness.step(2);
    Director* director = Director::getInstance();
    for (auto _ : state) {
        // The fixed step ties simulated time to the iteration count, not to the machine's speed.
        director->mainLoop(1 / 60.f);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["nodes"] = static_cast<double>(state.range(0));
    state.counters["actions"] =
        static_cast<double>(director->getActionManager()->getNumberOfRunningActions());
    state.counters["timers"] = static_cast<double>(director->getScheduler()->getTimerCount());
}
BENCHMARK(BM_Frame)->Arg(2000)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
