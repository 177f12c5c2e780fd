/*
 * Fetches the remote configuration as JSON and spreads its sections over the fields the game
 * reads. getConfig starts a request whose completion parses the body and gives it to applyConfig
 * on the shared instance, which picks one apply method per section key. The ad section needs the
 * player's own country and the video section the list of viewed videos, so both are judged as they
 * stand when the file is applied; later changes count only at the next fetch. The ad-order table
 * is the one part shared between threads: it is never edited after publishing, only replaced.
 */
#include "src/data/KxAdsConfig.h"

#include <algorithm>
#include <utility>

#include "engine/data/Json.h"
#include "engine/http/HttpClient.h"
#include "src/data/KxDecimalText.h"
#include "src/data/KxLocalUserData.h"
#include "src/data/KxUserAddressData.h"
#include "src/net/KxRequestFrame.h"
#include "src/net/KxServerSettings.h"
#include "src/util/StringUtil.h"

namespace {

// An object "onoff" whose text "android" is exactly "on".
bool onSwitch(const engine::Value& section) {
    return section["onoff"]["android"].asString() == "on";
}

// Empty pieces are dropped, so "US,,CA" gives the two entries "US" and "CA".
std::vector<std::string> countryList(const engine::Value& filter) {
    std::vector<std::string> list;
    getSeparateString(filter["country"].asString(), ',', list);
    return list;
}

// For fields the file carries as text, such as "12"; fields read with asInt32 do not pass through
// here.
int decimal(const engine::Value& v) { return parseLeadingInt32(v.asString()); }

}  // namespace

KxAdsConfig* KxAdsConfig::mConfig = nullptr;

// The creation takes no lock and so relies on the main-thread rule of the class.
KxAdsConfig* KxAdsConfig::getInstance() {
    if (!mConfig) mConfig = new KxAdsConfig();
    return mConfig;
}

// The pointer is not kept here: the request gives up its own reference at the end of
// onRequestComplete.
void KxAdsConfig::getConfig() {
    (new AdsConfigReq())->getConfig();
}

// Starting with an empty table rather than a null pointer lets getAdsProrityOrder search it
// without a test before the first fetch has arrived.
KxAdsConfig::KxAdsConfig() : adsPriority(std::make_shared<const PriorityTable>()) {}

// Written by hand because a mutex cannot be copied. unlockPetIds is left out of the list on
// purpose of its default initialiser, which binds it to this object's own unlockIds and not to the
// other's. The table pointer starts out empty and is taken over in the body, where the other
// object's lock is held.
KxAdsConfig::KxAdsConfig(const KxAdsConfig& other)
    : unlockIds(other.unlockIds),
      adsPriority(std::make_shared<const PriorityTable>()),
      adsOn(other.adsOn),
      bannerConfig(other.bannerConfig),
      interstitialConfig(other.interstitialConfig),
      botConfig(other.botConfig),
      bulletinConfig(other.bulletinConfig),
      luckyBoxConfig(other.luckyBoxConfig),
      randomBtnConfig(other.randomBtnConfig) {
    std::lock_guard<std::mutex> lock(other.priorityMutex_);
    adsPriority = other.adsPriority;
}

KxAdsConfig& KxAdsConfig::operator=(const KxAdsConfig& other) {
    if (this == &other) return *this;
    unlockIds = other.unlockIds;
    adsOn = other.adsOn;
    bannerConfig = other.bannerConfig;
    interstitialConfig = other.interstitialConfig;
    botConfig = other.botConfig;
    bulletinConfig = other.bulletinConfig;
    luckyBoxConfig = other.luckyBoxConfig;
    randomBtnConfig = other.randomBtnConfig;
    // The two locks are taken one after the other, never together, so two objects assigned to each
    // other on different threads cannot block each other here.
    std::shared_ptr<const PriorityTable> table;
    {
        std::lock_guard<std::mutex> lock(other.priorityMutex_);
        table = other.adsPriority;
    }
    publishPriority(std::move(table));
    return *this;
}

