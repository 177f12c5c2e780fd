/*
 * Pins down the text helpers through tables of inputs and expected results. Splitting drops empty
 * pieces but keeps spaces and appends to the output list; number parsing stops at the first
 * character that does not fit and clamps instead of wrapping.
 */
#include "src/util/StringUtil.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Pieces = std::vector<std::string>;

TEST(GetSeparateString, KeepsNonEmptyPiecesInOrderUntrimmed) {
    struct Case {
        std::string text;
        char sep;
        Pieces expected;
    } cases[] = {
        {"CN,,US,", ',', {"CN", "US"}},
        {"", ',', {}},
        {",,,", ',', {}},
        {"CN", ',', {"CN"}},
        {",CN", ',', {"CN"}},
        {"CN, US", ',', {"CN", " US"}},
        {"a;b,c;", ';', {"a", "b,c"}},
        {std::string("a\0b,c", 5), ',', {std::string("a\0b", 3), "c"}},
    };
    // A fresh list for each case is needed because the splitter appends. The case with an explicit
    // length of 5 holds a zero byte, which must be treated as an ordinary character and not as the
    // end.
    for (const Case& c : cases) {
        Pieces out;
        getSeparateString(c.text, c.sep, out);
        EXPECT_EQ(out, c.expected) << "text: " << c.text;
    }
}

TEST(GetSeparateString, AppendsToWhatTheListHolds) {
    Pieces out{"first"};
    getSeparateString("a,b", ',', out);
    EXPECT_EQ(out, (Pieces{"first", "a", "b"}));
}

TEST(ParseLeadingInt, ReadsTheLeadingDecimalNumber) {
    struct Case {
        std::string text;
        std::int64_t expected;
    } cases[] = {
        {"", 0}, {"abc", 0}, {"12", 12}, {"12abc", 12}, {" 7", 7}, {"-3", -3}, {"+4", 4},
        {"1700000000123", 1700000000123LL}, {"99999999999999999999999", std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases) EXPECT_EQ(parseLeadingInt64(c.text), c.expected) << c.text;
    // Five billion does not fit in 32 bits, so the result sticks at the limit on the matching
    // side; wrapping would give 705032704.
    EXPECT_EQ(parseLeadingInt32("5000000000"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(parseLeadingInt32("-5000000000"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(parseLeadingInt32("42,"), 42);
}

}  // namespace
