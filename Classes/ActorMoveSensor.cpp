/*
 * Holds one counted reference to the caught block: setCatchBlock swaps it, taking the new one
 * before letting the old go, and the destructor gives back the last.
 */
#include "ActorMoveSensor.h"

#include "ActorBlock.h"

ActorMoveSensor* ActorMoveSensor::create() {
    return eng::createAutoreleased<ActorMoveSensor>();
}

ActorMoveSensor::~ActorMoveSensor() {
    if (catchBlock) catchBlock->release();
    catchBlock = nullptr;
}

void ActorMoveSensor::destroy() {
    ActorBase::destroy();
}

bool ActorMoveSensor::init() {
    return ActorBase::init();
}

void ActorMoveSensor::setCatchBlock(ActorBlock* block) {
    if (block == catchBlock) return;
    if (block) block->retain();
    if (catchBlock) catchBlock->release();
    catchBlock = block;
}
