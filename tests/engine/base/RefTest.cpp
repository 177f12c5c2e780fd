/*
 * Checks reference counting, the autorelease pool and RefPtr by counting live objects. An object
 * starts with one reference; autoreleasing leaves that one for the pool to release at the next
 * drain.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

namespace {

// The count returns to zero by the end of each test, which lets the next one expect exact numbers.
struct Counted : engine::Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init(bool ok) { return ok; }
};
int Counted::alive = 0;

TEST(Ref, AutoreleasedObjectLivesUntilDrainUnlessRetained) {
    auto& pool = engine::AutoreleasePool::instance();
    pool.drain();
    Counted* a = engine::createAutoreleased<Counted>(true);
    Counted* b = engine::createAutoreleased<Counted>(true);
    ASSERT_NE(a, nullptr);
    b->retain();
    EXPECT_EQ(Counted::alive, 2);
    // Only b was retained, so a is destroyed here and b lives on with one reference.
    pool.drain();
    EXPECT_EQ(Counted::alive, 1);
    b->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Ref, CreateWhoseInitFailsReturnsNullAndDestroys) {
    EXPECT_EQ(engine::createAutoreleased<Counted>(false), nullptr);
    EXPECT_EQ(Counted::alive, 0);
}

struct Chain : engine::Ref {
    // Autoreleases a successor from its destructor: the pool must take it in the same drain.
    int depth;
    explicit Chain(int d) : depth(d) {}
    ~Chain() override {
        if (depth > 0) (new Chain(depth - 1))->autorelease();
    }
};

TEST(Ref, DrainTakesObjectsAutoreleasedWhileDraining) {
    auto& pool = engine::AutoreleasePool::instance();
    (new Chain(3))->autorelease();
    // Chain(3) creates 2, 1 and 0 in turn as each is destroyed, so a single drain has to release
    // four objects.
    pool.drain();
    EXPECT_EQ(pool.size(), 0u);
}

TEST(Ref, RefPtrHoldsAndReleases) {
    {
        engine::RefPtr<Counted> p = engine::RefPtr<Counted>::adopt(new Counted);
        engine::RefPtr<Counted> q = p;
        EXPECT_EQ(p->referenceCount(), 2u);
        // Resetting p drops the count from 2 to 1; q still keeps the object alive.
        p.reset();
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
