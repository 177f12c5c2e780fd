#pragma once
// One value model for JSON documents and property lists: null, bool, 64-bit
// integer, double, text (bytes, never checked), array, and object whose members
// are kept in ascending byte order of their keys (one member per key).
//
// Reading is forgiving: a missing member, an index out of range or a value of
// another type reads as null, 0, 0.0, false or the empty text. Integers and
// doubles stay apart: asDouble() of an integer is 0.0 and asInt() of a double is 0.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Value {
public:
    enum class Type : std::uint8_t { Null, Bool, Int, Double, String, Array, Object };
    struct Member;
    using Array = std::vector<Value>;
    using Members = std::vector<Member>;  // sorted by key, keys unique

    Value() noexcept : type_(Type::Null), int_(0) {}
    Value(std::nullptr_t) noexcept : Value() {}
    Value(bool b) noexcept : type_(Type::Bool), bool_(b) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Value(T i) noexcept : type_(Type::Int), int_(static_cast<std::int64_t>(i)) {}
    Value(double d) noexcept : type_(Type::Double), double_(d) {}
    Value(float f) noexcept : Value(static_cast<double>(f)) {}
    Value(const char* s);
    Value(std::string_view s);
    Value(std::string s);
    Value(Array a);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    static Value array() { return Value(Array{}); }
    static Value object();
    // An object from members in any order; of equal keys the last one stays.
    static Value object(Members members);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isInt() const { return type_ == Type::Int; }
    bool isDouble() const { return type_ == Type::Double; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    // Typed reads; another type gives false, 0, 0.0 or the empty text.
    bool asBool() const { return type_ == Type::Bool && bool_; }
    std::int64_t asInt() const { return type_ == Type::Int ? int_ : 0; }
    // The integer cut to 32 bits (two's complement), for the many 32-bit fields.
    std::int32_t asInt32() const { return static_cast<std::int32_t>(asInt()); }
    double asDouble() const { return type_ == Type::Double ? double_ : 0.0; }
    const std::string& asString() const;
    const Array& asArray() const;      // empty unless an array
    const Members& asObject() const;   // empty unless an object

    // Elements of an array or members of an object; 0 for anything else.
    std::size_t size() const;

    // Object reads: the member's value, or null when missing or not an object.
    const Value& operator[](std::string_view key) const;
    const Value* find(std::string_view key) const;
    bool hasMember(std::string_view key) const { return find(key) != nullptr; }

    // Object writes: a null value becomes an empty object first; any other
    // non-object value is replaced by an empty object. Returns the member's value,
    // inserted as null when missing.
    Value& operator[](std::string_view key);
    void set(std::string_view key, Value v) { (*this)[key] = std::move(v); }
    bool removeMember(std::string_view key);

    // Array reads: the element, or null when out of range or not an array.
    const Value& at(std::size_t index) const;
    // Array writes: a non-array value becomes an empty array first.
    Value& append(Value v);
    Array& mutableArray();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // The shared null returned by failed lookups.
    static const Value& null();

private:
    friend class JsonParser;
    void destroy() noexcept;
    void copyFrom(const Value& other);
    void moveFrom(Value&& other) noexcept;
    Members& mutableMembers();
    static void normalizeMembers(Members& members);

    Type type_;
    union {
        bool bool_;
        std::int64_t int_;
        double double_;
        std::string string_;
        Array array_;
        Members members_;
    };
};

struct Value::Member {
    std::string key;
    Value value;
    bool operator==(const Member& o) const { return key == o.key && value == o.value; }
};

}  // namespace engine
