/*
 * Converts between property-list XML and Value trees. Reading lets pugixml build a document, then
 * convert walks it recursively, turning elements into values; a shared broken flag separates a
 * fatal structure error from an element that is merely skipped. Writing recurses through
 * writeValue and appends to one string, which writeFile hands over whole to an atomic file write.
 * The two directions are matched: what the writer escapes or spells specially is what the reader
 * decodes.
 */
#include "engine/data/PropertyList.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

#include <pugixml.hpp>

#include "engine/base/FileUtils.h"
#include "engine/data/Json.h"

namespace engine {

namespace {

// Bounds the recursion of convert on hostile or damaged nesting. The root has depth 0, so 513
// nested levels are accepted and the next one fails the whole parse.
constexpr int kMaxDepth = 512;

// Elements, pass-through line ends, decoded references, CDATA, white space kept
// inside strings. No DOCTYPE processing, no entity expansion beyond the predefined.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata;

// Cuts white space at both ends; for " 42\n" a is 1 and b is 2, so two characters remain. Text of
// white space alone gives an empty view.
std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n";
    std::size_t a = s.find_first_not_of(ws);
    if (a == std::string_view::npos) return {};
    std::size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}

// Joins the direct text and CDATA children, as one string may be split over several nodes:
// a<![CDATA[b]]>c gives "abc". Text inside child elements is not collected.
std::string textOf(const pugi::xml_node& node) {
    std::string s;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s.append(c.value());
    }
    return s;
}

// The whole trimmed text must be a decimal number that fits 64 bits: "12x" stops early and
// 9223372036854775808 overflows, and both give 0. The plus sign is removed because from_chars does
// not accept one.
std::int64_t readInteger(std::string_view s) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return 0;
    return v;
}

// Follows the same rules as readInteger, but from_chars also takes "inf", "-inf" and "nan", the
// spellings appendReal writes.
double readReal(std::string_view s) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0.0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return 0.0;
    return v;
}

// Converts one value element. False when the element is not a value type (the
// caller skips it) or, through `broken`, when the structure is not a property list.
bool convert(const pugi::xml_node& node, Value& out, int depth, bool& broken) {
    if (depth > kMaxDepth) {
        broken = true;
        return false;
    }
    const char* name = node.name();
    if (std::strcmp(name, "string") == 0) {
        out = Value(textOf(node));
    } else if (std::strcmp(name, "integer") == 0) {
        out = Value(readInteger(textOf(node)));
    } else if (std::strcmp(name, "real") == 0) {
        out = Value(readReal(textOf(node)));
    } else if (std::strcmp(name, "true") == 0) {
        out = Value(true);
    } else if (std::strcmp(name, "false") == 0) {
        out = Value(false);
    } else if (std::strcmp(name, "array") == 0) {
        Value::Array elements;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            Value v;
            // A skipped element leaves no gap, so the elements after it move down one index.
            if (convert(c, v, depth + 1, broken)) elements.push_back(std::move(v));
            // The flag has to be tested apart from the result, because false alone only means that
            // this child was skipped.
            if (broken) return false;
        }
        out = Value(std::move(elements));
    } else if (std::strcmp(name, "dict") == 0) {
        Value::Members members;
        pugi::xml_node c = node.first_child();
        // Each pass consumes one key element and the value element after it. Anything else in the
        // key position, or a key with no value, breaks the whole list.
        for (;;) {
            while (c && c.type() != pugi::node_element) c = c.next_sibling();
            if (!c) break;
            if (std::strcmp(c.name(), "key") != 0) {
                broken = true;
                return false;
            }
            std::string key = textOf(c);
            c = c.next_sibling();
            while (c && c.type() != pugi::node_element) c = c.next_sibling();
            if (!c) {
                broken = true;
                return false;
            }
            Value v;
            if (convert(c, v, depth + 1, broken)) members.push_back(Value::Member{std::move(key), std::move(v)});
            if (broken) return false;
            c = c.next_sibling();
        }
        out = Value::object(std::move(members));
    } else {
        // Leaves broken untouched, so a parent array or dict goes on with its next child; at the
        // root, parse still fails.
        return false;
    }
    return true;
}

void indent(std::string& out, int level) { out.append(static_cast<std::size_t>(level), '\t'); }

void appendEscaped(std::string& out, std::string_view text) {
    std::size_t zero = text.find('\0');
    if (zero != std::string_view::npos) text = text.substr(0, zero);
    for (char c : text) {
        switch (c) {
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        case '"': out.append("&quot;"); break;
        // A raw CR would read back as LF; other control bytes are not XML at all.
        case '\r': out.append("&#13;"); break;
        case '\t':
        case '\n': out.push_back(c); break;
        default:
            // Without the cast, bytes from 0x80 up would be negative where char is signed and
            // would be dropped as control bytes.
            if (static_cast<unsigned char>(c) >= 0x20) out.push_back(c);
            break;
        }
    }
}

