/*
 * Checks who owns a reference-counted object as it passes through the autorelease pool, RefPtr,
 * RefVector and RefHashMap. Tracked counts its live instances, and the tests drain the pool by
 * hand, so the count then shows only what the other owners still hold. The fixture drains before
 * and after each test and fails one that leaks.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/core/RefMap.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"

namespace {

struct Tracked : eng::Ref {
    static int alive;
    bool ok = true;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    bool init(bool succeed = true) { return ok = succeed; }
};
int Tracked::alive = 0;

class RefTest : public ::testing::Test {
protected:
    // Drained before the reset: an object left in the pool would otherwise be deleted later and
    // take the count below zero.
    void SetUp() override { eng::AutoreleasePool::current().drain(); Tracked::alive = 0; }
    void TearDown() override { eng::AutoreleasePool::current().drain(); EXPECT_EQ(Tracked::alive, 0); }
};

TEST_F(RefTest, FactoryObjectLivesUntilPoolDrainsUnlessRetained) {
    Tracked* kept = eng::createAutoreleased<Tracked>();
    Tracked* dropped = eng::createAutoreleased<Tracked>();
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(dropped, nullptr);
    // Now two references, the pool's and this one. The drain takes the first, leaving a count of 1
    // for release() to end.
    kept->retain();
    EXPECT_EQ(Tracked::alive, 2);
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(RefTest, FailedInitDeletesAndReturnsNull) {
    EXPECT_EQ(eng::createAutoreleased<Tracked>(false), nullptr);
    EXPECT_EQ(Tracked::alive, 0);
    // A failed object must not stay in the pool, or the next drain would release it a second time.
    EXPECT_EQ(eng::AutoreleasePool::current().size(), 0u);
}

TEST_F(RefTest, VectorEraseKeepsElementHeldElsewhere) {
    eng::RefPtr<Tracked> held(eng::createAutoreleased<Tracked>());
    eng::RefVector<Tracked> list;
    list.pushBack(held.get());
    list.pushBack(eng::createAutoreleased<Tracked>());
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(list.eraseObject(held.get()));
    // After the drain the list and `held` had one reference each; erasing gives back only the
    // list's.
    EXPECT_EQ(held->getReferenceCount(), 1u);
    EXPECT_EQ(list.indexOf(held.get()), -1);
    list.clear();
    EXPECT_EQ(Tracked::alive, 1);
}

TEST_F(RefTest, VectorAtOutOfRangeLogsAndGivesNull) {
    eng::RefVector<Tracked> list;
    EXPECT_EQ(list.at(3), nullptr);
}

TEST_F(RefTest, MapReplaceReleasesOldValue) {
    eng::RefHashMap<Tracked> map;
    map.insert("a", eng::createAutoreleased<Tracked>());
    map.insert("a", eng::createAutoreleased<Tracked>());
    eng::AutoreleasePool::current().drain();
    // The second insert under "a" took the place of the first value, whose last reference went
    // with the drain.
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_NE(map.at("a"), nullptr);
    EXPECT_EQ(map.at("b"), nullptr);
    EXPECT_TRUE(map.erase("a"));
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(RefTest, RefPtrResetToSameObjectIsSafe) {
    eng::RefPtr<Tracked> p(eng::createAutoreleased<Tracked>());
    eng::AutoreleasePool::current().drain();
    // p holds the only reference here, so releasing the old object before retaining the new one
    // would delete it.
    p.reset(p.get());
    EXPECT_EQ(Tracked::alive, 1);
    p = nullptr;
    EXPECT_EQ(Tracked::alive, 0);
}

}  // namespace
