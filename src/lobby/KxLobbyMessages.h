#pragma once
// Texts of the game messages the lobby sends about itself: each is one JSON
// object with the integer "cleartype", written in the JSON writer's indented form.
#include <string>

struct KxUserInfo;

// "cleartype" values of the game messages between two lobbies and duels.
enum PeerMessageType : int {
    PeerEnterMatch = 4,
    PeerReport = 5,
    PeerMask = 6,
    PeerProfile = 7,
    PeerStats = 9,
    PeerCharacter = 10,
};

// Entered the lobby while the opponent is still connected.
std::string kxPeerEnterMatchText();
// The own video mask, 0 none, 1 to 3 a mask picture.
std::string kxPeerMaskText(int mask);
// The own counters.
std::string kxPeerStatsText(const KxUserInfo& info);
