#pragma once
// The remote configuration: the advertising switch and placements, the
// ad-network order per ad type, the recorded-opponent videos, the bulletin,
// the lucky box, the characters an advertisement unlocks and the random-match
// button. Fetched after every log-in; the defaults hold until it arrives.
//
// Main thread only, except getAdsProrityOrder, which any thread may call.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/data/Value.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// One advertising placement.
struct KxAdsItem {
    bool on = false;
    std::int32_t frequent = 0;
    std::int32_t gender = 0;             // players of this sex are excluded
    std::vector<std::string> countries;  // players of these countries are excluded
};

// One recorded opponent.
struct KxBotVideo {
    std::int32_t index = 0;
    std::string name;
    std::int32_t gender = 0;
    std::string country;
    std::string city;
    double lat = 0.0;
    double lon = 0.0;
    std::int32_t level = 0;
    std::int32_t win = 0;
    std::int32_t coin = 0;
    std::int32_t mask = 0;
    std::string url;
    std::string avatar;
};

// Recorded-opponent videos.
struct KxBotConfig {
    bool on = false;
    std::int32_t frequentInit = 0;    // random-match count at which the first video is due
    std::int32_t frequentNormal = 0;  // random matches between two videos
    std::int32_t gender = 0;
    std::vector<std::string> countries;
    std::vector<KxBotVideo> videos;   // still to be offered, in file order
};

// The bulletin web page.
struct KxBulletin {
    std::int32_t version = 0;
    bool on = false;
    std::int32_t popup = 0;  // 0 none, 1 until opened in this version, 2 once per run
    std::map<std::string, std::string> urls;  // country code → page; "all" is the fallback
};

// The lucky box.
struct KxLuckyBoxConfig {
    std::int32_t countdown = 30;  // seconds between two claims
    bool loaded = false;          // a lucky-box section has been applied
    engine::Value luckyChance;    // the prize chance table, kept whole
};

// The random-match button.
struct KxRandomBtnConfig {
    bool on = true;
    std::int32_t gender = -1;  // -1 excludes nobody
    std::vector<std::string> countries;
};

class KxAdsConfig {
public:
    // Starts one fetch of the configuration file.
    static void getConfig();
    static KxAdsConfig* getInstance();

    KxAdsConfig();
    KxAdsConfig(const KxAdsConfig& other);
    KxAdsConfig& operator=(const KxAdsConfig& other);

    bool IsAdsOn() const { return adsOn; }
    KxAdsItem& getBannerConfig() { return bannerConfig; }
    KxAdsItem& getInterstitialConfig() { return interstitialConfig; }
    KxBotConfig& getBotConfig() { return botConfig; }
    KxBulletin& getBulletinConfig() { return bulletinConfig; }
    KxLuckyBoxConfig& getLuckyBoxConfig() { return luckyBoxConfig; }
    KxRandomBtnConfig& getRandomBtnConfig() { return randomBtnConfig; }
    const KxAdsItem& getBannerConfig() const { return bannerConfig; }
    const KxAdsItem& getInterstitialConfig() const { return interstitialConfig; }
    const KxBotConfig& getBotConfig() const { return botConfig; }
    const KxBulletin& getBulletinConfig() const { return bulletinConfig; }
    const KxLuckyBoxConfig& getLuckyBoxConfig() const { return luckyBoxConfig; }
    const KxRandomBtnConfig& getRandomBtnConfig() const { return randomBtnConfig; }

    // True when code equals one entry exactly.
    static bool findCountry(const std::string& code, const std::vector<std::string>& list);
    // Removes the video at that position; a position outside the list does nothing.
    void removeBotVieoWithIndex(int position);
    // The ad-network order of an ad type, empty when there is none. Any thread.
    std::string getAdsProrityOrder(int type) const;
    // Appends the non-empty pieces of text between separators to list.
    static void getSeparateString(const std::string& text, char separator, std::vector<std::string>& list);

    // Applies a parsed configuration file; sections that are absent or not
    // objects leave their part as it was.
    void applyConfig(const engine::Value& root);

    std::vector<std::int32_t> unlockIds;
    // The same list under the name the shop uses.
    std::vector<std::int32_t>& unlockPetIds = unlockIds;

private:
    using PriorityTable = std::map<std::int32_t, std::string>;

    void applyAdConfig(const engine::Value& section);
    void applyBotConfig(const engine::Value& section);
    void applyBulletinConfig(const engine::Value& section);
    void applyLuckyBoxConfig(const engine::Value& section);
    void applyUnlockConfig(const engine::Value& section);
    void applyRandomBtnConfig(const engine::Value& section);
    void publishPriority(std::shared_ptr<const PriorityTable> table);

    static KxAdsConfig* mConfig;

    // Replaced whole by the main thread; readers on other threads take a copy
    // of the pointer under the lock and read the table outside it.
    mutable std::mutex priorityMutex_;
    std::shared_ptr<const PriorityTable> adsPriority;

    bool adsOn = false;
    KxAdsItem bannerConfig;
    KxAdsItem interstitialConfig;
    KxBotConfig botConfig;
    KxBulletin bulletinConfig;
    KxLuckyBoxConfig luckyBoxConfig;
    KxRandomBtnConfig randomBtnConfig;
};

// The request of one configuration fetch. It keeps itself alive until its
// completion has run.
class AdsConfigReq : public engine::Ref {
public:
    AdsConfigReq() = default;

    // GET of the configuration file on the game-API host.
    void getConfig();
    void onRequestComplete(engine::HttpClient* client, engine::HttpResponse* response);

protected:
    ~AdsConfigReq() override = default;
};
