// When the core module shows advertisements, the bulletin and recorded
// opponent videos, read from the remote configuration, the own place card and
// the stored counters.
#include <cstdint>

#include "engine/base/Random.h"
#include "src/core/PindrokeModule.h"
#include "src/core/android/PindrokeInterfaceAndroid.h"
#include "src/data/KxAdsConfig.h"
#include "src/data/KxClearData.h"
#include "src/data/KxLocalUserData.h"
#include "src/data/KxModuleLinks.h"
#include "src/data/KxUserAddressData.h"

namespace {

// Decides whether a banner, interstitial, bulletin or recorded video may show, then hands the
// showing to the bridge. Banner, interstitial and recorded video share the check of switch,
// country and sex, and each adds its own counter rule. The recorded video takes two steps:
// getBotVideoUrl picks an entry and leaves its position in KxClearData::mRandVideoIndex, and
// playBotVideo reads that position, so the choice must come first.
KxAdsConfig& config() { return *KxAdsConfig::getInstance(); }
const KxUserAddress& ownCard() { return KxUserAddressData::getInstance()->getSelfAddress(); }

// Both the country list and the gender name who is left out: a player whose country is found in
// the list, or whose sex equals gender, is refused.
bool openToPlayer(bool on, const std::vector<std::string>& countries, std::int32_t gender) {
    const KxUserAddress& card = ownCard();
    return on && !KxAdsConfig::findCountry(card.country, countries) && card.sex != gender;
}

bool openToPlayer(const KxAdsItem& item) { return openToPlayer(item.on, item.countries, item.gender); }

// A frequency below 1 never shows the placement by rule.
bool isMultipleOf(int count, int frequent) { return frequent >= 1 && count % frequent == 0; }

constexpr int kMalePartnersOnly = 1;

}  // namespace

void PindrokeModule::initAdsPolicy() {
    // Looks the instance up at each call instead of capturing this, so the stored function answers
    // false when there is no module.
    KxModuleLinks::get().adIsReady = [](int adType) {
        PindrokeModule* module = existingInstance();
        return module && module->adIsReady(adType);
    };
}

void PindrokeModule::showBannerAds() {
    KxAdsConfig& ads = config();
    if (!ads.IsAdsOn() || !openToPlayer(ads.getBannerConfig())) return;
    // With frequent 3, log-in counts 3 and 6 pass and 4 does not.
    if (!isMultipleOf(KxClearData::instance()->getLoginTimes(), ads.getBannerConfig().frequent)) return;
    bridge->showBannerAds();
}

void PindrokeModule::hideBannerAds() { bridge->hideBannerAds(); }

bool PindrokeModule::showInterstitial(int placement, bool force) {
    KxAdsConfig& ads = config();
    if (!ads.IsAdsOn()) return false;
    // A forced call skips the country, sex and frequency rules and leaves the match counter alone,
    // but the general switch above still stops it.
    if (force) {
        bridge->showInterstitial(placement);
        return true;
    }
    const KxAdsItem& item = ads.getInterstitialConfig();
    if (!openToPlayer(item)) return false;
    KxClearData* data = KxClearData::instance();
    if (!isMultipleOf(data->getMatchTimes(), item.frequent)) return false;
    // Starts the count towards the next unforced interstitial again.
    data->setMatchTimes(0);
    bridge->showInterstitial(placement);
    return true;
}

bool PindrokeModule::adIsReady(int adType) {
    if (!config().IsAdsOn()) return false;
    return bridge->adIsReady(adType);
}

void PindrokeModule::showBulletin() {
    const KxBulletin& bulletin = config().getBulletinConfig();
    if (!bulletin.on) return;
    const std::string& country = ownCard().country;
    if (!country.empty()) {
        auto own = bulletin.urls.find(country);
        // An empty URL for the own country counts as none, so the "all" entry below is tried.
        if (own != bulletin.urls.end() && !own->second.empty()) {
            bridge->showBulletin(own->second);
            return;
        }
    }
    auto all = bulletin.urls.find("all");
    if (all != bulletin.urls.end() && !all->second.empty()) bridge->showBulletin(all->second);
}

void PindrokeModule::hideBulletin() { bridge->hideBulletin(); }

std::string PindrokeModule::getBotVideoUrl() {
    const KxBotConfig& bots = config().getBotConfig();
    if (!openToPlayer(bots.on, bots.countries, bots.gender)) return std::string();
    KxClearData* data = KxClearData::instance();
    // Counters are stored values: their difference is taken wide.
    const std::int64_t randTimes = data->getRandTimes();
    const std::int64_t lastShown = data->getLastShowRandTime();
    const std::size_t count = bots.videos.size();
    if (count == 0) return std::string();
    // With frequentInit 3 and frequentNormal 10, the first video is due at exactly 3; once shown
    // there, the next is due from 13. If the 3 was missed, the first waits until 10.
    const bool due = (randTimes == bots.frequentInit && lastShown == 0) || randTimes - lastShown >= bots.frequentNormal;
    if (!due) return std::string();
    const std::uint32_t position = engine::arc4random() % static_cast<std::uint32_t>(count);
    const KxBotVideo& video = bots.videos[position];
    if (video.url.empty()) return std::string();
    if (KxLocalUserData::getMatchSetingIndex() == kMalePartnersOnly) return std::string();
    KxClearData::mRandVideoIndex = static_cast<int>(position);
    return video.url;
}

void PindrokeModule::playBotVideo(const std::string& /*unused*/) {
    KxAdsConfig& ads = config();
    const int position = KxClearData::mRandVideoIndex;
    const std::vector<KxBotVideo>& videos = ads.getBotConfig().videos;
    if (position < 0 || static_cast<std::size_t>(position) >= videos.size()) return;
    // A copy, since the entry is removed from the list below.
    const KxBotVideo video = videos[position];
    if (video.url.empty()) return;
    KxClearData* data = KxClearData::instance();
    // The gap of frequentNormal is measured from here, so only a video that was really played
    // moves it, not one merely offered.
    data->setLastShowRandTime(data->getRandTimes());
    KxLocalUserData::addViewedVideo(video.index);
    bridge->playBotVideo(video.url);
    data->botVideoUrl = video.url;
    // Not offered again before the configuration is loaded anew.
    ads.removeBotVieoWithIndex(position);
}

void PindrokeModule::stopBotVideo() {
    KxClearData::instance()->botVideoUrl.clear();
    bridge->stopBotVideo();
}
