#pragma once
// One finished game of the history. Members are named after their keys in the
// history file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Value;
}

class KxGameRecord : public engine::Ref {
public:
    // A new record handed to the autorelease pool.
    static KxGameRecord* create();
    KxGameRecord() = default;
    bool init() { return true; }

    std::string id;            // opponent's user id, or the recorded video's URL
    std::string headUrl;
    std::string nickName;
    std::int32_t sex = 0;      // 1 is female
    std::string lac;           // place text
    std::string distance;      // distance text
    std::string date;          // seconds since 1970, decimal
    std::string peerShotName;  // screenshot file name
    std::int32_t isWin = -1;   // -1 no result yet, 0 lost, 1 even, 2 won
    std::int32_t makIndex = 0; // opponent's video mask
    std::int32_t socialType = 0;
    std::string socialId;

    // The dictionary of all twelve keys.
    engine::Value toDictionary() const;
    // Fills the fields from a stored dictionary; social type and id only when
    // "socialType" is present.
    void fillFromDictionary(const engine::Value& dict);

};

using KxGameRecordArray = std::vector<engine::RefPtr<KxGameRecord>>;
