#pragma once
// The root of a scene graph shown by the director. Its content size is the window size and its position
// is its lower-left corner.
#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace eng
