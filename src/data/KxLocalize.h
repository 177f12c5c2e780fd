#pragma once
// The text region, the region's text table and the region's picture names.
//
// Main thread only, except getRegion, which any thread may call.
#include <cstdint>
#include <string>

// 0 Chinese, 1 English, 2 Arabic; -1 while no region is set.
using KxRegion = std::int32_t;

inline constexpr KxRegion kRegionUnset = -1;
inline constexpr KxRegion kRegionChinese = 0;
inline constexpr KxRegion kRegionEnglish = 1;
inline constexpr KxRegion kRegionArabic = 2;

class KxLocalize {
public:
    // Switches the region and loads its text table; -1 or the current region
    // change nothing. A table that is missing or unreadable loads empty.
    static void setRegion(KxRegion region);
    static KxRegion getRegion();

    // The current table's text for the key; the empty text when there is none.
    // Valid until the next region change.
    static const std::string& locString(const std::string& key);
    // The base name followed by the region's suffix ("_cn.png", "_ar.png", else "_en.png").
    static std::string locPictureFile(const std::string& baseName);

    // The table file of a region.
    static const char* tableFile(KxRegion region);

    // Tests: back to no region and no table.
    static void reset();
};
