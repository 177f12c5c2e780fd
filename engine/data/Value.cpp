/*
 * Implements a tagged union in which type_ tells which member is alive, so strings and vectors are
 * built with placement new and destroyed by hand. Copying, moving and assigning all go through
 * copyFrom, moveFrom and destroy, which keep the tag and the payload in step. Objects are vectors
 * sorted by key, and lookups, insertions and removals find their place by binary search. Failed
 * reads return references to shared empty values, while writes may first turn the value into an
 * array or object.
 */
#include "engine/data/Value.h"

#include <algorithm>
#include <new>
#include <utility>

namespace engine {

namespace {

const std::string kEmptyString;
const Value::Array kEmptyArray;
const Value::Members kEmptyMembers;

// Compares a member with a bare key, so a search builds no temporary string.
struct KeyLess {
    bool operator()(const Value::Member& m, std::string_view key) const { return std::string_view(m.key) < key; }
};

}  // namespace

Value::Value(const char* s) : Value(std::string_view(s ? s : "")) {}
// No string exists in the union yet, so it must be constructed in place; assigning to string_
// would use an object that was never built.
Value::Value(std::string_view s) : type_(Type::String) { new (&string_) std::string(s); }
Value::Value(std::string s) : type_(Type::String) { new (&string_) std::string(std::move(s)); }
Value::Value(Array a) : type_(Type::Array) { new (&array_) Array(std::move(a)); }

Value Value::object() {
    Value v;
    v.type_ = Type::Object;
    new (&v.members_) Members();
    return v;
}

Value Value::object(Members members) {
    Value v = object();
    v.members_ = std::move(members);
    normalizeMembers(v.members_);
    return v;
}

void Value::normalizeMembers(Members& members) {
    // Equal neighbours count as unordered too, so the early return is taken only for keys that are
    // strictly ascending and therefore unique.
    auto unordered = [](const Member& a, const Member& b) { return !(a.key < b.key); };
    if (std::adjacent_find(members.begin(), members.end(), unordered) == members.end()) return;
    // The sort must be stable: equal keys keep their input order, so the last one given ends its
    // run.
    std::stable_sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.key < b.key; });
    std::size_t w = 0;
    for (std::size_t r = 0; r < members.size(); ++r) {
        // Only the last of each run is kept. Members b=1, a=2, b=3 sort to a=2, b=1, b=3; b=1 is
        // skipped, b=3 moves to slot 1 and resize(2) drops the rest.
        if (r + 1 < members.size() && members[r + 1].key == members[r].key) continue;
        if (w != r) members[w] = std::move(members[r]);
        ++w;
    }
    members.resize(w);
}

Value::Value(const Value& other) : type_(Type::Null), int_(0) { copyFrom(other); }
Value::Value(Value&& other) noexcept : type_(Type::Null), int_(0) { moveFrom(std::move(other)); }

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // If this copy throws, *this still has its old value.
        Value copy(other);  // other may live inside *this
        destroy();
        moveFrom(std::move(copy));
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        Value tmp(std::move(other));  // other may live inside *this
        destroy();
        moveFrom(std::move(tmp));
    }
    return *this;
}

Value::~Value() { destroy(); }

// Leaves a valid null, so a second call does nothing and a new payload can be built in place.
void Value::destroy() noexcept {
    switch (type_) {
    case Type::String: string_.~basic_string(); break;
    case Type::Array: array_.~vector(); break;
    case Type::Object: members_.~vector(); break;
    default: break;
    }
    type_ = Type::Null;
    int_ = 0;
}

// The target must hold no live string or vector, since placement new would overwrite it without
// freeing it. The tag is set last, once the payload exists.
void Value::copyFrom(const Value& o) {
    switch (o.type_) {
    case Type::String: new (&string_) std::string(o.string_); break;
    case Type::Array: new (&array_) Array(o.array_); break;
    case Type::Object: new (&members_) Members(o.members_); break;
    case Type::Double: double_ = o.double_; break;
    case Type::Bool: bool_ = o.bool_; break;
    default: int_ = o.int_; break;
    }
    type_ = o.type_;
}

