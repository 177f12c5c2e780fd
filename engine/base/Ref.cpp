#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(refs_ > 0 && "retain of a destroyed object");
    ++refs_;
}

void Ref::release() {
    assert(refs_ > 0 && "release of a destroyed object");
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease others;
    // index-based so the vector may grow while we walk it.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        Ref* r = objects_[i];
        r->release();
    }
    objects_.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
