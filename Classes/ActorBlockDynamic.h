#pragma once
// A moving block: on every block tick it travels to the next point of its track of cells in 0.3 s,
// carrying a larva leg that grips it and steering the larva's body along.
//
// A second body, the track body (a sensor seen only by the move sensors, without an actor), lies on the
// block at rest and on the move's destination from the start of each move, so that a head step can aim
// at the place the block is going to.
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "ActorBlock.h"

class ActorBlockDynamic : public ActorBlock {
public:
    /// Action tag of the 0.3 s move of the skin.
    static constexpr int MOVE_ACTION_TAG = 100;
    /// Scheduler key (on the skin) of the end of move mode.
    static constexpr const char* MOVE_MODE_KEY = "ActorBlockDynamic::moveBlock_1";

    /// A new autoreleased moving block, or null.
    static ActorBlockDynamic* create();

    ActorBlockDynamic() = default;

    /// Destroys the track body, then the block.
    void destroy() override;
    /// Makes the block's pictures, then builds the track body on the block.
    void createSkin() override;
    /// After the actor's own update: while a move runs, pushes the larva parts along with it.
    void update() override;
    bool init() override;
    /// Shows the image with "Dynamic" replaced by "Static".
    void holdBlock() override;
    /// Shows the block's own image again.
    void restoreBlock() override;

    /// Direction of the current move in degrees, counter-clockwise from +x.
    virtual float getMoveAngle() const { return moveAngle; }
    /// Appends the points of a track text "x,y|x,y|..." (whole cells relative to the block's first cell).
    virtual void setupBlockTrack(const std::string& text);
    /// One block tick: starts the move to the next track point; nothing without a track.
    virtual void moveBlock();

protected:
    float moveAngle = 0;
    int32_t trackIndex = 0;
    /// Head-to-tail distance in grid units (per axis) expected after the current move.
    eng::Vec2 larvaSpan;
    eng::Vec2 previousLarvaSpan;
    /// Track points in cells, relative to cellPosition.
    std::vector<eng::Vec2> trackPoints;
    /// The track body (owned), or null.
    b2Body* trackBody = nullptr;
};
