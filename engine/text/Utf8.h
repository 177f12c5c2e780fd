#pragma once
// Lenient UTF-8: any bytes decode without failing. A pair of 3-byte surrogate
// sequences (the Java side's form of a supplementary character) decodes to that
// character; a lone surrogate, an overlong or broken sequence and any stray
// byte decode to U+FFFD, one per byte that could not start a character.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

struct Char {
    char32_t code;
    std::size_t offset;  // first byte in the text
    std::size_t length;  // bytes taken
};

std::vector<Char> decode(std::string_view text);
std::u32string toCodePoints(std::string_view text);
// Characters as decode() counts them.
std::size_t length(std::string_view text);
// The longest prefix holding at most n characters (cut at a character boundary).
std::string_view prefix(std::string_view text, std::size_t n);
// A code point as UTF-8 (U+FFFD for surrogates and values past U+10FFFF).
std::string encode(char32_t code);

}  // namespace engine::utf8
