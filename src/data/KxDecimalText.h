#pragma once
// Fractions that the game server writes as decimal texts ("lat":"30.5").
#include <string_view>

// The leading decimal fraction of a text ("30.5", "-7", "1e3"), as atof reads
// it; no number gives 0.0.
double kxLeadingDouble(std::string_view text);
