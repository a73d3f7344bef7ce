#pragma once
// Helpers of the display tests: a scratch folder per test, log capture, small PNG pictures, a director
// that counts back keys, layers that record their refreshes, and a menu of one sprite button.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/MZLayer.h"
#include "display/MZScene.h"
#include "display/MZSceneDirector.h"
#include "engine/render/Image.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace dtest {

using wtest::LogCapture;

/// A fresh empty folder for the running test (under the build tree), with a trailing '/'.
inline std::string scratchDir() {
    return wtest::scratchDir("framework_display");
}

/// Writes a `width` x `height` PNG at `path` whose top `topRows` rows are `top` and the rest `bottom`.
inline std::string writePicture(const std::string& path, int width, int height, eng::Color4B top,
                                eng::Color4B bottom, int topRows) {
    eng::Image image(width, height, bottom);
    for (int y = 0; y < topRows && y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, top);
    image.savePNG(path);
    return path;
}

/// A director that counts the back keys handed to it; initialising it makes it the final instance.
class CountingDirector : public MZSceneDirector {
public:
    static CountingDirector* make() {
        auto* director = new CountingDirector();
        director->init();
        return director;
    }
    void backScene() override { ++backs; }
    int backs = 0;
};

/// A layer that writes its refreshes into a shared journal as "<name>:product" / "<name>:live".
class JournalLayer : public MZLayer {
public:
    static JournalLayer* make(const std::string& name, std::vector<std::string>* journal) {
        JournalLayer* layer = eng::createAutoreleased<JournalLayer>();
        layer->name = name;
        layer->journal = journal;
        return layer;
    }
    void updateProduct() override { journal->push_back(name + ":product"); }
    void updateLiveSkin() override { journal->push_back(name + ":live"); }

    std::string name;
    std::vector<std::string>* journal = nullptr;

protected:
    JournalLayer() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);
};

/// A scene holding `main` as its main layer at z-order -100.
inline MZScene* sceneWith(MZLayer* main) {
    MZScene* scene = MZScene::create();
    scene->addChild(main, -100, MZScene::MAIN_LAYER_NAME);
    return scene;
}

}  // namespace dtest
