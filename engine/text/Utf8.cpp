/*
 * Turns bytes into characters that remember their byte offset and length, and code points back
 * into bytes. The matcher in the unnamed namespace accepts or rejects one sequence; decode()
 * decides what a rejection or a surrogate becomes. Counting and cutting both go through decode(),
 * so they agree on what one character is.
 */
#include "engine/text/Utf8.h"

namespace engine::utf8 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isCont(unsigned char c) { return (c & 0xC0) == 0x80; }

// One well-formed sequence at i (surrogates allowed in 3-byte form); 0 when none.
std::size_t sequence(std::string_view t, std::size_t i, char32_t& out) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(t[i + k]); };
    unsigned char c = b(0);
    std::size_t left = t.size() - i;
    if (c < 0x80) {
        out = c;
        return 1;
    }
    // Lead bytes C0 and C1 are left out because they could encode only values below 0x80, which
    // must take one byte.
    if (c >= 0xC2 && c <= 0xDF && left >= 2 && isCont(b(1))) {
        out = (char32_t(c & 0x1F) << 6) | (b(1) & 0x3F);
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF && left >= 3 && isCont(b(1)) && isCont(b(2))) {
        char32_t v = (char32_t(c & 0x0F) << 12) | (char32_t(b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        // Rejects overlong forms: E0 9F BF would give 0x7FF, which fits in two bytes.
        if (v < 0x800) return 0;
        out = v;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4 && left >= 4 && isCont(b(1)) && isCont(b(2)) && isCont(b(3))) {
        char32_t v = (char32_t(c & 0x07) << 18) | (char32_t(b(1) & 0x3F) << 12) | (char32_t(b(2) & 0x3F) << 6) |
                     (b(3) & 0x3F);
        // A lead byte of F4 can still pass the limit: F4 90 80 80 gives 0x110000.
        if (v < 0x10000 || v > 0x10FFFF) return 0;
        out = v;
        return 4;
    }
    return 0;
}

}  // namespace

std::vector<Char> decode(std::string_view text) {
    std::vector<Char> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        std::size_t n = sequence(text, i, c);
        if (n == 0) {
            // Advancing a single byte lets decoding resume at the next valid start: E2 82 41 gives
            // two replacements, then 'A'.
            out.push_back({kReplacement, i, 1});
            ++i;
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF) {
            char32_t low = 0;
            std::size_t m = i + n < text.size() ? sequence(text, i + n, low) : 0;
            if (m == 3 && low >= 0xDC00 && low <= 0xDFFF) {
                // ED A0 BD ED B8 80 holds D83D and DE00, which combine to 0x1F600 as one character
                // of 6 bytes.
                out.push_back({0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00), i, n + m});
                i += n + m;
                continue;
            }
            // An unpaired surrogate becomes one replacement spanning its three bytes.
            c = kReplacement;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = kReplacement;
        }
        out.push_back({c, i, n});
        i += n;
    }
    return out;
}

std::u32string toCodePoints(std::string_view text) {
    std::u32string out;
    for (const Char& c : decode(text)) out.push_back(c.code);
    return out;
}

std::size_t length(std::string_view text) { return decode(text).size(); }

// The cut falls where character n starts: for "aéb" and n = 2 that is byte 3. The result views the
// caller's bytes, which must outlive it.
std::string_view prefix(std::string_view text, std::size_t n) {
    auto chars = decode(text);
    if (n >= chars.size()) return text;
    return text.substr(0, chars[n].offset);
}

std::string encode(char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // For 0x20AC the three bytes are E2, 82 and AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace engine::utf8
