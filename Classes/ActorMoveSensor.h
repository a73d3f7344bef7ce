#pragma once
// The invisible probe of a larva leg. The map parks it on candidate cells to find where a step may land;
// the map's contact rules tell it which block lies under it and whether it overlaps a moving block's
// track body. During a step it carries the leg along the step's curve.
#include "ActorBase.h"

class ActorBlock;

class ActorMoveSensor : public ActorBase {
public:
    /// A new autoreleased move sensor, or null.
    static ActorMoveSensor* create();

    ActorMoveSensor() = default;
    /// Releases the caught block.
    ~ActorMoveSensor() override;

    void destroy() override;
    bool init() override;

    /// The sensor overlaps a moving block's track body.
    virtual bool getIsCatchTrack() const { return isCatchTrack; }
    virtual void setIsCatchTrack(bool value) { isCatchTrack = value; }
    /// The block under the sensor (held), or null.
    virtual ActorBlock* getCatchBlock() const { return catchBlock; }
    /// Holds the new block and releases the old one.
    virtual void setCatchBlock(ActorBlock* block);

protected:
    bool isCatchTrack = false;
    ActorBlock* catchBlock = nullptr;
};
