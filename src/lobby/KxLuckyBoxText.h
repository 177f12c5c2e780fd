#pragma once
// Texts of the lucky box.
#include <string>
#include <string_view>

// A decimal text of a whole number ("1700000000123", "-5"), read into out;
// false, leaving out alone, for an empty text, any other byte, or a number
// outside 64 bits.
bool kxParseDecimalText(std::string_view text, long long& out);

// The wait message: the first integer conversion of the localized format
// ("%d", "%ld", "%5i", ...) replaced by the number; every other byte, other
// conversions included, shown as it stands. The format is never handed to printf.
std::string kxLuckyBoxTipText(const std::string& format, long long seconds);
