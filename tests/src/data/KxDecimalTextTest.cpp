/*
 * Checks that kxLeadingDouble reads the number at the front of a text, ignoring leading blanks and
 * trailing letters, and gives 0 for no number, "nan" and 1e999.
 */
#include "src/data/KxDecimalText.h"

#include <gtest/gtest.h>

namespace {

TEST(KxDecimalTextTest, LeadingFraction) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"30.5", 30.5},  {"-97.25", -97.25}, {"  12", 12.0},  {"+4.5", 4.5},  {"1e3", 1000.0},
        {"7abc", 7.0},   {"", 0.0},          {"abc", 0.0},    {"+-5", 0.0},   {"1e999", 0.0},
        {"nan", 0.0},    {"-", 0.0},         {".5", 0.5},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(kxLeadingDouble(c.text), c.value) << c.text;
}

}  // namespace
