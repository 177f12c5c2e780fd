#pragma once
// The texts of the game messages the lobby writes itself on connection, on a
// report and once both sides are ready, and the reading of a received one.
// Each text is one JSON object in the indented form with exactly its members.
#include <cstdint>
#include <string>

#include "engine/data/Value.h"

struct KxUserAddress;
struct KxUser;

// Kind 7: the own place card and the stored own user's avatar and social account.
std::string kxPeerProfileText(const KxUserAddress& self, const KxUser& user);
// Kind 5: the opponent was reported.
std::string kxPeerReportText();
// Kind 10: the own character.
std::string kxPeerCharacterText(int character);

// A received message: the parsed object (null when the text does not parse)
// and its integer "cleartype" (0 when missing or not an integer).
struct KxPeerMessage {
    engine::Value root;
    std::int64_t kind = 0;
};
KxPeerMessage kxReadPeerMessage(const std::string& text);
// Fills a place card from a received profile; missing or mistyped members read 0, 0.0 or "".
void kxReadPeerProfile(const engine::Value& root, KxUserAddress& card);
