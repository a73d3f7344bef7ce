/*
 * Creates fixture definitions and gives them their default material and filter.
 */
#include "mezarinCppLibs/physics/MZFixtureData.h"

MZFixtureData* MZFixtureData::create() {
    return eng::createAutoreleased<MZFixtureData>();
}

MZFixtureData::~MZFixtureData() {
    userData = nullptr;
    shapeDataVec.clear();
}

// Group index, shape type and shapes are left as they are.
bool MZFixtureData::init() {
    density = 0.5f;
    friction = 0.5f;
    restitution = 0.5f;
    categoryBits = 1;
    maskBits = 0xFFFF;
    isSensor = false;
    userData = nullptr;
    return true;
}
