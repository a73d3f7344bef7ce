#pragma once
// The common base of every actor of a level: a physics actor that knows its place in the larva chain.
//
// The level map layer makes every actor with itself as skin and shadow parent; the game's actors reach
// the map's queries (units, the larva's legs and parts, grid snapping, the larva's state) through that
// parent. Only larva parts keep the actor's stillness test on: every other actor skips it.
#include <cstdint>

#include "mezarinCppLibs/physics/MZActor.h"

class MapLayer;

class ActorBase : public MZActor {
public:
    /// A new autoreleased actor, or null when its initialisation fails.
    static ActorBase* create();

    ActorBase() = default;
    ~ActorBase() override;

    /// Stops every action of the skin (dropping the actor's pending delayed steps), then destroys the
    /// actor's body and pictures.
    void destroy() override;
    /// Makes the pictures; the stillness test stays on only for actors whose body identifier begins
    /// with "larva".
    void createSkin() override;
    /// The physics actor's initialisation; the joint order starts at 0.
    bool init() override;

    /// Place of a larva part in the chain (1 for the first part the map creates); 0 for other actors.
    virtual int32_t getJointOrder() const { return jointOrder; }
    virtual void setJointOrder(int32_t value) { jointOrder = value; }

    /// The map layer that holds this actor's skin, or null when the skin parent is not one.
    MapLayer* getMapLayer() const;

protected:
    int32_t jointOrder = 0;
};
