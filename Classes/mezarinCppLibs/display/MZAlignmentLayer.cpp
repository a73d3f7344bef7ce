/*
 * Joins a layer to the alignment mixin, naming itself the mixin's owner once both bases have
 * initialised.
 */
#include "display/MZAlignmentLayer.h"

#include "utils/MZDisplayUtils.h"

MZAlignmentLayer* MZAlignmentLayer::create() {
    return eng::createAutoreleased<MZAlignmentLayer>();
}

MZAlignmentLayer::~MZAlignmentLayer() {
    MZDisplayUtils::logChildenOverReferenceCount(this);
}

bool MZAlignmentLayer::init() {
    if (!MZLayer::init() || !initAlignment()) return false;
    owner = this;
    return true;
}
