#pragma once
// A game scene of one colour whose layer counts the touches and keys that reach it, for the tests of what
// the desktop's alerts let through to the game.
#include "engine/core/RefPtr.h"
#include "engine/core/Types.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/LayerColor.h"

namespace hosttest {

inline constexpr eng::Color4B GAME_COLOUR(87, 213, 201, 255);

struct GameScene {
    GameScene() {
        scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create(GAME_COLOUR));
        eng::Layer* layer = eng::Layer::create();
        scene->addChild(layer);
        auto* touches = eng::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++began;
            return true;
        };
        touches->onTouchEnded = [this](eng::Touch*, eng::Event*) { ++ended; };
        touches->onTouchCancelled = [this](eng::Touch*, eng::Event*) { ++cancelled; };
        layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, layer);
        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](eng::KeyCode, eng::Event*) { ++keysDown; };
        keys->onKeyReleased = [this](eng::KeyCode, eng::Event*) { ++keysUp; };
        layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
    }
    // The listeners count into this object.
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    eng::RefPtr<eng::Scene> scene;
    int began = 0, ended = 0, cancelled = 0, keysDown = 0, keysUp = 0;
};

}  // namespace hosttest
