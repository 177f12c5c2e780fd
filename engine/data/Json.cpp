/*
 * Turns JSON text into Value trees and writes them back, compact or indented with tabs. The parser
 * is a recursive descent with a single read pointer: a parse function starts on the first byte of
 * its item and, on success, leaves the pointer just behind it. The first failure stores a message
 * and unwinds with false, so the pointer's place becomes the reported offset. Reading and quoting
 * strings share one table of stop bytes, and both writers share the scalar output.
 */
#include "engine/data/Json.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

namespace engine {

namespace {

// Bytes that end the plain run of a string: the quote, the backslash and controls.
struct StringStops {
    // Indexed by the unsigned byte. Bytes from 0x80 up never stop a run, so UTF-8 text passes
    // through as it is, without being validated.
    bool stop[256] = {};
    constexpr StringStops() {
        for (int c = 0; c < 0x20; ++c) stop[c] = true;
        stop[static_cast<unsigned char>('"')] = true;
        stop[static_cast<unsigned char>('\\')] = true;
    }
};
constexpr StringStops kStops;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// U+00E9 becomes C3 A9, U+20AC becomes E2 82 AC and U+1F600 becomes F0 9F 98 80. The lead byte
// tells the length, and the bytes after it carry 6 bits each.
void appendUtf8(std::string& s, std::uint32_t cp) {
    if (cp < 0x80) {
        s.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {  // lone surrogates land here too, as their 3-byte form
        s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// strtod in the C locale whatever the process locale is; only used for numbers
// that from_chars reports out of range.
double strtodC(const std::string& s) {
    // Created once and kept for the life of the process. Under a locale with a decimal comma,
    // plain strtod would stop at the point.
    static locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return c ? strtod_l(s.c_str(), nullptr, c) : std::strtod(s.c_str(), nullptr);
}

}  // namespace

class JsonParser {
public:
    // The text is not copied, so it must outlive the parser. It needs no terminator, because reads
    // are checked against end_.
    JsonParser(std::string_view text, int maxDepth)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    bool run(Value& out) {
        skipWs();
        if (!parseValue(out, 0)) return false;
        skipWs();
        if (p_ != end_) return fail("unexpected text after the value");
        return true;
    }

    std::size_t offset() const { return static_cast<std::size_t>(p_ - begin_); }
    const char* message() const { return message_; }

private:
    // Always returns false, so a caller can record the message and leave in one statement. The
    // messages are string literals, so the stored pointer stays valid.
    bool fail(const char* msg) {
        message_ = msg;
        return false;
    }

    void skipWs() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool parseValue(Value& out, int depth) {
        if (p_ == end_) return fail("unexpected end of text");
        switch (*p_) {
        case '{': return parseObject(out, depth);
        case '[': return parseArray(out, depth);
        case '"': {
            // The string is parsed straight into the new value's own storage, which saves a copy.
            out = Value(std::string());
            return parseString(out.string_);
        }
        // The comma expression assigns the value and then yields true, so the result doesn't
        // depend on the value that was read.
        case 't': return literal("true", 4) && (out = Value(true), true);
        case 'f': return literal("false", 5) && (out = Value(false), true);
        case 'n': return literal("null", 4) && (out = Value(), true);
        default:
            if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return parseNumber(out);
            return fail("unexpected character");
        }
    }

    bool literal(const char* word, std::size_t n) {
        // The length test comes first so that memcmp never reads past the end. "truex" passes here
        // and fails at the x, in afterItem() or run().
        if (static_cast<std::size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return fail("bad literal");
        p_ += n;
        return true;
    }

    enum class Next { More, Close, Error };

    // After a member or element: a comma (more follow) or the closing bracket.
    Next afterItem(char close) {
        skipWs();
        if (p_ == end_) return fail("unexpected end of text"), Next::Error;
        if (*p_ == ',') {
            ++p_;
            skipWs();
            // After a comma the caller's loop demands another item, so "[1,]" fails at the bracket
            // and a trailing comma in an object fails for want of a member name.
            return Next::More;
        }
        if (*p_ == close) {
            ++p_;
            return Next::Close;
        }
        return fail(close == '}' ? "expected ',' or '}'" : "expected ',' or ']'"), Next::Error;
    }

    bool parseObject(Value& out, int depth) {
        // The outermost container has depth 0: with a limit of 2, "[[1]]" passes and "[[[1]]]"
        // fails. The limit bounds the recursion and so the use of the call stack.
        if (depth >= maxDepth_) return fail("nesting too deep");
        ++p_;
        out = Value::object();
        Value::Members& members = out.members_;
        bool sorted = true;
        skipWs();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            if (p_ == end_ || *p_ != '"') return fail("expected a member name");
            members.push_back(Value::Member{});
            // The reference stays valid while the member is parsed, because this vector grows
            // again only in the next round; nested objects fill vectors of their own.
            Value::Member& m = members.back();
            if (!parseString(m.key)) return false;
            // The test is strict, so a repeated key also clears the flag. Keys that arrive in
            // strictly rising order skip the normalizing step at the end.
            if (sorted && members.size() > 1 && !(members[members.size() - 2].key < m.key)) sorted = false;
            skipWs();
            if (p_ == end_ || *p_ != ':') return fail("expected ':'");
            ++p_;
            skipWs();
            if (!parseValue(m.value, depth + 1)) return false;
            Next next = afterItem('}');
            if (next == Next::Error) return false;
            if (next == Next::Close) break;
        }
        if (!sorted) Value::normalizeMembers(members);
        return true;
    }

    bool parseArray(Value& out, int depth) {
        if (depth >= maxDepth_) return fail("nesting too deep");
        ++p_;
        out = Value::array();
        Value::Array& elements = out.array_;
        skipWs();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            // The element is added first and parsed in place. If parsing fails it stays half
            // filled, but Json::parse throws the whole tree away.
            elements.emplace_back();
            if (!parseValue(elements.back(), depth + 1)) return false;
            Next next = afterItem(']');
            if (next == Next::Error) return false;
            if (next == Next::Close) return true;
        }
    }

    bool hex4(const char* at, std::uint32_t& v) const {
        if (end_ - at < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) {
            int h = hexValue(at[i]);
            if (h < 0) return false;
            // Each digit shifts in 4 bits: "00e9" goes through 0, 0, 0xE and 0xE9.
            v = (v << 4) | static_cast<std::uint32_t>(h);
        }
        return true;
    }

    // p_ at the opening quote; leaves p_ after the closing quote.
    bool parseString(std::string& s) {
        ++p_;
        // Strings without escapes are the quick case: one scan and one assign.
        const char* run = p_;
        while (p_ != end_ && !kStops.stop[static_cast<unsigned char>(*p_)]) ++p_;
        if (p_ != end_ && *p_ == '"') {
            s.assign(run, p_);
            ++p_;
            return true;
        }
        // Something other than the closing quote ended the run, so what was read so far is kept
        // and the loop adds escapes and further runs to it.
        s.assign(run, p_);
        for (;;) {
            if (p_ == end_) return fail("unterminated string");
            unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c < 0x20) return fail("control character in string");
            if (c == '\\') {
                if (!parseEscape(s)) return false;
            } else {
                run = p_;
                while (p_ != end_ && !kStops.stop[static_cast<unsigned char>(*p_)]) ++p_;
                s.append(run, p_);
            }
        }
    }

    // p_ at the backslash.
    bool parseEscape(std::string& s) {
        // Both the backslash and the character after it must be present before p_[1] is read.
        if (end_ - p_ < 2) return fail("unterminated string");
        char e = p_[1];
        switch (e) {
        case '"': s.push_back('"'); break;
        case '\\': s.push_back('\\'); break;
        case '/': s.push_back('/'); break;
        case 'b': s.push_back('\b'); break;
        case 'f': s.push_back('\f'); break;
        case 'n': s.push_back('\n'); break;
        case 'r': s.push_back('\r'); break;
        case 't': s.push_back('\t'); break;
        case 'u': {
            std::uint32_t cu;
            if (!hex4(p_ + 2, cu)) {
                // Moves the reported offset from the backslash to the u.
                ++p_;
                return fail("bad \\u escape");
            }
            p_ += 6;
            std::uint32_t low;
            // A high surrogate followed by an escaped low one forms a single character: D83D and
            // DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. If the second half doesn't fit, p_
            // stays in front of it and it is parsed as an item of its own.
            if (cu >= 0xD800 && cu <= 0xDBFF && end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u' &&
                hex4(p_ + 2, low) && low >= 0xDC00 && low <= 0xDFFF) {
                p_ += 6;
                appendUtf8(s, 0x10000 + ((cu - 0xD800) << 10) + (low - 0xDC00));
            } else {
                appendUtf8(s, cu);
            }
            return true;
        }
        default:
            ++p_;
            return fail("bad escape");
        }
        p_ += 2;
        return true;
    }

    bool parseNumber(Value& out) {
        const char* start = p_;
        bool negative = false;
        if (*p_ == '-') {
            negative = true;
            ++p_;
        }
        if (p_ == end_) return fail("bad number");
        std::uint64_t mag = 0;
        bool overflow = false;
        if (*p_ == '0') {
            ++p_;
            // JSON forbids "01", while "0", "0.5" and "0e1" go on.
            if (p_ != end_ && *p_ >= '0' && *p_ <= '9') return fail("leading zero");
        } else if (*p_ >= '1' && *p_ <= '9') {
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
                std::uint64_t d = static_cast<std::uint64_t>(*p_ - '0');
                // Tested before multiplying. At the last digit of 18446744073709551616, mag is
                // 1844674407370955161 and the limit 1844674407370955160, so the flag is set. From
                // then on mag may wrap, and it is no longer used.
                if (mag > (std::numeric_limits<std::uint64_t>::max() - d) / 10) overflow = true;
                mag = mag * 10 + d;
                ++p_;
            }
        } else {
            return fail("bad number");
        }
        // A fraction or exponent makes the value a double even if it is whole: "1.0" and "1e2"
        // don't become integers.
        bool integer = true;
        if (p_ != end_ && *p_ == '.') {
            integer = false;
            ++p_;
            if (p_ == end_ || *p_ < '0' || *p_ > '9') return fail("bad fraction");
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integer = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || *p_ < '0' || *p_ > '9') return fail("bad exponent");
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        }
        if (integer && !overflow) {
            constexpr std::uint64_t kMaxPos = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
            if (!negative && mag <= kMaxPos) {
                out = Value(static_cast<std::int64_t>(mag));
                return true;
            }
            // The lowest 64-bit integer has a magnitude one above the highest. Negating in
            // unsigned arithmetic avoids signed overflow. "-0" becomes the integer 0 here.
            if (negative && mag <= kMaxPos + 1) {
                out = Value(static_cast<std::int64_t>(0 - mag));
                return true;
            }
        }
        // Integers outside the 64-bit signed range also arrive here, so 9223372036854775808 is
        // stored as a double and large ones may lose their last digits.
        double d = 0.0;
        auto r = std::from_chars(start, p_, d);
        // from_chars reports too large and too small alike, and strtod tells them apart: 1e400
        // becomes infinite and is refused, while 1e-400 becomes 0 and is accepted.
        if (r.ec == std::errc::result_out_of_range) {
            d = strtodC(std::string(start, p_));
            if (std::isinf(d)) return fail("number out of range");
        } else if (r.ec != std::errc() || r.ptr != p_) {
            return fail("bad number");
        }
        out = Value(d);
        return true;
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    int maxDepth_;
    const char* message_ = "";
};

bool Json::parse(std::string_view text, Value& out, JsonError* error, int maxDepth) {
    JsonParser parser(text, maxDepth);
    // Parsing into a local leaves `out` untouched until the text has been read, so the text may
    // even be a view of a string inside `out`. On failure `out` is set to null rather than to a
    // partial tree.
    Value v;
    if (!parser.run(v)) {
        out = Value();
        if (error) {
            error->offset = parser.offset();
            error->message = parser.message();
        }
        return false;
    }
    out = std::move(v);
    return true;
}

// A failed parse returns null, just as the text "null" does; use the other overload where the
// difference matters.
Value Json::parse(std::string_view text) {
    Value v;
    parse(text, v);
    return v;
}

void Json::appendQuoted(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    out.push_back('"');
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end) {
        const char* run = p;
        while (p != end && !kStops.stop[static_cast<unsigned char>(*p)]) ++p;
        // Ordinary characters are copied in runs. The slash and bytes from 0x80 up are not
        // escaped.
        out.append(run, p);
        if (p == end) break;
        unsigned char c = static_cast<unsigned char>(*p++);
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default: {
            char u[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out.append(u, 6);
        }
        }
    }
    out.push_back('"');
}

