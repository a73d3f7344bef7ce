#pragma once
// A block of a level: plain blocks and the bomb debris; the base of moving blocks and the finish block.
//
// A block remembers where it stood when its skin was made, in cells (the origin of a moving block's
// track), and whether it is in the first part of a move, during which a leg may not land on it.
#include "ActorBase.h"
#include "engine/core/Types.h"

class ActorBlock : public ActorBase {
public:
    /// A new autoreleased block, or null.
    static ActorBlock* create();

    ActorBlock() = default;

    void destroy() override;
    /// Makes the pictures, then takes the map's cell unit and the cell position of the skin.
    void createSkin() override;
    bool init() override;

    /// True during the first 0.15 s of a moving block's move.
    virtual bool getIsMoveMode() const { return isMoveMode; }
    virtual void setIsMoveMode(bool value) { isMoveMode = value; }
    /// Freezes the block's look for the thunderbolt item; nothing for a plain block.
    virtual void holdBlock() {}
    /// Brings the block's own look back; nothing for a plain block.
    virtual void restoreBlock() {}

protected:
    bool isMoveMode = false;
    /// Points per cell (the map's cell unit, 44).
    float cellUnit = 0;
    /// Skin position / cell unit when the skin was made, not rounded.
    eng::Vec2 cellPosition;
};
