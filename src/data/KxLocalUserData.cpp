/*
 * Reads and writes small per-player settings straight through the settings store. Each access
 * builds its key from the current user id, so nothing is cached and a change of log-in takes
 * effect on the next call.
 */
#include "src/data/KxLocalUserData.h"

#include "engine/data/UserDefaults.h"
#include "src/data/KxDataHooks.h"
#include "src/util/StringUtil.h"

namespace {

engine::UserDefaults& store() { return KxDataHooks::get().userDefaults(); }

constexpr int kAnyPartner = 3;

}  // namespace

// With no id hook, or an empty id, the key ends in a bare "_" and such sessions share one set of
// values.
std::string KxLocalUserData::userKey(const char* prefix) {
    return std::string(prefix) + "_" + KxDataHooks::get().ownUserId();
}

void KxLocalUserData::saveGetRewardsTime(std::int32_t seconds) {
    // Shifting the unsigned form keeps the byte order fixed for negative values too: 258 is stored
    // as 02 01 00 00.
    auto u = static_cast<std::uint32_t>(seconds);
    char bytes[4] = {static_cast<char>(u & 0xff), static_cast<char>((u >> 8) & 0xff),
                     static_cast<char>((u >> 16) & 0xff), static_cast<char>((u >> 24) & 0xff)};
    store().setData(userKey("getRewardsTime"), std::string_view(bytes, 4));
}

std::int32_t KxLocalUserData::getGetRewardsTime() {
    std::string blob = store().getData(userKey("getRewardsTime"));
    if (blob.size() < 4) return 0;
    std::uint32_t u = 0;
    // Starts at the most significant byte. The cast to unsigned char stops a byte above 0x7f from
    // spreading its sign over the higher bits.
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(blob[i]);
    return static_cast<std::int32_t>(u);
}

void KxLocalUserData::saveBulletinConfigVer(int version) { store().setInt(userKey("bulletinConfigVer"), version); }

int KxLocalUserData::getBulletinConfigVer() { return store().getInt(userKey("bulletinConfigVer")); }

void KxLocalUserData::saveOpenBulletin(bool opened) { store().setBool(userKey("openBulletin"), opened); }

bool KxLocalUserData::getOpenBulletin() { return store().getBool(userKey("openBulletin")); }

// Appends without looking for duplicates, so an index added twice is listed twice.
void KxLocalUserData::addViewedVideo(int index) {
    std::string key = userKey("viewedVideo");
    std::string text = store().getString(key);
    text += std::to_string(index);
    text += ',';
    store().setString(key, text);
}

std::vector<int> KxLocalUserData::getViewedVideoIndex() {
    std::vector<std::string> pieces;
    getSeparateString(store().getString(userKey("viewedVideo")), ',', pieces);
    std::vector<int> out;
    out.reserve(pieces.size());
    for (const std::string& p : pieces) out.push_back(parseLeadingInt32(p));
    return out;
}

void KxLocalUserData::saveMatchSetingIndex(int setting) { store().setInt(userKey("matchSetIndex"), setting); }

int KxLocalUserData::getMatchSetingIndex() {
    int v = store().getInt(userKey("matchSetIndex"));
    return v == 0 ? kAnyPartner : v;
}
