// The world layer's frame (iteratePhysical: sub-steps, the whole-frame step, force clearing, contact
// records and the actors' skin updates) against bare b2World::Step calls on the same world of 60 bodies:
// a static box and 59 balls piled up in it, kept awake so that every frame solves the whole pile.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Harness.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "mezarinCppLibs/physics/MZActor.h"
#include "mezarinCppLibs/physics/MZBodyData.h"
#include "mezarinCppLibs/physics/MZWorldLayer.h"

using eng::Size;
using eng::Vec2;

namespace {

constexpr int kBallCount = 59;
constexpr int kSettleFrames = 300;
const b2Vec2 kGravity(0, -20);

// The box: four walls of one static body, 500 x 300 points around (284, 160).
MZBodyData* frameDefinition() {
    MZBodyData* def = MZBodyData::create();
    def->setBodyID("blockFrame");
    def->setShapeAsBox(Size(10, 300), 0, Vec2(34, 160));
    def->addFixture();
    def->setShapeAsBox(Size(10, 300), 0, Vec2(534, 160));
    def->addFixture();
    def->setShapeAsBox(Size(500, 10), 0, Vec2(284, 10));
    def->addFixture();
    def->setShapeAsBox(Size(500, 10), 0, Vec2(284, 310));
    return def;
}

// Ball `i` on a grid in the upper half of the box, never overlapping another.
MZBodyData* ballDefinition(int i, const std::string& image) {
    MZBodyData* def = MZBodyData::create();
    def->setBodyID("larvaBall");
    def->setBodyType(b2_dynamicBody);
    def->setAllowSleep(false);
    def->setImagePath(image);
    def->setPosition(Vec2(70 + static_cast<float>(i % 20) * 22, 200 + static_cast<float>(i / 20) * 22));
    def->setShapeAsCircle(10);
    def->setBodyAllDensity(0.5f, 0.5f, 0.8f);
    return def;
}

// A small picture for the skins, written once.
const std::string& skinPicture() {
    static const std::string path = [] {
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "wrimble_bench_ball.png";
        eng::Image(20, 20, eng::Color4B(230, 180, 180, 255)).savePNG(file.string());
        return file.string();
    }();
    return path;
}

class BenchWorldLayer : public MZWorldLayer {
public:
    static BenchWorldLayer* create() { return eng::createAutoreleased<BenchWorldLayer>(); }

protected:
    BenchWorldLayer() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);
};

// The bare world: the same bodies from the same definitions, no listener, no actors.
std::unique_ptr<b2World> bareWorld() {
    auto world = std::make_unique<b2World>(kGravity);
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    frameDefinition()->getCreateBodyFromWorld(world.get());
    for (int i = 0; i < kBallCount; ++i) ballDefinition(i, "")->getCreateBodyFromWorld(world.get());
    for (int i = 0; i < 2 * kSettleFrames; ++i) world->Step(1 / 60.f, 8, 3);
    eng::AutoreleasePool::current().drain();
    return world;
}

void BM_BareStep(benchmark::State& state) {
    std::unique_ptr<b2World> world = bareWorld();
    const int steps = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < steps; ++i) world->Step(1 / 60.f, 8, 3);
    }
    state.counters["bodies"] = world->GetBodyCount();
    state.counters["contacts"] = world->GetContactCount();
}
BENCHMARK(BM_BareStep)->Arg(1)->Arg(2)->ArgName("steps");

void BM_IteratePhysical(benchmark::State& state) {
    eng::Harness harness;
    BenchWorldLayer* layer = BenchWorldLayer::create();
    layer->retain();
    layer->applyWorldWithGravity(kGravity, true, true);
    std::vector<MZActor*> actors;
    auto add = [&](MZBodyData* def) {
        MZActor* actor = MZActor::create();
        actor->retain();
        actor->applyBodyData(def, layer->getWorld(), layer, layer);
        actors.push_back(actor);
    };
    add(frameDefinition());
    for (int i = 0; i < kBallCount; ++i) add(ballDefinition(i, skinPicture()));
    for (int i = 0; i < kSettleFrames; ++i) layer->iteratePhysical(1 / 60.f);
    eng::AutoreleasePool::current().drain();

    for (auto _ : state) {
        layer->iteratePhysical(1 / 60.f);
    }
    state.counters["bodies"] = layer->getWorld()->GetBodyCount();
    state.counters["contacts"] = layer->getWorld()->GetContactCount();
    state.counters["records"] = static_cast<double>(layer->getContactListener()->getContactDataVec().size());

    for (MZActor* actor : actors) {
        actor->destroy();
        actor->release();
    }
    layer->release();
    eng::AutoreleasePool::current().drain();
    eng::TextureCache::getInstance()->removeAllTextures();
}
BENCHMARK(BM_IteratePhysical);

}  // namespace

BENCHMARK_MAIN();
