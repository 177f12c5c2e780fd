/*
 * Pins the JSON reader and writer down to exact bytes: layout, escapes, number forms, surrogates,
 * rejected texts and the nesting limit. Several tests are tables whose rows go through Json::parse
 * or a writer, often there and back. Inputs with control bytes or broken UTF-8 are printed in hex
 * when a row fails, so the message stays readable.
 */
#include "engine/data/Json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

using engine::Json;
using engine::Value;

namespace {

// Bytes are taken as unsigned char so that c >> 4 stays within 0 to 15; a negative char would
// index in front of the table. The byte 0x7B gives "7B".
std::string hex(const std::string& s) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (!out.empty()) out += ' ';
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

Value envelope(int type) {
    Value v;
    // Assigning to a key turns the null value into an object.
    v["type"] = type;
    return v;
}

}  // namespace

TEST(JsonTest, EnvelopesHaveTheExactBytesOfThePeerChannel) {
    // The bytes fix the layout: a line feed and one tab before the member, a blank on each side of
    // the colon, and no line feed after the closing brace.
    EXPECT_EQ(hex(Json::writeIndented(envelope(23))), "7B 0A 09 22 74 79 70 65 22 20 3A 20 32 33 0A 7D");

    Value game = envelope(26);
    // Set after type but written before it, because members come out in key order, not in the
    // order of insertion.
    game["msg"] = "a";
    EXPECT_EQ(hex(Json::writeIndented(game)),
              "7B 0A 09 22 6D 73 67 22 20 3A 20 22 61 22 2C 0A 09 22 74 79 70 65 22 20 3A 20 32 36 0A 7D");

    // A message holding a line feed and a quote travels escaped and comes back whole.
    Value inner;
    inner["cleartype"] = 6;
    inner["masktype"] = 2;
    // The inner object travels as text inside a string, so its line feeds, tabs and quotes are
    // escaped, and the receiver has to parse twice.
    game["msg"] = Json::writeIndented(inner);
    std::string wire = Json::writeIndented(game);
    EXPECT_EQ(wire, "{\n\t\"msg\" : \"{\\n\\t\\\"cleartype\\\" : 6,\\n\\t\\\"masktype\\\" : 2\\n}\",\n\t\"type\" : 26\n}");
    Value back;
    ASSERT_TRUE(Json::parse(wire, back));
    EXPECT_EQ(back["type"].asInt(), 26);
    EXPECT_EQ(Json::parse(back["msg"].asString()), inner);
}

TEST(JsonTest, TextsAreEscapedExactlyAndOtherBytesPassUnchanged) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"\"", "\\\""},
        {"\\", "\\\\"},
        {"\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
        {std::string("\0", 1), "\\u0000"},
        {"\x01\x1f\x1b", "\\u0001\\u001f\\u001b"},
        {"/\x7f", "/\x7f"},
        {"\xed\xa0\xbd\xed\xb8\x80", "\xed\xa0\xbd\xed\xb8\x80"},  // surrogate form of U+1F600
        {"\xff\xfe\x80", "\xff\xfe\x80"},                          // not UTF-8 at all
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Json::writeCompact(Value(c.in)), "\"" + c.out + "\"") << hex(c.in);
        Value back;
        ASSERT_TRUE(Json::parse(Json::writeIndented(Value(c.in)), back)) << hex(c.in);
        EXPECT_EQ(back.asString(), c.in) << hex(c.in);
    }
}

TEST(JsonTest, NestedValuesIndentOneTabPerLevel) {
    Value v;
    v["b"]["x"] = true;
    // Appending to a new member makes it an array, just as a key makes an object.
    v["b"]["y"].append(1);
    v["b"]["y"].append(Value());
    // Empty containers are written as [] and {} on one line, without an inner line break.
    v["a"] = Value::array();
    v["c"] = Value::object();
    EXPECT_EQ(Json::writeIndented(v),
              "{\n\t\"a\" : [],\n\t\"b\" : {\n\t\t\"x\" : true,\n\t\t\"y\" : [\n\t\t\t1,\n\t\t\tnull\n\t\t]\n\t},\n"
              "\t\"c\" : {}\n}");
    EXPECT_EQ(Json::writeCompact(v), "{\"a\":[],\"b\":{\"x\":true,\"y\":[1,null]},\"c\":{}}");
    EXPECT_EQ(Json::writeIndented(Value(5)), "5");
}

