/*
 * Turns lobby data into JSON messages and back, without sending or storing anything. Reading takes
 * two steps: kxReadPeerMessage parses the text and gives the kind, then the caller passes the root
 * of a profile to kxReadPeerProfile.
 */
#include "src/lobby/KxLobbyPeerMessages.h"

#include "engine/data/Json.h"
#include "src/data/KxUser.h"
#include "src/data/KxUserAddressData.h"
#include "src/lobby/KxLobbyMessages.h"

// Name, sex and place come from the card, avatar and social account from the user; the card's own
// headUrl and social fields are not read.
std::string kxPeerProfileText(const KxUserAddress& self, const KxUser& user) {
    engine::Value v = engine::Value::object();
    v["cleartype"] = static_cast<int>(PeerProfile);
    v["userName"] = self.userName;
    v["headUrl"] = user.avatarUrl;
    v["userSex"] = self.sex;
    v["userCountry"] = self.country;
    v["userCity"] = self.city;
    // Doubles stay doubles in the text ("0.0"), so the reader takes them as such.
    v["userlat"] = self.latitude;
    v["userlon"] = self.longitude;
    v["socialType"] = user.socialType;
    v["socialId"] = user.thirdPartId;
    return engine::Json::writeIndented(v);
}

std::string kxPeerReportText() {
    engine::Value v = engine::Value::object();
    v["cleartype"] = static_cast<int>(PeerReport);
    return engine::Json::writeIndented(v);
}

std::string kxPeerCharacterText(int character) {
    engine::Value v = engine::Value::object();
    v["cleartype"] = static_cast<int>(PeerCharacter);
    v["charactertype"] = character;
    return engine::Json::writeIndented(v);
}

KxPeerMessage kxReadPeerMessage(const std::string& text) {
    KxPeerMessage message;
    // A text that does not parse returns with kind 0, which matches no PeerMessageType value.
    if (!engine::Json::parse(text, message.root)) return message;
    message.kind = message.root["cleartype"].asInt();
    return message;
}

// The keys must match those of kxPeerProfileText letter by letter, "userlat" included. All nine
// fields are overwritten, so a missing member resets its field.
void kxReadPeerProfile(const engine::Value& root, KxUserAddress& card) {
    card.userName = root["userName"].asString();
    card.sex = root["userSex"].asInt32();
    card.country = root["userCountry"].asString();
    card.city = root["userCity"].asString();
    card.latitude = root["userlat"].asDouble();
    card.longitude = root["userlon"].asDouble();
    card.headUrl = root["headUrl"].asString();
    card.socialType = root["socialType"].asInt32();
    card.socialId = root["socialId"].asString();
}
