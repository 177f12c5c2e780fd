#pragma once
// Emoji forms of peer messages. The Java side writes a character outside the
// basic plane as two 3-byte surrogate sequences (ED A0..AF xx ED B0..BF xx);
// the peer channel carries the 4-byte UTF-8 form (F0 ...).
//
// Both functions copy every other byte unchanged, write the number of bytes
// produced to *outLength and return 0. The output buffer must hold 2n + 1
// bytes for n input bytes; the caller puts the zero byte after the output.
//
// Incoming pairs are computed for U+10000 to U+1FFFF only, which is what the
// opponent's phone does as well: F0 A0 80 80 (U+20000) is copied unchanged
// and F0 B0 80 80 becomes the pair of U+10000.
#include <cstddef>
#include <string>
#include <string_view>

int unicode_android_to_iphone(const char* input, std::size_t length, char* output, std::size_t* outLength);
int unicode_iphone_to_android(const char* input, std::size_t length, char* output, std::size_t* outLength);

// The same conversions over whole texts.
std::string unicodeAndroidToIphone(std::string_view text);
std::string unicodeIphoneToAndroid(std::string_view text);
