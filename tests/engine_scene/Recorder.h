/*
 * Records what the engine does to nodes as plain strings that a test can compare with an expected
 * list. The Recording template wraps a node class, and its overridden hooks append "name:event" to
 * a log that several nodes can share, so the order of calls across a tree becomes visible.
 * NullRenderer takes the place of a real renderer, so a tree can be visited without a window.
 */
#pragma once
// Test nodes that record their lifecycle calls and drawing into a shared log.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace test {

using Log = std::vector<std::string>;

template <class Base>
class Recording : public Base {
public:
    // The log is set last, so hooks that run during Base::init record nothing. It is borrowed and
    // has to be valid whenever a hook runs.
    bool init(const std::string& name, Log* log) {
        if (!Base::init()) return false;
        this->setName(name);
        log_ = log;
        return true;
    }
    static Recording* create(const std::string& name, Log* log) {
        return eng::createAutoreleased<Recording>(name, log);
    }
    void onEnter() override {
        // The hooks note first and call Base second, so whatever Base triggers in turn is logged
        // after this line.
        note("enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("finish");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Base::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Base::cleanup();
    }
    void draw(eng::Renderer&, const eng::AffineTransform&) override { note("draw"); }

private:
    void note(const char* what) {
        if (log_) log_->push_back(this->getName() + ":" + what);
    }
    Log* log_ = nullptr;
};

using RecNode = Recording<eng::Node>;
using RecLayer = Recording<eng::Layer>;
using RecScene = Recording<eng::Scene>;

/// A renderer that draws nothing and records the colour quads it is asked for.
class NullRenderer : public eng::Renderer {
public:
    // Holds the rectangle as passed in, without the transform applied.
    struct Quad {
        eng::Rect rect;
        eng::Color4B color;
    };
    eng::Size getFrameSize() const override { return {1136, 640}; }
    void setViewTransform(const eng::AffineTransform& t) override { view_ = t; }
    eng::AffineTransform getViewTransform() const override { return view_; }
    // Counts frames begun; endFrame adds nothing.
    void beginFrame(const eng::Color4F&) override { ++frames; }
    void endFrame() override {}
    void drawColorQuad(const eng::AffineTransform&, const eng::Rect& rect, eng::Color4B color,
                       eng::BlendFunc) override {
        quads.push_back({rect, color});
    }
    int frames = 0;
    std::vector<Quad> quads;

private:
    eng::AffineTransform view_;
};

}  // namespace test
