#include "src/core/PindrokeModule.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "netlib/kxnetwork.h"
#include "src/core/GameServerLiserner.h"
#include "src/core/android/PindrokeInterfaceAndroid.h"
#include "src/data/KxAdsConfig.h"
#include "src/data/KxClearData.h"
#include "src/net/KxMatchPlayerRequest.h"
#include "src/net/KxRequestContext.h"
#include "src/net/KxServerSettings.h"

namespace {

std::atomic<PindrokeModule*> gInstance{nullptr};
// The same instance once its initialisation has finished: what shell threads see.
std::atomic<PindrokeModule*> gReadyInstance{nullptr};
// Holds taken by other threads and not yet ended.
std::atomic<int> gHolds{0};

std::function<PindrokeInterfaceAndroid*()>& bridgeFactory() {
    static std::function<PindrokeInterfaceAndroid*()> factory;
    return factory;
}

// The network library's thread: one received message.
void gameDataArrived(const char* text) {
    if (PindrokeModule::Hold module{true}) module->onGameDataArrived(text);
}

}  // namespace

PindrokeModule* PindrokeModule::existingInstance() { return gInstance.load(std::memory_order_acquire); }

PindrokeModule* PindrokeModule::readyInstance() { return gReadyInstance.load(std::memory_order_acquire); }

// The count goes up before the pointer is read and destroyInstance clears the
// pointer before it reads the count (all sequentially consistent): a hold that
// found the module is always seen, one that began later finds null.
PindrokeModule::Hold::Hold(bool existing) {
    gHolds.fetch_add(1);
    module_ = (existing ? gInstance : gReadyInstance).load();
}

PindrokeModule::Hold::~Hold() { gHolds.fetch_sub(1); }

PindrokeModule* PindrokeModule::getInstance() {
    if (PindrokeModule* existing = existingInstance()) return existing;
    auto* module = new PindrokeModule();
    gInstance.store(module, std::memory_order_release);
    module->init();
    // Runs its schedules and actions as if it had entered a running scene.
    module->onEnter();
    gReadyInstance.store(module, std::memory_order_release);
    return module;
}

void PindrokeModule::setBridgeFactory(std::function<PindrokeInterfaceAndroid*()> factory) {
    bridgeFactory() = std::move(factory);
}

void PindrokeModule::destroyInstance() {
    gReadyInstance.store(nullptr);
    PindrokeModule* module = gInstance.exchange(nullptr);
    if (!module) return;
    // The callbacks that found it run to their end (they are short).
    while (gHolds.load() != 0) std::this_thread::yield();
    KxRequestContext::reset();
    module->onExit();
    module->cleanup();
    module->release();
}

PindrokeModule::~PindrokeModule() {
    // A match request still in flight must not call back into a destroyed module.
    if (pendingMatchRequest) pendingMatchRequest->setCallbackEmpty();
    if (bridge) {
        engine::Director::instance().getScheduler().unscheduleAllForTarget(bridge);
        bridge->release();
    }
    if (KxClearData* data = clearData_.exchange(nullptr)) data->release();
}

bool PindrokeModule::init() {
    const bool ok = Node::init();
    auto& factory = bridgeFactory();
    bridge = factory ? factory() : new PindrokeInterfaceAndroid();
    bridge->setInterfaceLiserner(this);
    appId = std::atoi(kAppId);
    // What the shell's queries read, made here on the main thread for its threads.
    KxClearData* data = KxClearData::instance();
    data->retain();
    clearData_.store(data, std::memory_order_release);
    KxAdsConfig* config = KxAdsConfig::getInstance();
    setAdsPriorityOrderSource([config](int adType) { return config->getAdsProrityOrder(adType); });
    // The header lines of the server requests.
    KxRequestContextSources sources;
    sources.sessionId = [this] { return sessionId; };
    sources.countryCode = [this] { return getCountryCode(); };
    KxRequestContext::install(std::move(sources));
    initAdsPolicy();
    initUdpPlus();
    return ok;
}

// Peer messages ------------------------------------------------------------------

void PindrokeModule::initUdpPlus() {
    // peerDataLock exists with the module, so it is ready before the library can call in.
    // Filled once: the library's thread may read it while a later module registers again.
    static GameListenerRecord record = [] {
        GameListenerRecord r{};
        kx_set_game_data_arrived(&r, &gameDataArrived);
        return r;
    }();
    register_game_listener(get_agent_handle(), &record);
    scheduleUpdate();
}

void PindrokeModule::onGameDataArrived(const char* text) {
    std::string copy = text ? text : "";
    std::lock_guard<std::mutex> lock(peerDataLock);
    peerDataQueue.push_back(std::move(copy));
}

std::size_t PindrokeModule::pendingPeerMessages() const {
    std::lock_guard<std::mutex> lock(peerDataLock);
    return peerDataQueue.size();
}

void PindrokeModule::update(float /*dt*/) {
    std::string text;
    {
        std::lock_guard<std::mutex> lock(peerDataLock);
        if (peerDataQueue.empty()) return;
        text = std::move(peerDataQueue.front());
        peerDataQueue.pop_front();
    }
    onGameDataProcess(text);
}

// Direct queries of the shell (any thread) ------------------------------------------

std::string PindrokeModule::getSelfNickName() {
    KxClearData* data = clearData_.load(std::memory_order_acquire);
    return data ? data->copySelfNickName() : std::string();
}

std::string PindrokeModule::getCountryCode() {
    KxClearData* data = clearData_.load(std::memory_order_acquire);
    return data ? data->copySelfCountryCode() : std::string();
}

std::string PindrokeModule::getAdsPriorityOrder(int adType) {
    std::function<std::string(int)> source;
    {
        std::lock_guard<std::mutex> lock(querySourceLock_);
        source = adsPriorityOrderSource_;
    }
    return source ? source(adType) : std::string();
}

void PindrokeModule::setAdsPriorityOrderSource(std::function<std::string(int)> source) {
    std::lock_guard<std::mutex> lock(querySourceLock_);
    adsPriorityOrderSource_ = std::move(source);
}

// Resume ------------------------------------------------------------------------------

void PindrokeModule::appResumeActive() {
    if (listener) {
        setSleepDisable(false);
        listener->onAppResume();
    }
    checkIsLogin();
}

void PindrokeModule::setSleepDisable(bool disable) { bridge->setSystemSleepDisable(disable); }

void PindrokeModule::checkIsLogin() {
    if (inSocialLogin == 0) return;
    // A second resume restarts the check; the earlier one must not fire later.
    if (loginCheckTimer) stopAction(loginCheckTimer);
    loginCheckTimer = runAction(engine::Sequence::create(engine::Delay::create(kLoginCheckDelay),
                                                         engine::Call::create([this] { checkIsLoginDelay(); })));
}


// Shell events ------------------------------------------------------------------------

void PindrokeModule::onBotVideoDidEnd() {
    if (listener) listener->onBotVideoDidEnd();
}

void PindrokeModule::onMessageServerDisconnectSuccess() {}

