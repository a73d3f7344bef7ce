#pragma once
// Layout of an owner node's children: in a row, in a column, on a grid of groups, or stepped by a fixed
// offset (also as a tween), followed by moving all children together so that a chosen point of their
// common bounding box lies on an anchor point.
//
// A mixin without a base class: the containers combine it with an engine node and make themselves the
// owner. Children are laid out in the order of the owner's child list; boxes and positions are in the
// owner's space, with each child's scale and rotation. Layouts run once when called; the bounding kind
// stays from one layout to the next, so each layout ends by anchoring with the kind given last.
#include "engine/core/Types.h"

namespace eng {
class Node;
}

/// The point of the children's bounding box that is put on the anchor point: value 3 * h + v, with h 0
/// right edge, 1 centre, 2 left edge and v 0 bottom, 1 middle, 2 top.
namespace MZAlignBounding {
enum Kind : int {
    RightBottom = 0,
    RightMiddle = 1,
    RightTop = 2,
    CenterBottom = 3,
    Center = 4,
    CenterTop = 5,
    LeftBottom = 6,
    LeftMiddle = 7,
    LeftTop = 8,
};
}  // namespace MZAlignBounding

/// Vertical placement of the children of a row.
namespace MZAlignHeight {
enum Kind : int { Top = 0, Middle = 1, Bottom = 2 };
}

/// Horizontal placement of the children of a column.
namespace MZAlignWidth {
enum Kind : int { Left = 0, Center = 1, Right = 2 };
}

class MZAlignmentAbstact {
public:
    /// Scheduler key of the stepped tween.
    static constexpr const char* ALIGN_TWEEN_KEY = "MZAlignmentAbstact::alignChildrenTween";

    /// The children's bounding rectangle moved by the owner's position.
    virtual eng::Rect getBoundingRect();
    /// Union of all children's bounding boxes; the zero rectangle without children.
    virtual eng::Rect getChildrenBoundingRect();
    /// Union of the boxes of the first group of the last grid layout (all children when that count is 0
    /// or larger than the number of children); the zero rectangle without children.
    virtual eng::Rect getChildrenFirstGroupBoundingRect();
    /// Rounds every child's position to whole points (halves away from zero).
    virtual void setChildrenPositionToInt();
    /// Moves every child by `offset`.
    virtual void setChildrenOffset(eng::Vec2 offset);
    /// The opacity last given to the children.
    virtual int getChildrenOpacity();
    /// Stores `opacity` and gives every child its low byte.
    virtual void setChildrenOpacity(int opacity);
    /// Puts the lower-left corner of child i's box on the children's former corner plus i * step.
    virtual void alignChildren(eng::Vec2 step);
    /// The stepped layout as a linear tween over `duration` seconds.
    virtual void alignChildrenTween(eng::Vec2 step, float duration);
    /// The stepped layout as a tween with an easing kind.
    virtual void alignChildrenTween(eng::Vec2 step, float duration, int ease);
    /// The stepped layout as a tween with an easing kind and parameter; replaces a running one.
    virtual void alignChildrenTween(eng::Vec2 step, float duration, int ease, float parameter);
    /// A row `gap` points apart at a fixed pitch of `gap`, placed vertically by `height` (MZAlignHeight).
    virtual void alignChildrenToHorizon(float gap, int height);
    /// A row; with `addWidths` the gap comes between the boxes, else it is the pitch of their left edges.
    virtual void alignChildrenToHorizon(float gap, int height, bool addWidths);
    /// A column upwards (the first child lowest), placed horizontally by `width` (MZAlignWidth).
    virtual void alignChildrenToVertical(float gap, int width);
    /// A column; with `addHeights` the gap comes between the boxes, else it is the pitch.
    virtual void alignChildrenToVertical(float gap, int width, bool addHeights);
    /// A grid of `columns` columns (right) and rows (down), one group of all children.
    virtual void alignChildrenToGrid(int columns, eng::Vec2 cellStep);
    /// A grid in groups of `groupSize` children, each group moved by `groupOffset` from the one before.
    virtual void alignChildrenToGrid(int columns, eng::Vec2 cellStep, int groupSize, eng::Vec2 groupOffset);
    /// Stores `kind` (MZAlignBounding) and puts that point of the children's box on (0, 0).
    virtual void alignBounding(int kind);
    /// Stores `kind` and puts that point of the box of all children, or of the first group only, on
    /// `anchor`.
    virtual void alignBounding(int kind, eng::Vec2 anchor, bool firstGroupOnly);
    /// Children opacity 255 and bounding kind Center.
    virtual bool initAlignment();

protected:
    MZAlignmentAbstact() = default;
    // Not virtual: a container is always destroyed through its node.
    ~MZAlignmentAbstact() = default;

    int childrenOpacity = 255;
    int firstGroupCount = 0;
    int boundingKind = MZAlignBounding::Center;
    eng::Vec2 groupOffset;
    eng::Node* owner = nullptr;  // the container itself, not held
};
