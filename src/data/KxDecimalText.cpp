/*
 * Reads a leading decimal number with std::from_chars, which ignores the locale, after trimming
 * what it would refuse.
 */
#include "src/data/KxDecimalText.h"

#include <charconv>
#include <cmath>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    return text.substr(i);
}

}  // namespace

double kxLeadingDouble(std::string_view text) {
    text = skipBlanks(text);
    // from_chars takes a minus but no plus. Without the second test "+-5" would read as -5 instead
    // of 0.0.
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text[0] == '-') return 0.0;
    }
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                     std::chars_format::general);
    (void)end;
    // "1e999" fails as out of range, and "inf" or "nan" parse but are not finite; all give 0.0.
    if (ec != std::errc() || !std::isfinite(value)) return 0.0;
    return value;
}
