/*
 * Positions an owner's children relative to each other and then shifts them together onto an
 * anchor point. A layout measures the common box of the children, places each child from that
 * measurement, and ends in `alignBounding`, which measures again and moves all of them by one
 * offset. The bounding kind is shared state: the last one given is applied by each later layout.
 * The grid layout also stores its group size, which the first-group box uses afterwards. Without
 * an owner, layouts move nothing.
 */
#include "display/MZAlignmentAbstact.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/RefVector.h"
#include "engine/scene/Node.h"
#include "scheduling/MZScheduler.h"
#include "utils/MZDisplayUtils.h"

namespace {

eng::Rect unionOfBoxes(const eng::RefVector<eng::Node>& children, std::size_t count) {
    if (children.empty() || count == 0) return eng::Rect();
    // The first child's box starts the union. Starting from an empty rectangle at (0, 0) would
    // stretch the result to the origin even when all children lie far from it.
    eng::Rect box = children.at(0)->getBoundingBox();
    for (std::size_t i = 1; i < count && i < children.size(); ++i) {
        box = box.unionWithRect(children.at(i)->getBoundingBox());
    }
    return box;
}

}  // namespace

bool MZAlignmentAbstact::initAlignment() {
    childrenOpacity = 255;
    boundingKind = MZAlignBounding::Center;
    return true;
}

eng::Rect MZAlignmentAbstact::getBoundingRect() {
    eng::Rect box = getChildrenBoundingRect();
    if (owner) box.origin += owner->getPosition();
    return box;
}

eng::Rect MZAlignmentAbstact::getChildrenBoundingRect() {
    if (!owner) return eng::Rect();
    const auto& children = owner->getChildren();
    return unionOfBoxes(children, children.size());
}

eng::Rect MZAlignmentAbstact::getChildrenFirstGroupBoundingRect() {
    if (!owner || owner->getChildren().empty()) return eng::Rect();
    // The count is 0 until a grid layout has run, so before that the first group means all
    // children.
    if (firstGroupCount <= 0) return getChildrenBoundingRect();
    return unionOfBoxes(owner->getChildren(), static_cast<std::size_t>(firstGroupCount));
}

void MZAlignmentAbstact::setChildrenPositionToInt() {
    if (!owner) return;
    for (eng::Node* child : owner->getChildren()) {
        const eng::Vec2 p = child->getPosition();
        child->setPosition(std::round(p.x), std::round(p.y));
    }
}

void MZAlignmentAbstact::setChildrenOffset(eng::Vec2 offset) {
    if (!owner) return;
    for (eng::Node* child : owner->getChildren()) child->setPosition(child->getPosition() + offset);
}

int MZAlignmentAbstact::getChildrenOpacity() {
    return childrenOpacity;
}

void MZAlignmentAbstact::setChildrenOpacity(int opacity) {
    // Stored in full even without an owner, while the children get only the low byte: 300 is kept
    // as 300 but drawn as 44.
    childrenOpacity = opacity;
    if (!owner) return;
    for (eng::Node* child : owner->getChildren()) child->setOpacity(static_cast<uint8_t>(opacity & 0xFF));
}

void MZAlignmentAbstact::alignChildren(eng::Vec2 step) {
    if (!owner) return;
    // Measured once before any child moves. Measuring inside the loop would let children already
    // placed shift the starting corner for the rest.
    const eng::Rect r = getChildrenBoundingRect();
    int i = 0;
    for (eng::Node* child : owner->getChildren()) {
        MZDisplayUtils::setPositionByBounding(child,
                                              eng::Vec2(r.origin.x + i * step.x, r.origin.y + i * step.y));
        ++i;
    }
    alignBounding(boundingKind);
}

void MZAlignmentAbstact::alignChildrenTween(eng::Vec2 step, float duration) {
    alignChildrenTween(step, duration, 0, 0);
}

void MZAlignmentAbstact::alignChildrenTween(eng::Vec2 step, float duration, int ease) {
    alignChildrenTween(step, duration, ease, 0);
}

void MZAlignmentAbstact::alignChildrenTween(eng::Vec2 step, float duration, int ease, float parameter) {
    if (!owner) return;
    // The tween keeps the children it started with, even if the owner's list changes meanwhile.
    auto children = std::make_shared<eng::RefVector<eng::Node>>(owner->getChildren());
    const eng::Rect r = getChildrenBoundingRect();
    // Start positions are fixed here, and each step of the tween computes from them. The shift
    // that `alignBounding` adds at the end of a step is therefore overwritten by the next one and
    // does not add up over time.
    const std::vector<eng::Vec2> starts = MZDisplayUtils::getChildrenPoint(owner);
    MZScheduler::getInstance(owner)->scheduleTween(
        [this, children, r, starts, step](float t) {
            for (std::size_t i = 0; i < children->size() && i < starts.size(); ++i) {
                const float fi = static_cast<float>(i);
                const eng::Vec2 target(r.origin.x + fi * step.x, r.origin.y + fi * step.y);
                // Linear blend from start to target: from 10 to 50, a `t` of 0.25 gives 20.
                children->at(i)->setPosition(starts[i] + (target - starts[i]) * t);
            }
            alignBounding(boundingKind);
        },
        duration, 0.0f, 1.0f, ease, parameter, ALIGN_TWEEN_KEY);
}

void MZAlignmentAbstact::alignChildrenToHorizon(float gap, int height) {
    alignChildrenToHorizon(gap, height, false);
}

