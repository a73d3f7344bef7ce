/*
 * Small helpers for nodes and sprites: reading and correcting positions and anchors, making sprite
 * frames, swapping a sprite's picture, playing two elastic effects and naming a node's class. The
 * file-based frame helpers build on each other, from file to sprite to frame. The effects mark
 * their action with a tag so that a new call replaces the one still running.
 */
#include "mezarinCppLibs/utils/MZDisplayUtils.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/action/ActionEase.h"
#include "engine/action/ActionMove.h"
#include "engine/action/ActionScale.h"
#include "engine/action/ActionSequence.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"

using eng::Vec2;

std::vector<Vec2> MZDisplayUtils::getChildrenPoint(eng::Node* node) {
    std::vector<Vec2> points;
    if (!node) return points;
    for (eng::Node* child : node->getChildren()) points.push_back(child->getPosition());
    return points;
}

// Moves the anchor so that it falls on a whole point of the content. With a width of 101 and an
// anchor of 0.5 the position 50.5 rounds to 51, and the anchor becomes 51 / 101, about 0.505.
void MZDisplayUtils::fixAnchorFocus(eng::Node* node) {
    if (!node) return;
    const Vec2 anchor = node->getAnchorPoint();
    const eng::Size size = node->getContentSize();
    Vec2 fixed = anchor;
    // An axis of zero size keeps its anchor, since the division below would have no meaning.
    if (size.width != 0) {
        const double w = size.width;
        fixed.x = static_cast<float>(std::round(w * static_cast<double>(anchor.x)) / w);
    }
    if (size.height != 0) {
        const double h = size.height;
        fixed.y = static_cast<float>(std::round(h * static_cast<double>(anchor.y)) / h);
    }
    node->setAnchorPoint(fixed);
}

void MZDisplayUtils::setPositionByBounding(eng::Node* node, Vec2 point) {
    if (!node) return;
    const eng::Rect box = node->getBoundingBox();
    const Vec2 anchor = node->getAnchorPoint();
    // Shifts the point by the anchor's share of the bounding box: a box of 100 by 40 with anchor
    // (0.5, 0.5) and the point (10, 20) is positioned at (60, 40).
    node->setPosition(Vec2(point.x + box.size.width * anchor.x, point.y + box.size.height * anchor.y));
}

eng::SpriteFrame* MZDisplayUtils::getSpriteFrameByCache(const std::string& name) {
    return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

eng::SpriteFrame* MZDisplayUtils::getSpriteFrameByFile(const std::string& file) {
    // A sprite that could not be created arrives as null, which the called method answers with
    // null.
    return getSpriteFrameBySprite(eng::Sprite::create(file));
}

eng::SpriteFrame* MZDisplayUtils::getSpriteFrameBySprite(eng::Sprite* sprite) {
    if (!sprite || !sprite->getTexture()) return nullptr;
    const eng::Size size = sprite->getContentSize();
    return eng::SpriteFrame::create(sprite->getTexture(), eng::Rect(0, 0, size.width, size.height));
}

void MZDisplayUtils::effectWriggle(eng::Node* node, float duration, float widthChange, float heightChange,
                                   Vec2 baseScale) {
    if (!node) return;
    const eng::Size size = node->getContentSize();
    // A node without extent on an axis is not squashed on it.
    const float dx = size.width != 0 ? widthChange / size.width : 0;
    const float dy = size.height != 0 ? heightChange / size.height : 0;
    // The squash takes 5% of the time and the spring back 95%: 0.05 s and 0.95 s of one second. A
    // widthChange of 20 on a width of 200 adds 0.1 to the scale.
    const auto squashTime = static_cast<float>(static_cast<double>(duration) * 0.05);
    const auto springTime = static_cast<float>(static_cast<double>(duration) * 0.95);
    auto* squash =
        eng::EaseIn::create(eng::ScaleTo::create(squashTime, baseScale.x + dx, baseScale.y + dy), 2);
    // The way back aims at the given base scale, not at the node's current one, so a wriggle
    // restarted halfway does not leave the node distorted.
    auto* spring =
        eng::EaseElasticOut::create(eng::ScaleTo::create(springTime, baseScale.x, baseScale.y), 0.3f);
    auto* sequence = eng::Sequence::create(squash, spring);
    sequence->setTag(WRIGGLE_ACTION_TAG);
    // The old wriggle must be stopped before the new one runs; the other way round, the tag would
    // also match the new action.
    node->stopActionByTag(WRIGGLE_ACTION_TAG);
    node->runAction(sequence);
}

void MZDisplayUtils::effectQuake(eng::Node* node, float duration, float xJolt, float yJolt,
                                 Vec2 basePosition) {
    if (!node) return;
    // Built like the wriggle, but on the position and split 15% to 85%. Both moves have absolute
    // targets: base (100, 100) with an xJolt of 10 and no yJolt goes to (110, 100) and back.
    const auto joltTime = static_cast<float>(static_cast<double>(duration) * 0.15);
    const auto springTime = static_cast<float>(static_cast<double>(duration) * 0.85);
    auto* jolt = eng::EaseIn::create(
        eng::MoveTo::create(joltTime, Vec2(basePosition.x + xJolt, basePosition.y + yJolt)), 2);
    auto* spring = eng::EaseElasticOut::create(eng::MoveTo::create(springTime, basePosition), 0.25f);
    auto* sequence = eng::Sequence::create(jolt, spring);
    sequence->setTag(QUAKE_ACTION_TAG);
    node->stopActionByTag(QUAKE_ACTION_TAG);
    node->runAction(sequence);
}

void MZDisplayUtils::logChildenOverReferenceCount(eng::Node*) {}

void MZDisplayUtils::replaceSkinByCache(eng::Sprite* sprite, const std::string& name) {
    if (sprite) sprite->setSpriteFrame(name);
}

void MZDisplayUtils::replaceSkinByFile(eng::Sprite* sprite, const std::string& file) {
    if (!sprite) return;
    // If no frame can be made from the file, the sprite keeps its present picture.
    if (eng::SpriteFrame* frame = getSpriteFrameByFile(file)) sprite->setSpriteFrame(frame);
}

std::string MZDisplayUtils::getClassType(eng::Node* node) {
    // Dereferencing null inside typeid would throw, so this check has to come first.
    if (!node) return "";
    const char* mangled = typeid(*node).name();
    int status = 0;
    // Given no buffer, the call allocates the result with malloc, so it must be released with
    // free, and only after the string has copied it. On failure the mangled name is used and free
    // receives null, which it accepts.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    // Engine kinds are named without their namespace.
    if (name.rfind("eng::", 0) == 0) name = name.substr(5);
    return name;
}
