// Pass-throughs to the shell, the client version, the version check, the
// opponent-frame guard and the purchase of goods with coins.
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/scene/Director.h"
#include "src/core/GameServerLiserner.h"
#include "src/core/PindrokeModule.h"
#include "src/core/android/PindrokeInterfaceAndroid.h"
#include "src/data/KxClearData.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxUserData.h"
#include "src/net/KxUploadDataRequest.h"
#include "src/screens/KxBuyWaitingLayer.h"
#include "src/screens/KxMessageBox.h"
#include "src/util/Saturate.h"

namespace {

// The update-check host: TD_UPDATE_CHECK_HOST, else the build's default.
constexpr const char* kDefaultUpdateCheckHost = "update.game.invalid";

// A static inside a function is built on first use, so the lock exists even for a caller that runs
// while other globals are still being set up.
std::mutex& updateHostLock() {
    static std::mutex lock;
    return lock;
}

// The initialiser runs once, so a change to the environment after the first use has no effect. A
// variable that is set but empty counts as unset. The reference must be used only while
// updateHostLock is held.
std::string& updateHost() {
    static std::string host = [] {
        const char* env = std::getenv("TD_UPDATE_CHECK_HOST");
        return std::string(env && *env ? env : kDefaultUpdateCheckHost);
    }();
    return host;
}

}  // namespace

void PindrokeModule::setUpdateCheckHost(const std::string& host) {
    std::lock_guard<std::mutex> lock(updateHostLock());
    updateHost() = host;
}

// The result is a copy made under the lock, since a reference would be read after the lock was
// gone.
std::string PindrokeModule::getUpdateCheckHost() {
    std::lock_guard<std::mutex> lock(updateHostLock());
    return updateHost();
}

void PindrokeModule::mediaInit(bool init) { bridge->mediaInit(init); }
void PindrokeModule::mediaRelease() { bridge->mediaRelease(); }
void PindrokeModule::pauseVideo() { bridge->pauseVideo(); }
void PindrokeModule::resumeVideo() { bridge->resumeVideo(); }
void PindrokeModule::setLisernPeerVideo(bool listen) { bridge->setLisernPeerVideo(listen); }

bool PindrokeModule::getSelfVideoData(std::uint8_t*& buffer, std::int32_t& width, std::int32_t& height,
                                      std::int32_t& rotation, bool& flag) {
    return bridge->getSelfVideoData(buffer, width, height, rotation, flag);
}

bool PindrokeModule::getPeerVideoData(std::uint8_t*& buffer, std::int32_t& width, std::int32_t& height,
                                      std::int32_t& rotation, bool& flag) {
    // With no opponent the waiting frame stays in its mailbox.
    if (!hasPeer()) return false;
    return bridge->getPeerVideoData(buffer, width, height, rotation, flag);
}

// Reached from the bridge's update for a PeerVideoDataComing event, which setPeerVideoData queues
// for the first frame after setLisernPeerVideo(true).
void PindrokeModule::onPeerVideoDataComing() {
    if (listener) listener->onPeerVideoDataComing();
}

void PindrokeModule::newVersion(const std::string& url) { bridge->newVersion(url); }
void PindrokeModule::openUrl(const std::string& url) { bridge->openUrl(url); }
void PindrokeModule::gaScreen(const std::string& screen) { bridge->gaScreen(screen); }
void PindrokeModule::gaEvent(const std::string& category, const std::string& action, const std::string& label) {
    bridge->gaEvent(category, action, label);
}
void PindrokeModule::popFeedback() { bridge->popFeedback(); }
void PindrokeModule::gotoAppComment() { bridge->gotoAppComment(); }
void PindrokeModule::gotoFacebook(const std::string& socialId) { bridge->gotoFacebook(socialId); }
void PindrokeModule::shareRecordShot(const std::string& path) { bridge->shareRecordShot(path); }
std::string PindrokeModule::getShotPathWithName(const std::string& name) { return bridge->getShotPathWithName(name); }
bool PindrokeModule::getPeerVideoFrame(int value, const std::string& name) { return bridge->getPeerFrame(value, name); }
std::string PindrokeModule::getCurrentVer() { return bridge->getCurrentVersion(); }

