/*
 * Recodes emoji between six-byte and four-byte forms in one left-to-right scan. At each position a
 * converter either recognizes a whole sequence, writes its other form and skips it, or copies a
 * single byte, so a sequence cut off by the end passes through unchanged. The string versions
 * share convertText, which supplies the buffer and trims the result.
 */
#include "src/util/Emoji.h"

#include <cstdint>
#include <vector>

namespace {

// Without the unsigned step, a signed char holding 0xED would read as a huge number and match no
// test.
unsigned byteAt(const char* p, std::size_t i) { return static_cast<unsigned char>(p[i]); }

// Joins 4 + 6 + 6 payload bits: ED A0 BD gives 0xD83D.
std::uint32_t surrogateUnit(unsigned first, unsigned second, unsigned third) {
    return (first & 0x0Fu) << 12 | (second & 0x3Fu) << 6 | (third & 0x3Fu);
}

void putUnit(char* out, std::size_t& at, std::uint32_t unit) {
    out[at++] = static_cast<char>(0xE0u | unit >> 12);
    out[at++] = static_cast<char>(0x80u | (unit >> 6 & 0x3Fu));
    out[at++] = static_cast<char>(0x80u | (unit & 0x3Fu));
}

}  // namespace

int unicode_android_to_iphone(const char* input, std::size_t length, char* output, std::size_t* outLength) {
    std::size_t out = 0;
    std::size_t i = 0;
    while (i < length) {
        // The length check precedes the reads of the later bytes.
        if (byteAt(input, i) == 0xED && i + 6 <= length && (byteAt(input, i + 1) & 0xF0u) == 0xA0 &&
            byteAt(input, i + 3) == 0xED && (byteAt(input, i + 4) & 0xF0u) == 0xB0) {
            const std::uint32_t high = surrogateUnit(byteAt(input, i), byteAt(input, i + 1), byteAt(input, i + 2));
            const std::uint32_t low = surrogateUnit(byteAt(input, i + 3), byteAt(input, i + 4), byteAt(input, i + 5));
            // For D83D DE00 this is 0xF400 + 0x200 + 0x10000 = U+1F600. It has to be a sum: for
            // high units from D840 on, bit 16 is already set and must carry.
            const std::uint32_t cp = ((high & 0x3FFu) << 10) + (low & 0x3FFu) + 0x10000u;
            output[out++] = static_cast<char>(0xF0u | (cp >> 18 & 0x07u));
            output[out++] = static_cast<char>(0x80u | (cp >> 12 & 0x3Fu));
            output[out++] = static_cast<char>(0x80u | (cp >> 6 & 0x3Fu));
            output[out++] = static_cast<char>(0x80u | (cp & 0x3Fu));
            i += 6;
        } else {
            output[out++] = input[i++];
        }
    }
    if (outLength) *outLength = out;
    return 0;
}

int unicode_iphone_to_android(const char* input, std::size_t length, char* output, std::size_t* outLength) {
    std::size_t out = 0;
    std::size_t i = 0;
    while (i < length) {
        if (byteAt(input, i) == 0xF0 && i + 4 <= length && (byteAt(input, i + 1) & 0x90u) == 0x90 &&
            (byteAt(input, i + 2) & 0x80u) && (byteAt(input, i + 3) & 0x80u)) {
            const unsigned second = byteAt(input, i + 1);
            const unsigned third = byteAt(input, i + 2);
            const unsigned fourth = byteAt(input, i + 3);
            // Masking the second byte with 0x0F also drops the 0x10000 offset. F0 9F 98 80 gives
            // 0x3C | 1, so D83D, and then DE00.
            putUnit(output, out, 0xD800u | (second & 0x0Fu) << 2 | (third >> 4 & 0x03u));
            putUnit(output, out, 0xDC00u | (third & 0x0Fu) << 6 | (fourth & 0x3Fu));
            i += 4;
        } else {
            output[out++] = input[i++];
        }
    }
    if (outLength) *outLength = out;
    return 0;
}

namespace {

template <class Convert>
std::string convertText(std::string_view text, Convert convert) {
    // The largest growth is four bytes to six, so 2n suffices; the extra byte keeps the buffer
    // non-empty for empty text.
    std::vector<char> buffer(2 * text.size() + 1);
    std::size_t produced = 0;
    convert(text.data(), text.size(), buffer.data(), &produced);
    return std::string(buffer.data(), produced);
}

}  // namespace

std::string unicodeAndroidToIphone(std::string_view text) { return convertText(text, unicode_android_to_iphone); }
std::string unicodeIphoneToAndroid(std::string_view text) { return convertText(text, unicode_iphone_to_android); }
