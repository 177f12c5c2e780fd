#pragma once
// Intrusive reference counting for engine objects. Main thread only.
//
// A new object starts with one reference owned by its creator. `create`
// functions hand that reference to the autorelease pool, which drops it at the
// end of the current frame unless someone retained the object meanwhile.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; the object is deleted when none remain.
    void release();
    // Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    unsigned referenceCount() const { return refs_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned refs_ = 1;
};

// Releases the objects handed to it when drained (the director drains once per frame).
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object) { objects_.push_back(object); }
    // Releases everything added so far, including objects added while draining.
    void drain();
    std::size_t size() const { return objects_.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects_;
};

// Strong pointer: retains on copy/assign, releases on reset/destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    void reset() { if (T* p = std::exchange(p_, nullptr)) p->release(); }
    // Takes over a reference the caller already owns (no retain).
    static RefPtr adopt(T* p) { RefPtr r; r.p_ = p; return r; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

// Makes an object by constructor and init(args...), following the create convention:
// an autoreleased object on success, null (object destroyed) when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* obj = new T();
    if (obj->init(std::forward<Args>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

// Same convention with a chosen init: `init(obj)` returns whether it succeeded,
// e.g. createAutoreleasedWith<Sprite>([&](Sprite* s) { return s->initWithFile(f); }).
template <class T, class F>
T* createAutoreleasedWith(F&& init) {
    T* obj = new T();
    if (init(obj)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

}  // namespace engine
