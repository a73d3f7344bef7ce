/*
 * Creates level items whose starting values come entirely from the member initialisers.
 */
#include "mezarinCppLibs/physics/MZDisplayData.h"

MZDisplayData* MZDisplayData::create() {
    return eng::createAutoreleased<MZDisplayData>();
}

MZDisplayData::~MZDisplayData() = default;

bool MZDisplayData::init() {
    return true;
}
