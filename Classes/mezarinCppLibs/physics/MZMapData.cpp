#include "mezarinCppLibs/physics/MZMapData.h"

MZMapData* MZMapData::create() {
    return eng::createAutoreleased<MZMapData>();
}

MZMapData::~MZMapData() {
    // Released in declared order: items, joints, motions.
    displayDataVec.clear();
    jointDataVec.clear();
    motionDataVec.clear();
    bgImageMp.clear();
}

bool MZMapData::init() {
    return true;
}
