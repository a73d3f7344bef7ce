/*
 * Implements the reference count and the pool that holds releases back until it is drained. An
 * object added to the pool twice is released twice.
 */
#include "engine/core/Ref.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    ENG_ASSERT(refs_ > 0, "retain on a released object");
    ++refs_;
}

void Ref::release() {
    ENG_ASSERT(refs_ > 0, "release on a released object");
    // A failed assertion only logs, so this return keeps the unsigned count from wrapping below 0.
    if (refs_ == 0) return;
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    // Never destroyed: game singletons may still autorelease or release objects from their destructors.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    // Releasing may run destructors that autorelease more objects; they go into the emptied list,
    // not the one being walked.
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace eng
