/*
 * Makes autoreleased shapes, with init turning the empty mode into "anchor".
 */
#include "mezarinCppLibs/physics/MZShapeData.h"

MZShapeData* MZShapeData::create() {
    return eng::createAutoreleased<MZShapeData>();
}

MZShapeData::~MZShapeData() = default;

bool MZShapeData::init() {
    mode = MODE_ANCHOR;
    return true;
}
