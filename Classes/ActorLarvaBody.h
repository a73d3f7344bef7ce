#pragma once
// One segment of the larva, and the base of its two legs.
//
// A segment holds its joints to the next segment (it is their first body) and the flags the map's contact
// rules set on it. After every world update it checks the chain for tearing, drops the larva when a
// middle segment sits in a block while blocks move, plays the landing effects once a fallen segment lies
// still, and the segment with joint order 8 wiggles. It also carries the death effects: the cut, the
// killed look, the blood burst, the blood pool and the soul.
#include <box2d/box2d.h>

#include <cstdint>
#include <string>

#include "ActorBase.h"

class ActorLarvaBody : public ActorBase {
public:
    /// Scheduler key (on the skin) of the wiggle tween.
    static constexpr const char* WIGGLE_KEY = "ActorLarvaBody_bit";

    /// A new autoreleased larva segment, or null.
    static ActorLarvaBody* create();

    ActorLarvaBody() = default;
    ~ActorLarvaBody() override;

    /// Forgets the joints (the world removes them with the body), then destroys the actor.
    void destroy() override;
    /// Makes the pictures and reads from the body identifier whether the larva is mirrored.
    void createSkin() override;
    /// Skin follows body; then the tearing and kill-drop test, the landing effects and the wiggle.
    void updateActorSkin() override;
    bool init() override;

    /// The larva has fallen apart.
    virtual bool getIsDisconnectedBody() const { return isDisconnectedBody; }
    virtual void setIsDisconnectedBody(bool value) { isDisconnectedBody = value; }
    /// This part touched the world bounds after the larva fell.
    virtual bool getIsDropGround() const { return isDropGround; }
    virtual void setIsDropGround(bool value) { isDropGround = value; }
    /// The larva was cut at this part.
    virtual bool getIsCuttingBody() const { return isCuttingBody; }
    virtual void setIsCuttingBody(bool value) { isCuttingBody = value; }
    /// The landing effects of this part have run.
    virtual bool getIsAnimateDrop() const { return isAnimateDrop; }
    virtual void setIsAnimateDrop(bool value) { isAnimateDrop = value; }
    /// This part's sensor fixture overlaps a block.
    virtual bool getIsHitKillSensor() const { return isHitKillSensor; }
    virtual void setIsHitKillSensor(bool value) { isHitKillSensor = value; }
    /// The larva is mirrored (walks left on a top face).
    virtual bool getIsFlipArrow() const { return isFlipArrow; }
    virtual void setIsFlipArrow(bool value) { isFlipArrow = value; }
    /// Joint to the next part (this part's body is its first body); not owned.
    virtual b2RevoluteJoint* getJoint() const { return joint; }
    virtual void setJoint(b2RevoluteJoint* value) { joint = value; }
    /// The "back" distance joint of this part; not owned.
    virtual b2DistanceJoint* getBackJoint() const { return backJoint; }
    virtual void setBackJoint(b2DistanceJoint* value) { backJoint = value; }
    /// The "tendon" distance joint of this part; not owned.
    virtual b2DistanceJoint* getTendonJoint() const { return tendonJoint; }
    virtual void setTendonJoint(b2DistanceJoint* value) { tendonJoint = value; }
    /// A kill-sensor drop has been scheduled for this part (a block in the middle while blocks move).
    bool getIsKillDropArmed() const { return killDropArmed; }

    /// Forgets its joint, back joint or tendon joint when it is this one.
    void forgetJoint(b2Joint* dying) override;

    /// Cuts the larva at this part: its joints go, the killed look and a blood burst show, the larva is
    /// held and drops 0.1 s later, and a running step is stopped. Nothing on a fallen larva.
    virtual void cutBody();
    /// Shows the killed frame of this part.
    virtual void changeKilledSkin();
    /// Blood burst at the point "point0", scale 1.3.
    virtual void animateBloodBurst();
    /// Blood burst at a named keeping point with the given scale.
    virtual void animateBloodBurstWithPointName(const std::string& name, float scale);
    /// Blood pool at the bottom of the map under this part.
    virtual void animateBloodWater();
    /// The soul rising from this part's "tendon" point.
    virtual void animateSoul();

protected:
    // The three sections of updateActorSkin.
    void checkTearing();
    void checkLanding();
    void checkWiggle();

    bool isDisconnectedBody = false;
    bool isDropGround = false;
    bool isCuttingBody = false;
    bool isAnimateDrop = false;
    bool isHitKillSensor = false;
    bool isFlipArrow = false;
    /// The head or the tail (decided from the body identifier when the skin is made).
    bool isLegPart = false;
    b2RevoluteJoint* joint = nullptr;
    b2DistanceJoint* backJoint = nullptr;
    b2DistanceJoint* tendonJoint = nullptr;
    /// A kill-sensor drop has been scheduled for this part.
    bool killDropArmed = false;
    /// Calls of updateActorSkin so far.
    int32_t skinFrameCounter = 0;
};
