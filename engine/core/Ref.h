#pragma once
// Intrusive reference counting with an autorelease pool.
//
// Every engine object (nodes, actions, textures, listeners, ...) and every game object that the engine
// hands around derives from Ref. A new object starts with a count of 1 owned by its creator; factories
// autorelease it so it lives until the pool drains at the end of the frame unless someone retains it.
#include <cstddef>
#include <vector>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /// Adds one reference.
    void retain();
    /// Drops one reference; the object is deleted when the count reaches 0.
    void release();
    /// Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refs_; }

protected:
    Ref() = default;

private:
    unsigned refs_ = 1;
};

/// The pool of autoreleased objects. One pool exists for the whole program; the main loop drains it at
/// the end of every frame, and code running outside a frame (start-up, platform callbacks, tests) may
/// drain it when it is done.
class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void add(Ref* object);
    /// Releases every object added so far (objects autoreleased while draining wait for the next drain).
    void drain();
    std::size_t size() const { return objects_.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects_;
};

/// The factory convention: allocate a zeroed object, run its initialisation, autorelease it; when the
/// initialisation fails the object is deleted and null returned. `init` may be virtual.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(static_cast<Args&&>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace eng
