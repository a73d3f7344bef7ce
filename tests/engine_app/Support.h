/*
 * Turns scene lifecycle and drawing into strings that a test can compare in order. Scenes append
 * "name:event" to a Log that the test supplies, then pass the call on to Scene. Drawing goes
 * elsewhere: a scene writes into the renderer's own lines, so its entry falls in sequence with the
 * quads and frame marks recorded there.
 */
#pragma once
// Scenes that record their lifecycle and drawing, and a renderer that records draw calls.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace test {

using Log = std::vector<std::string>;

class RecScene : public eng::Scene {
public:
    static RecScene* create(const std::string& name, Log* log) {
        return eng::createAutoreleased<RecScene>(name, log);
    }
    bool init(const std::string& name, Log* log) {
        // log_ is set last, so a scene whose base init fails still has a null log_ and its
        // destructor records nothing.
        if (!Scene::init()) return false;
        setName(name);
        log_ = log;
        return true;
    }
    // The Log is borrowed and written to even here, so it must outlive the scene. getName() still
    // works because the Scene base is destroyed after this body.
    ~RecScene() override { note("destroyed"); }
    void onEnter() override {
        // Noted before the base call, so whatever that call sets off is logged after this entry.
        note("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("finish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Scene::cleanup();
    }
    // Defined below RecRenderer, because the dynamic_cast needs the complete type.
    void draw(eng::Renderer& renderer, const eng::AffineTransform& toWorld) override;

private:
    void note(const char* what) {
        if (log_) log_->push_back(getName() + ":" + what);
    }
    Log* log_ = nullptr;
};

/// Records every draw call as a line: "begin", "quad r g b a" or "scene <name>", "end".
class RecRenderer : public eng::Renderer {
public:
    eng::Size getFrameSize() const override { return {1136, 640}; }
    void setViewTransform(const eng::AffineTransform& t) override { view = t; }
    eng::AffineTransform getViewTransform() const override { return view; }
    void beginFrame(const eng::Color4F&) override { lines.push_back("begin"); }
    void endFrame() override { lines.push_back("end"); }
    void drawColorQuad(const eng::AffineTransform&, const eng::Rect& rect, eng::Color4B c,
                       eng::BlendFunc) override {
        // Holds the latest quad only; lines keeps the colours of them all.
        lastQuad = rect;
        lines.push_back("quad " + std::to_string(c.r) + " " + std::to_string(c.g) + " " +
                        std::to_string(c.b) + " " + std::to_string(c.a));
    }
    eng::AffineTransform view;
    eng::Rect lastQuad;
    Log lines;
};

inline void RecScene::draw(eng::Renderer& renderer, const eng::AffineTransform&) {
    // Under another kind of renderer the cast gives null and the scene draws and records nothing.
    if (auto* rec = dynamic_cast<RecRenderer*>(&renderer)) rec->lines.push_back("scene " + getName());
}

}  // namespace test