bool KxAdsConfig::findCountry(const std::string& code, const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// Takes a place in the list, not the index field of a video. The videos behind it move down by
// one, so after removing position 1 the former position 2 is found at 1.
void KxAdsConfig::removeBotVieoWithIndex(int position) {
    std::vector<KxBotVideo>& videos = botConfig.videos;
    if (position < 0 || static_cast<std::size_t>(position) >= videos.size()) return;
    videos.erase(videos.begin() + position);
}

std::string KxAdsConfig::getAdsProrityOrder(int type) const {
    // This copy of the pointer keeps the table alive while it is searched, even if the main thread
    // publishes a new one meanwhile.
    std::shared_ptr<const PriorityTable> table;
    {
        std::lock_guard<std::mutex> lock(priorityMutex_);
        table = adsPriority;
    }
    auto it = table->find(type);
    return it == table->end() ? std::string() : it->second;
}

void KxAdsConfig::publishPriority(std::shared_ptr<const PriorityTable> table) {
    std::lock_guard<std::mutex> lock(priorityMutex_);
    adsPriority.swap(table);
    // The old table is freed outside the lock, by the last reader holding it.
}

void KxAdsConfig::getSeparateString(const std::string& text, char separator,
                                    std::vector<std::string>& list) {
    ::getSeparateString(text, separator, list);
}

void KxAdsConfig::applyConfig(const engine::Value& root) {
    struct Section {
        const char* key;
        void (KxAdsConfig::*apply)(const engine::Value&);
    };
    static const Section kSections[] = {
        {"ad_config", &KxAdsConfig::applyAdConfig},
        {"random_video_config", &KxAdsConfig::applyBotConfig},
        {"bbs_config", &KxAdsConfig::applyBulletinConfig},
        {"lucky_box_config", &KxAdsConfig::applyLuckyBoxConfig},
        {"unlock_config", &KxAdsConfig::applyUnlockConfig},
        {"random_btn_config", &KxAdsConfig::applyRandomBtnConfig},
    };
    for (const Section& s : kSections) {
        const engine::Value& section = root[s.key];
        if (section.isObject()) (this->*s.apply)(section);
    }
}

// A placement missing from the section keeps its earlier values, but the order table is replaced
// as a whole: an ad type absent from the new array loses its order, and an empty array leaves
// none.
void KxAdsConfig::applyAdConfig(const engine::Value& section) {
    adsOn = onSwitch(section);
    const std::pair<const char*, KxAdsItem*> placements[] = {
        {"ad_banner_top", &bannerConfig},
        {"ad_interstitial", &interstitialConfig},
    };
    for (const auto& [key, item] : placements) {
        const engine::Value& p = section[key];
        if (!p.isObject()) continue;
        item->on = onSwitch(p);
        item->frequent = p["frequent"].asInt32();
        item->gender = p["filter"]["gender"].asInt32();
        item->countries = countryList(p["filter"]);
    }
    const engine::Value& priority = section["ad_priority"];
    if (priority.isArray()) {
        const std::string country = KxUserAddressData::getInstance()->getSelfAddress().country;
        auto table = std::make_shared<PriorityTable>();
        for (const engine::Value& e : priority.asArray()) {
            std::string order = e["order"].asString();
            const engine::Value& byCountry = e["order_country"];
            // An entry for the player's country replaces the general order. With order "a,b" and
            // order_country {"US": "b,a"}, a player in US gets "b,a" and a player elsewhere "a,b".
            if (const engine::Value* own = byCountry.isObject() ? byCountry.find(country) : nullptr) {
                order = own->asString();
            }
            // The first entry of a type wins.
            table->emplace(e["type"].asInt32(), std::move(order));
        }
        publishPriority(std::move(table));
    }
}

void KxAdsConfig::applyBotConfig(const engine::Value& section) {
    botConfig.on = onSwitch(section);
    botConfig.frequentInit = section["frequent_init"].asInt32();
    botConfig.frequentNormal = section["frequent_normal"].asInt32();
    botConfig.gender = section["filter"]["gender"].asInt32();
    botConfig.countries = countryList(section["filter"]);
    // The list is built anew from the file, so videos removed since the last fetch come back
    // unless their index is among the viewed ones.
    botConfig.videos.clear();
    const std::vector<int> viewed = KxLocalUserData::getViewedVideoIndex();
    for (const engine::Value& e : section["videos"].asArray()) {
        KxBotVideo video;
        video.index = decimal(e["index"]);
        // Videos already viewed are left out, so a video's position in the list can differ from
        // its index: with 1 viewed, the file's indexes 1, 2, 3 leave 2 at position 0.
        if (std::find(viewed.begin(), viewed.end(), video.index) != viewed.end()) continue;
        video.name = e["name"].asString();
        video.gender = decimal(e["gender"]);
        video.country = e["country"].asString();
        video.city = e["city"].asString();
        video.lat = kxLeadingDouble(e["lat"].asString());
        video.lon = kxLeadingDouble(e["lon"].asString());
        video.level = decimal(e["level"]);
        video.win = decimal(e["win"]);
        video.coin = decimal(e["coin"]);
        video.mask = decimal(e["mask"]);
        video.url = e["url"].asString();
        video.avatar = e["avatar"].asString();
        botConfig.videos.push_back(std::move(video));
    }
}

void KxAdsConfig::applyBulletinConfig(const engine::Value& section) {
    KxBulletin& b = bulletinConfig;
    b.on = onSwitch(section);
    const std::string& popup = section["popup"].asString();
    // Texts other than "off" and "first", the empty one included, count as once per run.
    b.popup = popup == "off" ? 0 : popup == "first" ? 1 : 2;
    b.version = decimal(section["version"]);
    // A new version makes the bulletin count as unopened again. With 3 stored and 4 in the file,
    // the flag is reset and 4 stored; the next fetch finds 4 equal and leaves the flag alone. In
    // the other popup modes the stored version stays as it is.
    if (b.popup == 1 && b.version != KxLocalUserData::getBulletinConfigVer()) {
        KxLocalUserData::saveOpenBulletin(false);
        KxLocalUserData::saveBulletinConfigVer(b.version);
    }
    b.urls.clear();
    for (const engine::Value::Member& m : section["urls"].asObject()) {
        b.urls[m.key] = m.value.asString();
    }
}

void KxAdsConfig::applyLuckyBoxConfig(const engine::Value& section) {
    luckyBoxConfig.countdown = section["countdown"].asInt32();
    luckyBoxConfig.loaded = true;
    // Copied out, because the parsed document lives only as long as the applyConfig call.
    luckyBoxConfig.luckyChance = section["lucky_chance"];
}

void KxAdsConfig::applyUnlockConfig(const engine::Value& section) {
    unlockIds.clear();
    for (const engine::Value& e : section["id"].asArray()) unlockIds.push_back(e.asInt32());
}

void KxAdsConfig::applyRandomBtnConfig(const engine::Value& section) {
    randomBtnConfig.on = onSwitch(section);
    randomBtnConfig.gender = section["filter"]["gender"].asInt32();
    randomBtnConfig.countries = countryList(section["filter"]);
}

void AdsConfigReq::getConfig() {
    // The callback holds a bare this, which stays valid because the request's own reference is
    // dropped only in onRequestComplete.
    kxnet::send(kRemoteConfigUrl(), kxnet::Method::Get, {}, kxnet::FourthHeader::None,
                [this](engine::HttpClient* client, engine::HttpResponse* response) {
                    onRequestComplete(client, response);
                });
}

void AdsConfigReq::onRequestComplete(engine::HttpClient*, engine::HttpResponse* response) {
    // After a failed request or a status other than 200 the settings stay as they were; there is
    // no retry here.
    if (response && response->succeeded() && response->responseCode() == 200) {
        KxAdsConfig::getInstance()->applyConfig(engine::Json::parse(response->body()));
    }
    // Runs on success and failure alike, and must stay last, since it may destroy this object.
    release();
}
