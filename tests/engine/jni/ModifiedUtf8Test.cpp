/*
 * Checks the conversions between UTF-8 bytes and UTF-16 units in both directions, byte for byte.
 * Decoding takes standard UTF-8 and Java's form, in which U+0000 is two bytes and a supplementary
 * character is two three-byte surrogates; encoding gives Java's form.
 */
#include "engine/jni/ModifiedUtf8.h"

#include <gtest/gtest.h>

namespace {

using engine::mutf8::fromUtf16;
using engine::mutf8::toJavaForm;
using engine::mutf8::toUtf16;
using namespace std::string_literals;

// The expected units follow one rule for bad input: a replacement character for each bad byte, not
// one for the sequence. The truncated F0 9F 98 thus gives three.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string units;
};

TEST(ModifiedUtf8Test, DecodesBothFormsAndReplacesBadBytes) {
    const DecodeCase cases[] = {
        {"ascii", "abc", u"abc"},
        {"two and three bytes", "\xC3\xA9\xE4\xB8\xAD", u"\u00E9\u4E2D"},
        {"four-byte emoji", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"surrogate pair in Java form", "\xED\xA0\xBD\xED\xB8\x80", u"\xD83D\xDE00"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"Java form of U+0000", "\xC0\x80", u"\0"s},
        {"plain zero byte", "a\0b"s, u"a\0b"s},
        {"lone continuation", "\x80z", u"\uFFFDz"},
        {"truncated four-byte", "\xF0\x9F\x98", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong two-byte", "\xC1\xBF", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"0xFF", "\xFF", u"\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toUtf16(c.bytes), c.units) << c.name;
    }
}

TEST(ModifiedUtf8Test, EncodesInJavaForm) {
    EXPECT_EQ(fromUtf16(u"a\u00E9\u4E2D"), "a\xC3\xA9\xE4\xB8\xAD");
    EXPECT_EQ(fromUtf16(u"\xD83D\xDE00"), "\xED\xA0\xBD\xED\xB8\x80");
    // The s suffix keeps the zero in the string; a plain literal would end there and compare as
    // empty.
    EXPECT_EQ(fromUtf16(u"\0"s), "\xC0\x80");
    // A supplementary character never leaves as a 4-byte sequence.
    EXPECT_EQ(toJavaForm("x\xF0\x9F\x98\x80y"), "x\xED\xA0\xBD\xED\xB8\x80y");
    // Java's own form is a fixed point.
    const std::string java = "\xED\xA0\xBD\xED\xB8\x80\xC3\xA9";
    EXPECT_EQ(toJavaForm(java), java);
}

}  // namespace
