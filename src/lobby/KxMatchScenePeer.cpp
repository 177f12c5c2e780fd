// The lobby's receiving side of the game messages, the opponent's mask, and
// the profile this side sends on connection.
#include <cstdint>

#include "engine/text/Label.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxClearData.h"
#include "src/data/KxUserAddressData.h"
#include "src/data/KxUserData.h"
#include "src/lobby/KxLobbyMessages.h"
#include "src/lobby/KxLobbyPeerMessages.h"
#include "src/lobby/KxMatchScene.h"
#include "src/lobby/KxMatchSceneParts.h"

using namespace kxmatch;

void KxMatchScene::onPeerMessage(const std::string& text) {
    const KxPeerMessage message = kxReadPeerMessage(text);
    const engine::Value& root = message.root;
    switch (message.kind) {
        case PeerReport:
            leaveForLogin(false);
            break;
        case PeerMask:
            if (module()->hasPeer()) onMaskMessage(root["masktype"].asInt32());
            break;
        case PeerProfile:
            if (mMatchStatus == kMatchIdle) break;
            kxReadPeerProfile(root, KxUserAddressData::getInstance()->getPeerAddress());
            showPeerAddressInfo();
            break;
        case PeerStats: {
            if (mMatchStatus == kMatchIdle) break;
            KxUserInfo& peer = KxUserData::getInstance()->getPeerInfo();
            peer.level = root["userLevel"].asInt32();
            peer.curStraight = root["userWinCommbo"].asInt32();
            peer.nextLevelExperience = root["userLevelExp"].asInt32();
            peer.nextLevelNeeded = root["userLevelCurExp"].asInt32();
            peer.win = root["userWin"].asInt32();
            peer.gold = root["userGold"].asInt32();
            setNumber(mPeerGoldLabel, peer.gold);
            setNumber(mPeerWinLabel, peer.win);
            setNumber(mPeerLevelLabel, peer.level);
            break;
        }
        case PeerCharacter:
            // The whole number is checked before it is narrowed.
            launchFromPeer(root["charactertype"].asInt());
            break;
        default:
            break;
    }
}

void KxMatchScene::onMaskMessage(int value) {
    const int mask = static_cast<int>(static_cast<std::uint32_t>(value) % 4u);
    if (mask == clearData()->getPeerMask()) return;
    clearData()->setPeerMask(mask);
    if (!mPeerMaskLayer) return;
    mPeerMaskLayer->setVisible(mask != 0);
    if (mask == 0) {
        stopMaskAnimate(mPeerMaskLayer);
    } else {
        setMaskType(mPeerMaskLayer, mask);
        runMaskAnimate(mPeerMaskLayer);
    }
}

void KxMatchScene::sendSelfAddressToPeer() {
    const KxUserAddress self = KxUserAddressData::getInstance()->getSelfAddress();
    const KxUser user = clearData()->getUserSelf();
    module()->sendGameServerMsgToPeer(kxPeerProfileText(self, user));
}

std::string KxMatchScene::describePeerCard() const {
    auto shown = [](const engine::Label* label) {
        return label && label->isVisible() ? label->getString() : std::string();
    };
    auto number = [](const KxDigitLabel* label) { return label ? label->getString() : std::string(); };
    return "name \"" + shown(mPeerNameLabel) + "\", place \"" + shown(mPeerPlaceLabel) + "\", distance \"" +
           shown(mDistanceLabel) + "\", coins " + number(mPeerGoldLabel) + ", wins " + number(mPeerWinLabel) +
           ", level " + number(mPeerLevelLabel);
}
