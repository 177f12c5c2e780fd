/*
 * Reads and fills short texts byte by byte, keeping no state between calls.
 */
#include "src/lobby/KxLuckyBoxText.h"

#include <cstring>

bool kxParseDecimalText(std::string_view text, long long& out) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    // A lone "-" ends here too, with no digit after the sign.
    if (i == text.size()) return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        const int digit = c - '0';
        // Digits of a negative number are subtracted, so -9223372036854775808 is accepted although
        // its positive form would overflow.
        if (__builtin_mul_overflow(value, 10, &value) ||
            __builtin_add_overflow(value, negative ? -digit : digit, &value)) {
            return false;
        }
    }
    out = value;
    return true;
}

std::string kxLuckyBoxTipText(const std::string& format, long long seconds) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        std::size_t j = i + 1;
        if (j < format.size() && format[j] == '%') {  // a literal percent sign
            i = j;
            continue;
        }
        while (j < format.size() && std::strchr("-+ #0123456789.'hlLqjzt", format[j])) ++j;
        if (j < format.size() && std::strchr("diuoxX", format[j])) {
            // Flags and width go with the conversion: "in %5ld s" with 30 gives "in 30 s".
            return format.substr(0, i) + std::to_string(seconds) + format.substr(j + 1);
        }
        // The loop's ++i resumes at j, so in "%s %d" the "%d" is still found.
        i = j - 1;
    }
    return format;
}
