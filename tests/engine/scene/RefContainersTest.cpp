/*
 * Checks that the containers own references to what they hold. Counted keeps a tally of living
 * objects, so a reference lost or dropped too early shows up as a wrong count.
 */
#include "engine/scene/RefContainers.h"

#include "SceneFixture.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

using RefContainersTest = SceneTest;

struct Counted : Ref {
    explicit Counted(int* live) : live_(live) { ++*live_; }
    ~Counted() override { --*live_; }
    int* live_;
};

TEST_F(RefContainersTest, VectorRetainsWhatItHolds) {
    int live = 0;
    Counted* a = new Counted(&live);
    Counted* b = new Counted(&live);
    {
        RefVector<Counted> v{a, nullptr, b};
        // From here on the vector is the sole owner, and the raw pointers are usable just as long
        // as some container holds the object.
        a->release();
        b->release();
        EXPECT_EQ(v.size(), 2u);  // null is not stored
        EXPECT_EQ(live, 2);
        RefVector<Counted> copy = v;
        v.eraseObject(a);
        EXPECT_EQ(live, 2);       // the copy still holds it
        EXPECT_EQ(copy.indexOf(b), 1u);
        EXPECT_EQ(copy.at(5), nullptr);
        copy.clear();
        // The copy was the last holder of a, while b is still held by v.
        EXPECT_EQ(live, 1);
        v.insert(100, b);         // clamped to the end
        // The same object now sits in v twice, each entry with its own reference, and both must be
        // dropped for live to reach 0.
        EXPECT_EQ(v.size(), 2u);
        EXPECT_EQ(v.back(), b);
    }
    EXPECT_EQ(live, 0);
}

TEST_F(RefContainersTest, ArrayIsARefThatHoldsRefs) {
    int live = 0;
    RefPtr<RefArray> arr = RefArray::create();
    Counted* c = new Counted(&live);
    arr->addObject(c);
    arr->addObject(Node::create());
    c->release();
    EXPECT_EQ(arr->count(), 2u);
    EXPECT_EQ(arr->objectAs<Counted>(0), c);
    EXPECT_EQ(arr->objectAs<Counted>(1), nullptr);
    EXPECT_NE(arr->objectAs<Node>(1), nullptr);
    steps(1);  // the autoreleased node survives the pool: the array holds it
    EXPECT_NE(arr->objectAs<Node>(1), nullptr);
    arr->removeObjectAtIndex(0);
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(arr->containsObject(c));
}

}  // namespace
}  // namespace engine::test
