/*
 * Pins how UTF-8 bytes become code points and back, including malformed input, which turns into
 * U+FFFD instead of failing.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

TEST(Utf8Test, DecodesAnyBytes) {
    // Ill-formed input yields one U+FFFD per byte in the overlong and out-of-range rows, but a
    // lone surrogate's three bytes yield just one. The last row passes its length because a plain
    // literal would end at the zero byte.
    struct Case {
        std::string bytes;
        std::u32string codes;
    };
    const Case cases[] = {
        {"ab", U"ab"},
        {"\xC3\xA9", U"\u00E9"},
        {"\xE4\xB8\xAD", U"\u4E2D"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xED\xA0\xBD\xED\xB8\x80", U"\U0001F600"},      // surrogate pair, 3 bytes each
        {"\xED\xA0\xBDx", U"\uFFFDx"},                     // lone high surrogate
        {"\xED\xB8\x80", U"\uFFFD"},                       // lone low surrogate
        {"\xC3", U"\uFFFD"},                               // cut sequence
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                     // overlong
        {"\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},           // overlong 3-byte
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"\xFF\x80z", U"\uFFFD\uFFFDz"},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8::toCodePoints(c.bytes), c.codes) << c.bytes;
}

TEST(Utf8Test, LengthAndPrefixCountCharacters) {
    // The literal is split before "4" because a hex escape takes in all following hex digits. The
    // text has 11 bytes but 4 characters, as the surrogate pair counts once.
    std::string text = "1\xE4\xB8\xAD\xED\xA0\xBD\xED\xB8\x80" "4";
    EXPECT_EQ(utf8::length(text), 4u);
    EXPECT_EQ(utf8::prefix(text, 2), "1\xE4\xB8\xAD");
    // The prefix keeps the pair's six source bytes and does not re-encode them to four.
    EXPECT_EQ(utf8::prefix(text, 3), "1\xE4\xB8\xAD\xED\xA0\xBD\xED\xB8\x80");
    EXPECT_EQ(utf8::prefix(text, 9), text);
    EXPECT_EQ(utf8::encode(0x4E2D), "\xE4\xB8\xAD");
    EXPECT_EQ(utf8::encode(0xD800), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace engine::test
