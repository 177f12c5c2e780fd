/*
 * Splits text on a separator and reads the decimal number at its start. The 32-bit reader narrows
 * the result of the 64-bit one, so both accept the same texts.
 */
#include "src/util/StringUtil.h"

#include <cstdlib>
#include <limits>

void getSeparateString(std::string_view text, char separator, std::vector<std::string>& out) {
    while (!text.empty()) {
        std::size_t at = text.find(separator);
        std::string_view piece = text.substr(0, at);
        if (!piece.empty()) out.emplace_back(piece);
        // The last piece has no separator after it; npos + 1 would wrap to 0 and the loop would
        // never end.
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
}

std::int64_t parseLeadingInt64(std::string_view text) {
    // strtoll needs a terminated text; numbers are short, so copy a bounded prefix.
    std::string copy(text.substr(0, 64));
    long long v = std::strtoll(copy.c_str(), nullptr, 10);
    return static_cast<std::int64_t>(v);
}

std::int32_t parseLeadingInt32(std::string_view text) {
    std::int64_t v = parseLeadingInt64(text);
    // Clamped before the cast: 3000000000 gives 2147483647.
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}