void MZAlignmentAbstact::alignChildrenToHorizon(float gap, int height, bool addWidths) {
    if (!owner) return;
    const eng::Rect r = getChildrenBoundingRect();
    float x = r.origin.x;
    for (eng::Node* child : owner->getChildren()) {
        const eng::Rect b = child->getBoundingBox();
        float y = 0;
        switch (height) {
            // With y pointing up, a row box from 0 to 100 and a child 40 high, Top gives y 60,
            // Middle 30 and Bottom 0. An unknown value leaves y at 0.
            case MZAlignHeight::Top:
                y = r.origin.y + r.size.height - b.size.height;
                break;
            case MZAlignHeight::Middle:
                y = r.origin.y + r.size.height / 2 - b.size.height / 2;
                break;
            case MZAlignHeight::Bottom:
                y = r.origin.y;
                break;
            default:
                break;
        }
        MZDisplayUtils::setPositionByBounding(child, eng::Vec2(x, y));
        // For widths 30 and 20, a gap of 5 and a start at 0, the third child begins at 60 when
        // widths are added (0, 35, 60), but at 10 when they are not (0, 5, 10).
        x += addWidths ? b.size.width + gap : gap;
    }
    alignBounding(boundingKind);
}

void MZAlignmentAbstact::alignChildrenToVertical(float gap, int width) {
    alignChildrenToVertical(gap, width, false);
}

void MZAlignmentAbstact::alignChildrenToVertical(float gap, int width, bool addHeights) {
    if (!owner) return;
    const eng::Rect r = getChildrenBoundingRect();
    // The column starts at the lower edge of the old box and y grows with each child; reversing
    // the visual order needs a reversed child list or a negative pitch.
    float y = r.origin.y;
    for (eng::Node* child : owner->getChildren()) {
        const eng::Rect b = child->getBoundingBox();
        float x = 0;
        switch (width) {
            case MZAlignWidth::Left:
                x = r.origin.x;
                break;
            case MZAlignWidth::Center:
                x = r.origin.x + r.size.width / 2 - b.size.width / 2;
                break;
            case MZAlignWidth::Right:
                x = r.origin.x + r.size.width - b.size.width;
                break;
            default:
                break;
        }
        MZDisplayUtils::setPositionByBounding(child, eng::Vec2(x, y));
        y += addHeights ? b.size.height + gap : gap;
    }
    alignBounding(boundingKind);
}

void MZAlignmentAbstact::alignChildrenToGrid(int columns, eng::Vec2 cellStep) {
    const int count = owner ? static_cast<int>(owner->getChildrenCount()) : 0;
    alignChildrenToGrid(columns, cellStep, count, eng::Vec2(0, 0));
}

void MZAlignmentAbstact::alignChildrenToGrid(int columns, eng::Vec2 cellStep, int groupSize,
                                             eng::Vec2 offset) {
    if (!owner) return;
    // Stored before the column check, so even a call that lays out nothing changes what counts as
    // the first group.
    firstGroupCount = groupSize;
    groupOffset = offset;
    // Without columns there is no grid; a group size of 0 or less puts every child in one group.
    if (columns <= 0) return;
    const int children = static_cast<int>(owner->getChildrenCount());
    // At least 1 in every case, as it is used as a divisor below.
    const int perGroup = groupSize > 0 ? groupSize : (children > 0 ? children : 1);
    int i = 0;
    for (eng::Node* child : owner->getChildren()) {
        // With 3 columns and groups of 6, child 10 is in group 1 at place 4, which is row 1,
        // column 1. It lands at x = cellStep.x + offset.x and y = offset.y - cellStep.y.
        const int g = i / perGroup;
        const int j = i % perGroup;
        const int row = j / columns;
        const int c = j % columns;
        // Grid places are counted from (0, 0), not from the children's former corner as in the
        // other layouts; the anchoring afterwards decides where the grid finally lies.
        MZDisplayUtils::setPositionByBounding(
            child, eng::Vec2(c * cellStep.x + g * offset.x, g * offset.y - row * cellStep.y));
        ++i;
    }
    alignBounding(boundingKind);
}

void MZAlignmentAbstact::alignBounding(int kind) {
    alignBounding(kind, eng::Vec2(0, 0), false);
}

void MZAlignmentAbstact::alignBounding(int kind, eng::Vec2 anchor, bool firstGroupOnly) {
    // Stored before the range check, so a kind outside 0 to 8 switches anchoring off for later
    // layouts too, and children stay where the layout put them.
    boundingKind = kind;
    if (!owner || kind < MZAlignBounding::RightBottom || kind > MZAlignBounding::LeftTop) return;
    const eng::Rect r = firstGroupOnly ? getChildrenFirstGroupBoundingRect() : getChildrenBoundingRect();
    float dy = 0;
    // The kind is split into its vertical part (remainder) and horizontal part (quotient).
    // CenterTop is 5, giving 2 and 1: for a box at (10, 20) of size 100 by 40 and an anchor of (0,
    // 0), dy is -(20 + 40) = -60 and dx is -(10 + 50) = -60.
    switch (kind % 3) {
        case 0:
            dy = anchor.y - r.origin.y;
            break;
        case 1:
            dy = anchor.y - (r.origin.y + r.size.height / 2);
            break;
        default:
            dy = anchor.y - (r.origin.y + r.size.height);
            break;
    }
    float dx = 0;
    switch (kind / 3) {
        case 0:
            dx = anchor.x - (r.origin.x + r.size.width);
            break;
        case 1:
            dx = anchor.x - (r.origin.x + r.size.width / 2);
            break;
        default:
            dx = anchor.x - r.origin.x;
            break;
    }
    // Even when only the first group was measured, all children move, so the groups keep their
    // distances.
    setChildrenOffset(eng::Vec2(dx, dy));
}