void Json::appendDouble(std::string& out, double d) {
    // JSON has no form for infinity or NaN, so these come back as null when the text is read
    // again.
    if (!std::isfinite(d)) {
        out.append("null");
        return;
    }
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    out.append(s);
    // 3.0 is printed as "3", which would be read back as an integer; adding ".0" keeps it a
    // double. A form with an exponent is already unmistakable.
    if (s.find_first_of(".eE") == std::string_view::npos) out.append(".0");
}

namespace {

void appendInt(std::string& out, std::int64_t i) {
    // The longest value, the lowest 64-bit integer, takes 20 characters with its sign.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, i);
    out.append(buf, r.ptr);
}

void appendScalar(std::string& out, const Value& v) {
    switch (v.type()) {
    case Value::Type::Null: out.append("null"); break;
    case Value::Type::Bool: out.append(v.asBool() ? "true" : "false"); break;
    case Value::Type::Int: appendInt(out, v.asInt()); break;
    case Value::Type::Double: Json::appendDouble(out, v.asDouble()); break;
    case Value::Type::String: Json::appendQuoted(out, v.asString()); break;
    // Objects and arrays are handled by the two writers before they call this.
    default: break;
    }
}

// `level` is the depth of the line that the value starts on; its items go one tab deeper and its
// closing bracket returns to `level`. An array holding 1 becomes "[", a line with a tab and 1,
// then "]".
void writeIndentedTo(std::string& out, const Value& v, int level) {
    if (v.isObject() || v.isArray()) {
        bool object = v.isObject();
        if (v.size() == 0) {
            out.append(object ? "{}" : "[]");
            return;
        }
        out.append(object ? "{\n" : "[\n");
        std::size_t n = v.size();
        for (std::size_t i = 0; i < n; ++i) {
            out.append(static_cast<std::size_t>(level + 1), '\t');
            if (object) {
                const Value::Member& m = v.asObject()[i];
                Json::appendQuoted(out, m.key);
                out.append(" : ");
                writeIndentedTo(out, m.value, level + 1);
            } else {
                writeIndentedTo(out, v.asArray()[i], level + 1);
            }
            // The comma goes between items, so the last one is followed by the line break alone.
            if (i + 1 < n) out.append(",\n");
        }
        out.push_back('\n');
        out.append(static_cast<std::size_t>(level), '\t');
        out.push_back(object ? '}' : ']');
        return;
    }
    appendScalar(out, v);
}

// Recurses once per nesting level with no limit of its own, so the depth of the value decides how
// much stack it takes.
void writeCompactTo(std::string& out, const Value& v) {
    if (v.isObject()) {
        out.push_back('{');
        bool first = true;
        for (const Value::Member& m : v.asObject()) {
            if (!first) out.push_back(',');
            first = false;
            Json::appendQuoted(out, m.key);
            out.push_back(':');
            writeCompactTo(out, m.value);
        }
        out.push_back('}');
    } else if (v.isArray()) {
        out.push_back('[');
        bool first = true;
        for (const Value& e : v.asArray()) {
            if (!first) out.push_back(',');
            first = false;
            writeCompactTo(out, e);
        }
        out.push_back(']');
    } else {
        appendScalar(out, v);
    }
}

}  // namespace

std::string Json::writeIndented(const Value& v) {
    std::string out;
    writeIndentedTo(out, v, 0);
    return out;
}

std::string Json::writeCompact(const Value& v) {
    std::string out;
    writeCompactTo(out, v);
    return out;
}

}  // namespace engine
