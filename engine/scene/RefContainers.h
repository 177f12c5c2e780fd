#pragma once
// Containers that hold references: RefVector<T> retains every element it holds
// (and releases it when removed or when the vector goes); RefArray is the same as
// a reference-counted object, for an array that is itself shared or autoreleased.
#include "engine/base/Ref.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class RefVector {
public:
    using iterator = typename std::vector<T*>::const_iterator;

    RefVector() = default;
    RefVector(std::initializer_list<T*> items) {
        for (T* t : items) pushBack(t);
    }
    RefVector(const RefVector& o) : items_(o.items_) { retainAll(); }
    RefVector(RefVector&& o) noexcept : items_(std::move(o.items_)) { o.items_.clear(); }
    RefVector& operator=(RefVector o) noexcept {
        std::swap(items_, o.items_);
        return *this;
    }
    ~RefVector() { clear(); }

    // Null is not stored.
    void pushBack(T* item) {
        if (!item) return;
        item->retain();
        items_.push_back(item);
    }
    void insert(std::size_t index, T* item) {
        if (!item) return;
        item->retain();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), item);
    }
    // Removes the first occurrence; false when absent.
    bool eraseObject(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return false;
        items_.erase(it);
        item->release();
        return true;
    }
    void erase(std::size_t index) {
        if (index >= items_.size()) return;
        T* item = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
    }
    void popBack() {
        if (!items_.empty()) erase(items_.size() - 1);
    }
    // Elements are released after the vector is empty, so a destructor that looks at
    // the vector sees a consistent one.
    void clear() {
        std::vector<T*> old;
        old.swap(items_);
        for (T* t : old) t->release();
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Null when out of range.
    T* at(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
    T* operator[](std::size_t index) const { return items_[index]; }
    T* front() const { return items_.empty() ? nullptr : items_.front(); }
    T* back() const { return items_.empty() ? nullptr : items_.back(); }
    bool contains(const T* item) const { return std::find(items_.begin(), items_.end(), item) != items_.end(); }
    // Index of the first occurrence, or size() when absent.
    std::size_t indexOf(const T* item) const {
        return static_cast<std::size_t>(std::find(items_.begin(), items_.end(), item) - items_.begin());
    }
    iterator begin() const { return items_.begin(); }
    iterator end() const { return items_.end(); }
    // The held pointers; copy the list before a loop that may change the vector.
    const std::vector<T*>& raw() const { return items_; }

private:
    void retainAll() {
        for (T* t : items_) t->retain();
    }
    std::vector<T*> items_;
};

class RefArray : public Ref {
public:
    static RefArray* create() { return createAutoreleased<RefArray>(); }
    bool init() { return true; }

    void addObject(Ref* object) { items_.pushBack(object); }
    void insertObject(Ref* object, std::size_t index) { items_.insert(index, object); }
    bool removeObject(Ref* object) { return items_.eraseObject(object); }
    void removeObjectAtIndex(std::size_t index) { items_.erase(index); }
    void removeAllObjects() { items_.clear(); }
    std::size_t count() const { return items_.size(); }
    Ref* objectAtIndex(std::size_t index) const { return items_.at(index); }
    // The element cast to T, or null when out of range or of another type.
    template <class T>
    T* objectAs(std::size_t index) const {
        return dynamic_cast<T*>(items_.at(index));
    }
    bool containsObject(const Ref* object) const { return items_.contains(object); }
    std::size_t indexOfObject(const Ref* object) const { return items_.indexOf(object); }
    const RefVector<Ref>& objects() const { return items_; }

private:
    RefVector<Ref> items_;
};

}  // namespace engine
