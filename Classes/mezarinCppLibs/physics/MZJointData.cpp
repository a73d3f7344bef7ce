/*
 * Makes autoreleased joint records; init leaves the header's member defaults untouched.
 */
#include "mezarinCppLibs/physics/MZJointData.h"

MZJointData* MZJointData::create() {
    return eng::createAutoreleased<MZJointData>();
}

MZJointData::~MZJointData() = default;

bool MZJointData::init() {
    return true;
}
