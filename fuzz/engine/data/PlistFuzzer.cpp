// Any bytes: the property-list reader either rejects them or gives a value whose
// written form is well-formed XML (no byte XML cannot carry), reads back as the
// same value but for the left-out bytes, and is a fixed point from then on.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/data/PropertyList.h"

namespace {

using engine::Value;

// A text as the writer keeps it: cut at a zero byte, control bytes other than
// tab, LF and CR left out.
std::string kept(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::string out;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out.push_back(c);
    return out;
}

// The value as the writer keeps it; false when two keys of one object become one.
bool keptValue(const Value& v, Value& out) {
    if (v.isString()) {
        out = Value(kept(v.asString()));
    } else if (v.isArray()) {
        Value::Array items;
        for (const Value& item : v.asArray()) {
            items.emplace_back();
            if (!keptValue(item, items.back())) return false;
        }
        out = Value(std::move(items));
    } else if (v.isObject()) {
        Value::Members members;
        for (const Value::Member& m : v.asObject()) {
            Value item;
            if (!keptValue(m.value, item)) return false;
            members.push_back({kept(m.key), std::move(item)});
        }
        std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
        for (std::size_t i = 1; i < members.size(); ++i)
            if (members[i].key == members[i - 1].key) return false;
        out = Value::object(std::move(members));
    } else {
        out = v;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::PropertyList;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<Value> v = PropertyList::parse(bytes);
    if (!v) return 0;
    std::string once = PropertyList::serialize(*v);
    for (char c : once)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') std::abort();
    std::optional<Value> again = PropertyList::parse(once);
    if (!again) std::abort();
    Value expected;
    if (keptValue(*v, expected) && *again != expected) std::abort();
    std::string twice = PropertyList::serialize(*again);
    std::optional<Value> third = PropertyList::parse(twice);
    if (!third || *third != *again || PropertyList::serialize(*third) != twice) std::abort();
    return 0;
}
