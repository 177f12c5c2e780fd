/*
 * Decodes bytes to UTF-16 in one forward pass and encodes UTF-16 back one unit at a time; the Java
 * form comes from running the two in sequence. Decoding tries the sequence length that the lead
 * byte announces, and a form that fails its checks falls through to a shared replacement step at
 * the end of the loop. Neither direction keeps state between calls or reports an error.
 */
#include "engine/jni/ModifiedUtf8.h"

#include <cstdint>

namespace engine::mutf8 {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::u16string toUtf16(std::string_view bytes) {
    std::u16string out;
    // Enough for any input: one to three bytes yield one unit and four bytes yield two, so units
    // never outnumber bytes.
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b0 = p[i];
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        if (b0 >= 0xC0 && b0 < 0xE0 && i + 1 < n && isContinuation(p[i + 1])) {
            const std::uint32_t cp = (b0 & 0x1Fu) << 6 | (p[i + 1] & 0x3Fu);
            // Overlong forms are refused, except C0 80, Java's form of U+0000.
            if (cp >= 0x80 || (b0 == 0xC0 && p[i + 1] == 0x80)) {
                out.push_back(static_cast<char16_t>(cp));
                i += 2;
                continue;
            }
        } else if (b0 >= 0xE0 && b0 < 0xF0 && i + 2 < n && isContinuation(p[i + 1]) &&
                   isContinuation(p[i + 2])) {
            const std::uint32_t cp = (b0 & 0x0Fu) << 12 | (p[i + 1] & 0x3Fu) << 6 | (p[i + 2] & 0x3Fu);
            // Surrogates pass as units: a pair written as two 3-byte sequences
            // becomes the same pair in UTF-16.
            if (cp >= 0x800) {
                out.push_back(static_cast<char16_t>(cp));
                i += 3;
                continue;
            }
        } else if (b0 >= 0xF0 && b0 < 0xF5 && i + 3 < n && isContinuation(p[i + 1]) &&
                   isContinuation(p[i + 2]) && isContinuation(p[i + 3])) {
            const std::uint32_t cp = (b0 & 0x07u) << 18 | (p[i + 1] & 0x3Fu) << 12 |
                                     (p[i + 2] & 0x3Fu) << 6 | (p[i + 3] & 0x3Fu);
            if (cp >= 0x10000 && cp <= 0x10FFFF) {
                // F0 9F 98 80 gives cp 0x1F600 and v 0xF600, which splits into the pair D83D DE00.
                const std::uint32_t v = cp - 0x10000;
                out.push_back(static_cast<char16_t>(0xD800 | (v >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 | (v & 0x3FF)));
                i += 4;
                continue;
            }
        }
        // Every refused form ends up here. Skipping a single byte lets decoding resume inside the
        // bad sequence: a text cut off after E2 82 yields two U+FFFD.
        out.push_back(kReplacement);
        ++i;
    }
    return out;
}

std::string fromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size() * 3);
    for (const char16_t u : units) {
        // Zero is kept out of this branch so that it takes the two-byte one and becomes C0 80; the
        // result therefore holds no zero byte.
        if (u != 0 && u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

std::string toJavaForm(std::string_view bytes) { return fromUtf16(toUtf16(bytes)); }

}  // namespace engine::mutf8
