#pragma once
// A larva leg (the head or the tail): a larva part that steps. It lets go of its block, is locked to its
// move sensor while the sensor's skin runs the step's curve and turn, grips the block it lands on, starts
// a bomb, completes the level on the finish block and pushes the rest of the body along while it moves.
//
// Step timeline (timed steps on the sensor's skin, so stopping that skin's actions aborts the step):
//   0.15 s the step block names the target; 0.3 s the landing (grip, or the larva drops); 0.4 s ready
//   again, or the level completes for the tail on the finish block.
#include <box2d/box2d.h>

#include "ActorLarvaBody.h"

class ActorBlock;
class ActorMoveSensor;

class ActorLarvaLegBody : public ActorLarvaBody {
public:
    /// Time from the start of a step to the landing, and to the leg being ready again.
    static constexpr float STEP_TIME = 0.3f;
    static constexpr float STEP_BLOCK_TIME = 0.15f;
    static constexpr float STEP_DONE_TIME = 0.4f;

    /// A new autoreleased leg, or null.
    static ActorLarvaLegBody* create();

    ActorLarvaLegBody() = default;
    /// Releases the step block.
    ~ActorLarvaLegBody() override;

    /// Releases the step block, then destroys the larva part.
    void destroy() override;
    void createSkin() override;
    /// After the part's own update: the pushes of a step and the kill test of a gripping leg.
    void update() override;
    bool init() override;

    /// The leg may start a step.
    virtual bool getIsReadyStep() const { return isReadyStep; }
    virtual void setIsReadyStep(bool value) { isReadyStep = value; }
    /// A step is under way (from moveBody to the landing).
    virtual bool getIsStepMode() const { return isStepMode; }
    virtual void setIsStepMode(bool value) { isStepMode = value; }
    /// The current step is a long tail step.
    virtual bool getIsLongStepMode() const { return isLongStepMode; }
    virtual void setIsLongStepMode(bool value) { isLongStepMode = value; }
    /// The larva is frozen.
    virtual bool getIsHoldMode() const { return isHoldMode; }
    virtual void setIsHoldMode(bool value) { isHoldMode = value; }
    /// The block the leg stands on (held), or null.
    virtual ActorBlock* getStepBlock() const { return stepBlock; }
    /// Holds the new block and releases the old one.
    virtual void setStepBlock(ActorBlock* block);
    /// The grip on the step block; not owned.
    virtual b2RevoluteJoint* getLegJoint() const { return legJoint; }
    virtual void setLegJoint(b2RevoluteJoint* value) { legJoint = value; }

    /// Forgets its grip or its sensor lock when it is this one, then the part's own joints.
    void forgetJoint(b2Joint* dying) override;

    /// Starts a step to the place of `sensor`'s skin, landing on `block` (null: the step fails).
    virtual void moveBody(ActorMoveSensor* sensor, ActorBlock* block);
    /// Aborts a running step where it is.
    virtual void stopBody();
    /// Seats the leg on the sensor's place and grips `block`.
    virtual void snapBody(ActorMoveSensor* sensor, ActorBlock* block);
    /// Grips `block` with a joint at the leg's centre; nothing without a block.
    virtual void catchLeg(ActorBlock* block);
    /// Lets go of the block.
    virtual void putLeg();
    /// Freezes the larva, lets go and drops it.
    virtual void putLegAndDrop();

protected:
    /// The landing, 0.3 s into a step.
    void endStep(ActorMoveSensor* sensor, ActorBlock* block);
    /// 0.4 s into a step: ready again, or the win on the finish block.
    void finishStep();
    /// Whether this leg is the head.
    bool isHeadLeg() const;

    bool isReadyStep = false;
    bool isStepMode = false;
    bool isLongStepMode = false;
    bool isHoldMode = false;
    ActorBlock* stepBlock = nullptr;
    b2RevoluteJoint* legJoint = nullptr;
    /// The turn of the current step in degrees: 180 straight on, 90 or 270 round a corner.
    float stepAngle = 0;
    /// The sensor carrying the current step; not held.
    ActorMoveSensor* stepSensor = nullptr;
    /// Lock between the leg and its sensor during a step; not owned.
    b2RevoluteJoint* sensorJoint = nullptr;
};
