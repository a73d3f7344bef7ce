#pragma once
// Looking for nodes in a scene graph and where they stand on the screen.
#include <functional>
#include <vector>

#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace wtest {

/// Every node of type T below `root` (none for a null root), depth first in child order.
template <class T>
std::vector<T*> findAll(eng::Node* root) {
    std::vector<T*> out;
    std::function<void(eng::Node*)> walk = [&](eng::Node* node) {
        for (eng::Node* child : node->getChildren()) {
            if (auto* match = dynamic_cast<T*>(child)) out.push_back(match);
            walk(child);
        }
    };
    if (root) walk(root);
    return out;
}

/// The centre of `node`'s content in screen points.
inline eng::Vec2 worldCentre(eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

/// The box of `node`'s content in screen points.
inline eng::Rect worldBox(eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(eng::Rect(eng::Vec2(0, 0), size));
}

}  // namespace wtest