void appendElement(std::string& out, const char* tag, std::string_view text) {
    out.push_back('<');
    out.append(tag);
    out.push_back('>');
    appendEscaped(out, text);
    out.append("</");
    out.append(tag);
    out.append(">\n");
}

// Json::appendDouble writes a non-finite double as null, which readReal would turn into 0.0, so
// those values are spelled out here.
void appendReal(std::string& out, double d) {
    if (std::isnan(d)) {
        out.append("nan");
    } else if (std::isinf(d)) {
        out.append(d < 0 ? "-inf" : "inf");
    } else {
        Json::appendDouble(out, d);
    }
}

void writeValue(std::string& out, const Value& v, int level) {
    switch (v.type()) {
    // Returns before any indentation is written, so a null leaves no trace in the output.
    case Value::Type::Null: return;
    case Value::Type::Bool:
        indent(out, level);
        out.append(v.asBool() ? "<true/>\n" : "<false/>\n");
        return;
    case Value::Type::Int:
        indent(out, level);
        out.append("<integer>");
        out.append(std::to_string(v.asInt()));
        out.append("</integer>\n");
        return;
    case Value::Type::Double:
        indent(out, level);
        out.append("<real>");
        appendReal(out, v.asDouble());
        out.append("</real>\n");
        return;
    case Value::Type::String:
        indent(out, level);
        appendElement(out, "string", v.asString());
        return;
    case Value::Type::Array: {
        indent(out, level);
        bool any = false;
        // An array holding only nulls counts as empty and becomes <array/>.
        for (const Value& e : v.asArray()) any = any || !e.isNull();
        if (!any) {
            out.append("<array/>\n");
            return;
        }
        out.append("<array>\n");
        for (const Value& e : v.asArray()) writeValue(out, e, level + 1);
        indent(out, level);
        out.append("</array>\n");
        return;
    }
    case Value::Type::Object: {
        indent(out, level);
        bool any = false;
        for (const Value::Member& m : v.asObject()) any = any || !m.value.isNull();
        if (!any) {
            out.append("<dict/>\n");
            return;
        }
        out.append("<dict>\n");
        for (const Value::Member& m : v.asObject()) {
            // The test comes before the key is written, since a key without a value would make
            // convert reject the file.
            if (m.value.isNull()) continue;
            indent(out, level + 1);
            appendElement(out, "key", m.key);
            writeValue(out, m.value, level + 1);
        }
        indent(out, level);
        out.append("</dict>\n");
        return;
    }
    }
}

}  // namespace

std::optional<Value> PropertyList::parse(std::string_view bytes) {
    pugi::xml_document doc;
    // Naming the encoding keeps pugixml from guessing one and converting the bytes.
    pugi::xml_parse_result r = doc.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
    if (!r) return std::nullopt;
    pugi::xml_node root = doc.document_element();
    if (!root) return std::nullopt;
    // The plist wrapper is optional: a bare dict or other value element is accepted as the root.
    // Inside a wrapper only the first element is read.
    if (std::strcmp(root.name(), "plist") == 0) {
        root = root.first_child();
        while (root && root.type() != pugi::node_element) root = root.next_sibling();
        if (!root) return std::nullopt;
    }
    Value v;
    bool broken = false;
    if (!convert(root, v, 0, broken) || broken) return std::nullopt;
    return v;
}

Value PropertyList::readDictionary(const std::string& path, Status* status) {
    Status st = Status::Unreadable;
    Value result = Value::object();
    struct stat sb {};
    // ENOTDIR means part of the path is a plain file, so the file cannot exist. Other stat errors
    // fall through to the read and end as Unreadable if it fails.
    if (::stat(path.c_str(), &sb) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        st = Status::Missing;
    } else if (auto data = FileUtils::instance().getFileData(path)) {
        std::optional<Value> v = parse(*data);
        if (v && v->isObject()) {
            result = std::move(*v);
            st = Status::Ok;
        }
    }
    if (status) *status = st;
    return result;
}

std::string PropertyList::serialize(const Value& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    // writeValue writes nothing for null, and parse rejects an empty plist, so a null root is
    // stored as an empty dictionary.
    if (root.isNull()) {
        out.append("<dict/>\n");
    } else {
        writeValue(out, root, 0);
    }
    out.append("</plist>\n");
    return out;
}

bool PropertyList::writeFile(const std::string& path, const Value& root, unsigned mode) {
    return FileUtils::writeFileAtomic(path, serialize(root), mode);
}

}  // namespace engine
