// The peer message channel: envelopes, emoji forms, the per-frame queue and
// the ready handshake.
#include <cstring>
#include <vector>

#include "engine/data/Json.h"
#include "engine/data/Value.h"
#include "engine/scene/Actions.h"
#include "netlib/kxnetwork.h"
#include "src/core/GameServerLiserner.h"
#include "src/core/PindrokeModule.h"
#include "src/util/Emoji.h"

namespace {

// The two flags use separate bits, so either side may report first: 0x01 | 0x10 gives 0x11, and
// only that exact value ends the handshake.
constexpr std::int32_t kSelfReadyFlag = 0x01;
constexpr std::int32_t kPeerReadyFlag = 0x10;
constexpr std::int32_t kAllReadyFlags = kSelfReadyFlag | kPeerReadyFlag;

engine::Value envelope(std::int32_t type) {
    engine::Value root = engine::Value::object();
    root.set("type", type);
    return root;
}

}  // namespace

std::string PindrokeModule::peerReadyEnvelope() { return engine::Json::writeIndented(envelope(kPeerEnvelopeReady)); }

// The game text travels as one JSON string under "msg", and onPeerMessage takes it out again by
// the same key.
std::string PindrokeModule::peerGameEnvelope(const std::string& message) {
    engine::Value root = envelope(kPeerEnvelopeGame);
    root.set("msg", message);
    return engine::Json::writeIndented(root);
}

void PindrokeModule::sendGameServerMsgToPeer(const std::string& message) {
    // A message the library refuses is lost without notice.
    sendPeerMessage(peerGameEnvelope(message).c_str());
}

// The text must be non-null and zero-terminated, as strlen sets its length. Ten bytes of text get
// a buffer of 21, the last one for the terminator. The result is that of send_data_to_peer, which
// selfReady takes as success when it is 0.
int PindrokeModule::sendPeerMessage(const char* text) {
    const std::size_t n = std::strlen(text);
    std::vector<char> buffer(2 * n + 1);
    std::size_t produced = 0;
    unicode_android_to_iphone(text, n, buffer.data(), &produced);
    buffer[produced] = '\0';
    return send_data_to_peer(get_agent_handle(), buffer.data(), static_cast<int>(produced));
}

void PindrokeModule::onGameDataProcess(const std::string& text) {
    const std::size_t n = text.size();
    std::vector<char> buffer(2 * n + 1);
    std::size_t produced = 0;
    unicode_iphone_to_android(text.data(), n, buffer.data(), &produced);
    buffer[produced] = '\0';
    // The text up to its first zero byte.
    const std::string converted(buffer.data());

    engine::Value root;
    // Text that does not parse is dropped here without a report, as an envelope of unknown type is
    // below.
    if (!engine::Json::parse(converted, root)) return;
    switch (root["type"].asInt()) {
        case kPeerEnvelopeReady:
            onPeerReady();
            break;
        case kPeerEnvelopeGame:
            onPeerMessage(root);
            break;
        default:
            break;
    }
}

void PindrokeModule::onPeerMessage(const engine::Value& envelope) {
    if (listener) listener->onPeerMessage(envelope["msg"].asString());
}

// A refused message sets no flag and starts no timer, so the call can be repeated. If the peer
// reported first, 0x10 | 0x01 makes 0x11 and the handshake ends at once, without a time-out.
void PindrokeModule::selfReady() {
    if (sendPeerMessage(peerReadyEnvelope().c_str()) != 0 || !listener) return;
    listener->onSelfReady(0);
    readyFlags |= kSelfReadyFlag;
    if (readyFlags == kAllReadyFlags) {
        onAllReady();
        return;
    }
    // A repeated ready replaces the earlier time-out, so no stale one fires later.
    stopReadyTimer();
    readyTimer = runAction(engine::Sequence::create(engine::Delay::create(kReadyTimeout),
                                                    engine::Call::create([this] { readyTimeout(); })));
}

// With no listener the peer's ready is not recorded, so it cannot complete a later handshake.
void PindrokeModule::onPeerReady() {
    if (!listener) return;
    listener->onPeerReady(0);
    readyFlags |= kPeerReadyFlag;
    if (readyFlags == kAllReadyFlags) onAllReady();
}

// Clearing the flags lets the next handshake start from zero, and stopping the timer keeps
// onSelfReady(1) from following onAllReady.
void PindrokeModule::onAllReady() {
    if (listener) listener->onAllReady();
    readyFlags = 0;
    stopReadyTimer();
}

// The finished action is forgotten first, so a listener that calls selfReady again from
// onSelfReady(1) does not stop it a second time. The self flag stays set, so a late ready from the
// peer still ends the handshake.
void PindrokeModule::readyTimeout() {
    readyTimer = nullptr;
    if (listener) listener->onSelfReady(1);
}

void PindrokeModule::stopReadyTimer() {
    if (!readyTimer) return;
    stopAction(readyTimer);
    readyTimer = nullptr;
}