// For a shell version of "1.2" the result is "brindolay-1.2". The version is asked of the shell on
// each call and not kept.
std::string PindrokeModule::getClientVersion() { return "brindolay-" + getInstance()->getCurrentVer(); }

// The answer comes later through onCheckVersionResult, so the callback is stored before the shell
// is asked. A second check made before the answer replaces the first callback, which is then not
// called.
void PindrokeModule::checkVersion(CheckVersionCallback callback) {
    linkRequestContext();
    checkVersionCallback = std::move(callback);
    bridge->checkVersionWithHostName(getUpdateCheckHost());
}

// A result with no callback waiting is ignored. The member is emptied before the call, so a
// callback runs once and may itself start a new checkVersion without having its new callback wiped
// afterwards.
void PindrokeModule::onCheckVersionResult(int result) {
    if (!checkVersionCallback) return;
    CheckVersionCallback callback = std::move(checkVersionCallback);
    checkVersionCallback = nullptr;
    callback(result);
}

// Works out the new totals and uploads them, while the local data stays as it was until
// uploadProductCallback sees success. With 100 gold a price of 100 leaves 0 and goes on; a price
// of 101 gives -1 and stops with the message, or silently when no scene is running.
void PindrokeModule::buyGoods(int power, int matchCards, int coins) {
    const KxUserInfo& own = KxUserData::getInstance()->getUserInfo();
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    // 64-bit so that no argument can wrap the test around.
    if (static_cast<std::int64_t>(own.gold) - coins < 0) {
        if (scene) {
            KxMessageBox::showMessage(scene, KxLocalize::locString("noEnoughGold"), false, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, false);
        }
        return;
    }
    KxBuyWaitingLayer::showWaiting();
    auto* request = new KxUploadDataRequest();
    // The totals stop at the limits of their fields rather than wrap.
    request->goldTotal = saturatedSum(own.gold, -static_cast<std::int64_t>(coins));
    // With 3 cards owned and 2 bought the total is 5. The request carries whole totals, not
    // differences, and the callback later stores these same numbers.
    request->matchCardTotal = saturatedSum(own.matchCard, matchCards);
    request->powerTotal = saturatedSum(KxClearData::instance()->getPower(), power);
    // Three numbers of at most 11 characters each and 41 characters of fixed text make 74, so 128
    // bytes hold the longest case with its terminator.
    char extra[128];
    std::snprintf(extra, sizeof extra, "{\"gold\":\"%d\",\"matchCard\":\"%d\",\"userPower\":\"%d\"}",
                  request->goldTotal, request->matchCardTotal, request->powerTotal);
    request->uploadData(extra, [this](std::int32_t result, const std::string& reply, engine::Ref* req) {
        uploadProductCallback(result, reply, req);
    });
}

// The reference must be the KxUploadDataRequest made in buyGoods, as static_cast checks nothing.
// Its totals are the uploaded ones, so they are stored without being worked out again from data
// that may have changed meanwhile.
void PindrokeModule::uploadProductCallback(int result, const std::string& /*reply*/, engine::Ref* requestRef) {
    // Removed before the result is looked at, so a failed upload does not leave the player behind
    // the waiting layer.
    KxBuyWaitingLayer::removeWaiting();
    auto* request = static_cast<KxUploadDataRequest*>(requestRef);
    if (result == 0 && request) {
        KxUserData::getInstance()->updateUserGoods(request->goldTotal, request->matchCardTotal, request->powerTotal);
        if (listener) listener->onUserDataUpdate();
    }
    // Gives up the reference that came with new in buyGoods, after failure as well as success; the
    // totals must not be read past this point.
    if (request) request->release();
}