TEST(JsonTest, DoublesRoundTripAndAlwaysCarryAFractionOrExponent) {
    // Includes the edges of the format: negative zero, the smallest subnormal 5e-324 and DBL_MAX.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the value under test is already
    // 9007199254740992.
    const double cases[] = {0.0, -0.0, 1.0, 100.0, 0.1, -2.5, 1.0 / 3.0, 39.904211, 116.407395, 1000.0,
                            1e21, 1e300, 5e-324, DBL_MAX, DBL_MIN, 9007199254740993.0, 123456789.125};
    for (double d : cases) {
        std::string s = Json::writeCompact(Value(d));
        // Without a point or an exponent, 100.0 would be written as 100 and read back as an
        // integer.
        EXPECT_NE(s.find_first_of(".e"), std::string::npos) << s;
        Value back;
        ASSERT_TRUE(Json::parse(s, back)) << s;
        ASSERT_TRUE(back.isDouble()) << s;
        double r = back.asDouble();
        // Compared by bytes because == holds 0.0 and -0.0 equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&d, &r, sizeof d), 0) << s;
    }
    EXPECT_EQ(Json::writeCompact(Value(100.0)), "100.0");
    EXPECT_EQ(Json::writeCompact(Value(-0.0)), "-0.0");
    // JSON has no notation for NaN or infinity, so null takes their place.
    EXPECT_EQ(Json::writeCompact(Value(std::nan(""))), "null");
    EXPECT_EQ(Json::writeCompact(Value(std::numeric_limits<double>::infinity())), "null");
}

TEST(JsonTest, IntegersAndDoublesStayApart) {
    // Only the field of the row's own kind carries a value; the other is 0, since asInt() of a
    // double and asDouble() of an integer both give 0 here instead of converting.
    struct Case {
        const char* text;
        bool isInt;
        int64_t i;
        double d;
    } cases[] = {
        {"0", true, 0, 0},
        {"-0", true, 0, 0},
        {"23", true, 23, 0},
        {"9223372036854775807", true, std::numeric_limits<int64_t>::max(), 0},
        {"-9223372036854775808", true, std::numeric_limits<int64_t>::min(), 0},
        {"9223372036854775808", false, 0, 9223372036854775808.0},
        {"-9223372036854775809", false, 0, -9223372036854775808.0},
        {"123456789012345678901234567890", false, 0, 1.2345678901234568e29},
        {"1.0", false, 0, 1.0},
        {"1e2", false, 0, 100.0},
        {"1E+2", false, 0, 100.0},
        {"-2.5e-3", false, 0, -0.0025},
        {"1e-400", false, 0, 0.0},
    };
    for (const Case& c : cases) {
        Value v;
        ASSERT_TRUE(Json::parse(c.text, v)) << c.text;
        // The kind follows from the spelling and the range: 1.0 and 1e2 are doubles though whole,
        // and 9223372036854775808, one above the int64 maximum, falls back to a double. -0 is an
        // integer and loses its sign.
        EXPECT_EQ(v.isInt(), c.isInt) << c.text;
        EXPECT_EQ(v.asInt(), c.i) << c.text;
        EXPECT_EQ(v.asDouble(), c.d) << c.text;
    }
    // The minimum has no positive int64 counterpart, so a writer that simply negates it would
    // overflow.
    EXPECT_EQ(Json::writeCompact(Value(std::numeric_limits<int64_t>::min())), "-9223372036854775808");
}

TEST(JsonTest, EscapesDecodeAndSurrogatesKeepTheJavaForm) {
    // A high and a low surrogate escape join into one code point: D83D and DE00 give 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600, four bytes in UTF-8. A surrogate without its partner keeps
    // its own three bytes. After two highs and a low, the first high stays alone and the second
    // one pairs. Surrogates already present as raw bytes are not joined.
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u0041\u00e9\u20AC")", "A\xc3\xa9\xe2\x82\xac"},
        {R"("\u0000")", std::string("\0", 1)},
        {R"("\ud83d\ude00")", "\xf0\x9f\x98\x80"},              // a pair: 4-byte UTF-8
        {R"("\ud83d")", "\xed\xa0\xbd"},                        // lone high: its 3-byte form
        {R"("\ude00x")", "\xed\xb8\x80x"},                      // lone low
        {R"("\ud83d\u0041")", "\xed\xa0\xbd" "A"},              // high then no low
        {R"("\ud83d\ud83d\ude00")", "\xed\xa0\xbd\xf0\x9f\x98\x80"},
        {"\"\xed\xa0\xbd\xed\xb8\x80\"", "\xed\xa0\xbd\xed\xb8\x80"},  // raw bytes pass unchecked
        {"\"\xff\xc0\x80\"", "\xff\xc0\x80"},
    };
    for (const Case& c : cases) {
        Value v;
        ASSERT_TRUE(Json::parse(c.text, v)) << c.text;
        EXPECT_EQ(v.asString(), c.bytes) << c.text;
    }
}

