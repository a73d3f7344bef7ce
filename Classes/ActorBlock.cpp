#include "ActorBlock.h"

#include "MapLayer.h"
#include "mezarinCppLibs/display/MZSprite.h"

namespace {
// The cell unit of every level; a block made outside a map layer still gets a usable cell position.
constexpr float DEFAULT_CELL_UNIT = 44.0f;
}  // namespace

ActorBlock* ActorBlock::create() {
    return eng::createAutoreleased<ActorBlock>();
}

void ActorBlock::destroy() {
    ActorBase::destroy();
}

void ActorBlock::createSkin() {
    ActorBase::createSkin();
    MapLayer* map = getMapLayer();
    cellUnit = map ? map->getCellUnit() : DEFAULT_CELL_UNIT;
    if (getActorSkin()) {
        const eng::Vec2 p = getActorSkin()->getPosition();
        cellPosition = eng::Vec2(p.x / cellUnit, p.y / cellUnit);
    }
}

bool ActorBlock::init() {
    return ActorBase::init();
}
