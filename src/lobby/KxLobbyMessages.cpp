/*
 * Builds each message as an engine value and hands it to the indented JSON writer. The functions
 * keep no state and send nothing; the caller gets the text.
 */
#include "src/lobby/KxLobbyMessages.h"

#include "engine/data/Json.h"
#include "engine/data/Value.h"
#include "src/data/KxUserData.h"

std::string kxPeerEnterMatchText() {
    // The cast makes the member a plain integer in the text, here 4.
    return engine::Json::writeIndented(engine::Value::object({{"cleartype", int(PeerEnterMatch)}}));
}

std::string kxPeerMaskText(int mask) {
    return engine::Json::writeIndented(engine::Value::object({{"cleartype", int(PeerMask)}, {"masktype", mask}}));
}

std::string kxPeerStatsText(const KxUserInfo& info) {
    return engine::Json::writeIndented(engine::Value::object({
        {"cleartype", int(PeerStats)},
        {"userLevel", info.level},
        {"userLevelExp", info.nextLevelExperience},
        {"userLevelCurExp", info.nextLevelNeeded},
        {"userWinCommbo", info.curStraight},
        {"userWin", info.win},
        {"userGold", info.gold},
    }));
}
