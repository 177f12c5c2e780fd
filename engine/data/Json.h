#pragma once
// JSON reader and writers over engine::Value.
//
// The reader takes exactly the RFC 8259 grammar (any value at the top, only
// space, tab, line feed and carriage return around tokens) and rejects the rest
// with an error; it never crashes, limits nesting depth and runs in linear time.
// Inside strings, bytes from 0x80 up pass through unchecked; escapes are decoded,
// a surrogate pair to 4-byte UTF-8 and a lone surrogate to its own 3-byte form.
// Numbers without fraction or exponent that fit 64 bits read as integers, all
// others as doubles. Duplicate keys: the last one wins.
//
// The writers write object members in ascending byte order of keys. Texts: '"'
// and '\' are escaped, backspace, form feed, line feed, carriage return and tab
// as \b \f \n \r \t, any other byte below 0x20 as \u00xx (lower-case hex);
// everything else, '/' and bytes from 0x80 up included, goes out unchanged.
// Integers are decimal; a double is written in the shortest form that reads back
// as the same double and always carries a fraction or an exponent ("1.0",
// "1e+300"); a non-finite double is written as null.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/data/Value.h"

namespace engine {

struct JsonError {
    std::size_t offset = 0;  // byte offset where reading stopped
    std::string message;
};

class Json {
public:
    static constexpr int kDefaultMaxDepth = 512;

    // Parses one whole JSON text. On failure returns false, leaves `out` null and
    // fills `error` when given.
    static bool parse(std::string_view text, Value& out, JsonError* error = nullptr,
                      int maxDepth = kDefaultMaxDepth);
    // Convenience: the parsed value, or null when the text does not parse.
    static Value parse(std::string_view text);

    // Indented form: an object is "{", a line feed, one line per member made of
    // one tab per level, the quoted key, " : " and the value, lines separated by
    // ",\n", then a line feed, the parent's indentation and "}". Arrays are laid
    // out the same way with "[" and "]". Empty object and array: "{}" and "[]".
    // No line feed after the last brace.
    static std::string writeIndented(const Value& v);
    // Compact form: no white space at all ({"a":1,"b":[true,null]}).
    static std::string writeCompact(const Value& v);

    // Appends the quoted, escaped text (the form both writers use).
    static void appendQuoted(std::string& out, std::string_view text);
    // Appends a double in the writers' form.
    static void appendDouble(std::string& out, double d);
};

}  // namespace engine
