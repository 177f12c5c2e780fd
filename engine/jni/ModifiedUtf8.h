#pragma once
// Text conversion between the system's bytes and Java strings.
//
// Java's own byte form ("modified UTF-8") writes each UTF-16 unit on its own:
// a character outside the basic plane becomes two 3-byte surrogate sequences
// (ED A0..AF xx, ED B0..BF xx) and U+0000 becomes C0 80. The system's texts
// are plain bytes that may hold either form, or bytes that are not UTF-8 at all.
#include <string>
#include <string_view>

namespace engine::mutf8 {

// Decodes UTF-8 in either form (4-byte sequences and surrogate pairs alike,
// C0 80 as U+0000) into UTF-16. A byte that starts no valid sequence becomes
// U+FFFD and decoding goes on with the next byte, so any input is safe.
std::u16string toUtf16(std::string_view bytes);

// Encodes UTF-16 in Java's own byte form (never a 4-byte sequence).
std::string fromUtf16(std::u16string_view units);

// Rewrites text into Java's own byte form: toUtf16 followed by fromUtf16.
std::string toJavaForm(std::string_view bytes);

}  // namespace engine::mutf8
