#include "ActorBase.h"

#include "MapLayer.h"
#include "mezarinCppLibs/display/MZSprite.h"
#include "mezarinCppLibs/utils/MZStringUtils.h"

ActorBase* ActorBase::create() {
    return eng::createAutoreleased<ActorBase>();
}

ActorBase::~ActorBase() = default;

void ActorBase::destroy() {
    // Delayed steps of an actor are actions of its skin: stopping them first keeps none of them running
    // on an actor whose body is gone.
    if (isDestroyed || (world && world->IsLocked())) {
        MZActor::destroy();  // nothing more to do, or refused (and logged) inside the world's step
        return;
    }
    if (getActorSkin()) getActorSkin()->stopAllActions();
    MZActor::destroy();
}

void ActorBase::createSkin() {
    MZActor::createSkin();
    // Only larva parts need to know when they lie still (the landing effects after a fall).
    if (!MZStringUtils::hasPrefix(getBodyID(), "larva")) setIsSkipHolding(true);
}

bool ActorBase::init() {
    return MZActor::init();
}

MapLayer* ActorBase::getMapLayer() const {
    return dynamic_cast<MapLayer*>(skinParent);
}
