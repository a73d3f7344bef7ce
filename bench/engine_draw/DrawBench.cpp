// Drawing costs of the headless renderer: 2,000 sprites per frame into an 1136 x 640 software surface
// (design 568 x 320 at content scale 2, as on the reference phone), turned or upright, a full-window colour
// layer, and making one margin picture through a render texture.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "DrawScene.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/LayerColor.h"
#include "engine/sprite/Sprite.h"

using namespace eng;

namespace {

struct Stage {
    explicit Stage(int sprites, int points, bool turned) {
        renderer = SdlRenderer::createHeadless(1136, 640);
        harness.setRenderer(renderer.get());
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(87, 213, 201, 255)), -100);
        drawbench::addSprites(scene, drawbench::ball(points), sprites, turned);
        Director::getInstance()->runWithScene(scene);
        harness.step();
    }
    Harness harness{Size(1136, 640), Size(568, 320), 2};
    std::unique_ptr<SdlRenderer> renderer;
};

void BM_Sprites(benchmark::State& state, bool turned) {
    const int count = static_cast<int>(state.range(0));
    const int points = static_cast<int>(state.range(1));
    Stage stage(count, points, turned);
    for (auto _ : state) {
        stage.harness.drawFrame();
        benchmark::DoNotOptimize(stage.renderer->readPixel(0, 0));
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_TurnedSprites(benchmark::State& state) {
    BM_Sprites(state, true);
}
void BM_UprightSprites(benchmark::State& state) {
    BM_Sprites(state, false);
}

// 2,000 sprites of 44 and of 16 points; 100 for comparison with the per-quad figure.
BENCHMARK(BM_TurnedSprites)
    ->Args({2000, 44})
    ->Args({2000, 16})
    ->Args({100, 44})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UprightSprites)
    ->Args({2000, 44})
    ->Args({2000, 16})
    ->Args({100, 44})
    ->Unit(benchmark::kMillisecond);

void BM_ColourLayerFrame(benchmark::State& state) {
    Stage stage(0, 44, false);
    for (auto _ : state) stage.harness.drawFrame();
}
BENCHMARK(BM_ColourLayerFrame)->Unit(benchmark::kMillisecond);

// One margin picture: a 100 x 40 picture drawn flipped into a 140 x 80 render texture.
void BM_MarginPicture(benchmark::State& state) {
    Harness harness{Size(1136, 640), Size(568, 320), 2};
    Image image(200, 80, Color4B(200, 100, 50, 255));
    image.premultiply();
    Texture* texture = Texture::createWithImage(image, 2);
    texture->retain();
    for (auto _ : state) {
        RenderTexture* rt = RenderTexture::create(140, 80);
        Sprite* picture = Sprite::createWithTexture(texture);
        picture->setFlippedY(true);
        picture->setPosition(75, 40);
        rt->beginWithClear(Color4F(1, 1, 1, 0));
        rt->visit(picture);
        rt->end();
        benchmark::DoNotOptimize(rt->getTexture());
        AutoreleasePool::current().drain();
    }
    texture->release();
}
BENCHMARK(BM_MarginPicture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
