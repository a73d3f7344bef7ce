/*
 * Sets up a scene's root once, at init, reading the window size from the director only then.
 */
#include "engine/scene/Scene.h"

#include "engine/app/Director.h"

namespace eng {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
