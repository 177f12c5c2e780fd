#pragma once
// Settings of the logged-in player, kept in the settings store under keys that
// end in "_" and the own user id. No in-memory copy; writes are not flushed.
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

class KxLocalUserData {
public:
    KxLocalUserData() = delete;

    // Time of the last lucky-box prize, seconds since 1970 (a 4-byte blob,
    // least significant byte first); 0 when missing or shorter than 4 bytes.
    static void saveGetRewardsTime(std::int32_t seconds);
    static std::int32_t getGetRewardsTime();

    static void saveBulletinConfigVer(int version);
    static int getBulletinConfigVer();

    static void saveOpenBulletin(bool opened);
    static bool getOpenBulletin();

    // Recorded opponent videos already shown, as "4,0," and so on.
    static void addViewedVideo(int index);
    static std::vector<int> getViewedVideoIndex();

    // MatchSetting: 1 male partners only, 2 female only, 3 anyone (a stored 0 reads as 3).
    static void saveMatchSetingIndex(int setting);
    static int getMatchSetingIndex();

    // The key for a format ending in "_%s" (its prefix given here) and the own user id.
    static std::string userKey(const char* prefix);
};
