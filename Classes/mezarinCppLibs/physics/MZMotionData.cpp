/*
 * Makes autoreleased track records whose two texts stay empty until set.
 */
#include "mezarinCppLibs/physics/MZMotionData.h"

MZMotionData* MZMotionData::create() {
    return eng::createAutoreleased<MZMotionData>();
}

MZMotionData::~MZMotionData() = default;

bool MZMotionData::init() {
    return true;
}
