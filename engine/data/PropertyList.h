#pragma once
// XML property-list files (version 1.0) over engine::Value: dict ~ object,
// array, string, integer (64-bit), real (double), true and false.
//
// Reading uses a real XML parser that loads no DTD or external entity and does
// not check the text encoding, so the bytes of a string come back as written
// (predefined and numeric character references are decoded, line ends are kept).
// Elements of other types (data, date) and their keys are skipped. A real or
// integer whose text is not a number reads as 0.0 or 0.
//
// Writing escapes & < > " and CR (as &#13;, so line ends read back as written),
// leaves out the control bytes XML cannot carry (all below 0x20 but tab, LF and
// CR) and writes every other byte unchanged, so the file is well-formed XML
// wherever the text is UTF-8; bytes from 0x80 up, the Java surrogate form
// included, are not checked. A text is cut at its first zero byte. Null values are
// left out (a null member is not written, a null element is not written).
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/Value.h"

namespace engine {

class PropertyList {
public:
    enum class Status {
        Ok,          // read and parsed
        Missing,     // no file at the path
        Unreadable,  // a file is there but cannot be read, is not a property list,
                     // or (for readDictionary) its root is not a dictionary
    };

    // The root value of property-list text; nullopt when the text is not a
    // well-formed property list.
    static std::optional<Value> parse(std::string_view bytes);

    // Reads the file's root dictionary. Missing or unreadable files read as an
    // empty object; `status` (when given) tells which case it was.
    static Value readDictionary(const std::string& path, Status* status = nullptr);

    // The complete property-list text of `root` (any type; a dictionary root is
    // usual): XML declaration, DOCTYPE line, <plist version="1.0">, the value laid
    // out with one tab per level, </plist> and a line feed.
    static std::string serialize(const Value& root);

    // Writes the text beside the file and renames it over the file, so a crash
    // or a failed write leaves the previous file intact. False on failure.
    static bool writeFile(const std::string& path, const Value& root, unsigned mode = 0600);
};

}  // namespace engine