TEST(JsonTest, MalformedTextsAreRejected) {
    // Besides broken structure, the rows cover leading zeros, incomplete numbers, numbers too
    // large for a double, raw control bytes in strings, a byte order mark, form feed and vertical
    // tab as blanks, and text after the value. Explicit lengths keep the zero bytes in their rows.
    const std::string cases[] = {
        "", " ", "{", "}", "[", "[1,", "[1,]", "[,1]", "{\"a\":1,}", "{\"a\"}", "{\"a\" 1}", "{a:1}", "{'a':1}",
        "[1 2]", "{\"a\":1 \"b\":2}", "01", "-01", "00", "-", "1.", ".5", "1e", "1e+", "+1", "0x10", "1.5e3.2",
        "tru", "nul", "falsey", "True", "NaN", "Infinity", "-Infinity", "1e999", "-1e400",
        "\"abc", "\"\\x\"", "\"\\u12\"", "\"\\u12G4\"", "\"\\ud800\\u\"", "\"\\\"", "\"a\x01" "b\"",
        std::string("\"a\0b\"", 5), "\"tab\there\"", "[1] x", "{}{}", "1 2", "\xEF\xBB\xBF{}", "\f1", "\v1",
        std::string("1\0", 2),
    };
    for (const std::string& c : cases) {
        // Starts as 5 to show that a failed parse resets the result to null.
        Value v = 5;
        engine::JsonError err;
        EXPECT_FALSE(Json::parse(c, v, &err)) << hex(c);
        EXPECT_TRUE(v.isNull());
        EXPECT_FALSE(err.message.empty());
        // The offset may equal the size, as it must for the empty text, where the error lies at
        // the end.
        EXPECT_LE(err.offset, c.size());
    }
    Value ok;
    EXPECT_TRUE(Json::parse(" \t\r\n{ \"a\" : [ 1 , 2 ] }\r\n ", ok));
    EXPECT_TRUE(Json::parse("\"\"", ok));
    EXPECT_TRUE(Json::parse("null", ok));
}

TEST(JsonTest, DeepNestingIsRejectedWithoutRecursingAway) {
    // Both kinds of container count towards the limit. A parser that recursed once per level
    // without a limit could exhaust the stack on 100000 of them.
    for (const char* open : {"[", "{\"a\":"}) {
        std::string unclosed;
        for (int i = 0; i < 100000; ++i) unclosed += open;
        EXPECT_FALSE(Json::parse(unclosed).isArray() || Json::parse(unclosed).isObject());
        Value v;
        engine::JsonError err;
        EXPECT_FALSE(Json::parse(unclosed, v, &err));
        // The brackets are never closed either, but the depth error has to come first, before the
        // end of the text is reached.
        EXPECT_EQ(err.message, "nesting too deep");
    }
    std::string balanced = std::string(100000, '[') + std::string(100000, ']');
    Value v;
    EXPECT_FALSE(Json::parse(balanced, v));

    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The limit is inclusive: exactly kDefaultMaxDepth levels pass and one more fails. The last
    // call sets its own limit, so five levels fail against 4.
    EXPECT_TRUE(Json::parse(nested(Json::kDefaultMaxDepth), v));
    EXPECT_FALSE(Json::parse(nested(Json::kDefaultMaxDepth + 1), v));
    EXPECT_FALSE(Json::parse(nested(5), v, nullptr, 4));
}

TEST(JsonTest, ReadingThenWritingIsStable) {
    const char* text = R"({"z":[1,-2.5,"x\u0001\ud83d",true,false,null,{}],"a":{"k":"\u00e9\n","a":[[],[{}]]},)"
                       R"("n":1e300,"userlat":39.9,"userlon":116.0,"dup":1,"dup":"last","\u00ff":0})";
    Value v;
    ASSERT_TRUE(Json::parse(text, v));
    // A repeated key is no error; the later value replaces the earlier one.
    EXPECT_EQ(v["dup"].asString(), "last");
    EXPECT_TRUE(v["userlon"].isDouble());
    for (auto write : {&Json::writeIndented, &Json::writeCompact}) {
        std::string once = write(v);
        Value again;
        ASSERT_TRUE(Json::parse(once, again)) << once;
        EXPECT_EQ(again, v);
        // The first output may differ from the source text, since members are sorted and escapes
        // normalised, but writing it again must give the same bytes.
        EXPECT_EQ(write(again), once);
    }
}