void Value::moveFrom(Value&& o) noexcept {
    switch (o.type_) {
    case Type::String: new (&string_) std::string(std::move(o.string_)); break;
    case Type::Array: new (&array_) Array(std::move(o.array_)); break;
    case Type::Object: new (&members_) Members(std::move(o.members_)); break;
    case Type::Double: double_ = o.double_; break;
    case Type::Bool: bool_ = o.bool_; break;
    default: int_ = o.int_; break;
    }
    type_ = o.type_;
    // The source becomes null, not an empty value of its old type.
    o.destroy();
}

const Value& Value::null() {
    static const Value n;
    return n;
}

const std::string& Value::asString() const { return type_ == Type::String ? string_ : kEmptyString; }
const Value::Array& Value::asArray() const { return type_ == Type::Array ? array_ : kEmptyArray; }
const Value::Members& Value::asObject() const { return type_ == Type::Object ? members_ : kEmptyMembers; }

std::size_t Value::size() const {
    if (type_ == Type::Array) return array_.size();
    if (type_ == Type::Object) return members_.size();
    return 0;
}

// The pointer goes stale when members are added or removed, as they live in a vector.
const Value* Value::find(std::string_view key) const {
    if (type_ != Type::Object) return nullptr;
    auto it = std::lower_bound(members_.begin(), members_.end(), key, KeyLess{});
    if (it == members_.end() || it->key != key) return nullptr;
    return &it->value;
}

const Value& Value::operator[](std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : null();
}

Value::Members& Value::mutableMembers() {
    if (type_ != Type::Object) {
        // The old payload must be destroyed under its old tag before the vector is built over it.
        // An integer 5 written to as an object is lost.
        destroy();
        new (&members_) Members();
        type_ = Type::Object;
    }
    return members_;
}

Value& Value::operator[](std::string_view key) {
    Members& m = mutableMembers();
    auto it = std::lower_bound(m.begin(), m.end(), key, KeyLess{});
    // Inserting at the lower bound keeps the order: with keys a and c, b lands before c. Insertion
    // can move the other members, so references from earlier calls may no longer hold.
    if (it == m.end() || it->key != key) it = m.insert(it, Member{std::string(key), Value()});
    return it->value;
}

bool Value::removeMember(std::string_view key) {
    if (type_ != Type::Object) return false;
    auto it = std::lower_bound(members_.begin(), members_.end(), key, KeyLess{});
    if (it == members_.end() || it->key != key) return false;
    members_.erase(it);
    return true;
}

const Value& Value::at(std::size_t index) const {
    if (type_ != Type::Array || index >= array_.size()) return null();
    return array_[index];
}

Value::Array& Value::mutableArray() {
    if (type_ != Type::Array) {
        destroy();
        new (&array_) Array();
        type_ = Type::Array;
    }
    return array_;
}

// Taking v by value means an element of this same array can be appended, as it is copied before
// the vector grows.
Value& Value::append(Value v) {
    Array& a = mutableArray();
    a.push_back(std::move(v));
    return a.back();
}

bool Value::operator==(const Value& o) const {
    if (type_ != o.type_) return false;
    switch (type_) {
    case Type::Null: return true;
    case Type::Bool: return bool_ == o.bool_;
    case Type::Int: return int_ == o.int_;
    // Two NaNs count as equal here, unlike with plain ==, so a copy of a document holding NaN
    // equals its source.
    case Type::Double: return double_ == o.double_ || (double_ != double_ && o.double_ != o.double_);
    case Type::String: return string_ == o.string_;
    case Type::Array: return array_ == o.array_;
    // Sorted members make this independent of the order in which they were added.
    case Type::Object: return members_ == o.members_;
    }
    return false;
}

}  // namespace engine
