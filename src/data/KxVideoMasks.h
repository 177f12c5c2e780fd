#pragma once
// The video privacy masks: index 0 none, 1 to 3 a picture over the video.
#include <array>

inline constexpr int kVideoMaskCount = 3;
// The overlay picture of mask index i is kMaskOverlayPictures[i - 1].
inline constexpr std::array<const char*, kVideoMaskCount> kMaskOverlayPictures = {"sp_mogu00.png", "sp_mogu01.png",
                                                                                  "sp_mogu02.png"};

// The overlay picture of a mask index, or null for none and for an index from
// outside (stored or received) that is not 1..3.
inline constexpr const char* kxMaskOverlayPicture(long long maskIndex) {
    return maskIndex >= 1 && maskIndex <= kVideoMaskCount ? kMaskOverlayPictures[maskIndex - 1] : nullptr;
}
