#pragma once
// Small text helpers shared across the game.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Appends the non-empty pieces of `text` between `separator` characters to
// `out`, in order and untrimmed: "CN,,US," gives CN and US.
void getSeparateString(std::string_view text, char separator, std::vector<std::string>& out);

// The leading decimal number of a text, as strtoll reads it (leading blanks and
// a sign allowed); 0 when the text does not start with a number. Out-of-range
// values saturate.
std::int64_t parseLeadingInt64(std::string_view text);
// The same, saturated to 32 bits.
std::int32_t parseLeadingInt32(std::string_view text);
