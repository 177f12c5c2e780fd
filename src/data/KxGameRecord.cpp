/*
 * Converts a finished game to and from the dictionary kept in the history file; both directions
 * must spell the keys alike, or a field is lost on reading.
 */
#include "src/data/KxGameRecord.h"

#include "engine/data/Value.h"

// The autorelease pool holds the new record, so a caller that keeps it needs a reference of its
// own.
KxGameRecord* KxGameRecord::create() { return engine::createAutoreleased<KxGameRecord>(); }

engine::Value KxGameRecord::toDictionary() const {
    engine::Value d = engine::Value::object();
    d.set("id", id);
    d.set("headUrl", headUrl);
    d.set("nickName", nickName);
    d.set("sex", sex);
    d.set("lac", lac);
    d.set("distance", distance);
    d.set("date", date);
    d.set("peerShotName", peerShotName);
    d.set("isWin", isWin);
    d.set("makIndex", makIndex);
    d.set("socialType", socialType);
    d.set("socialId", socialId);
    return d;
}

void KxGameRecord::fillFromDictionary(const engine::Value& d) {
    id = d["id"].asString();
    headUrl = d["headUrl"].asString();
    nickName = d["nickName"].asString();
    sex = d["sex"].asInt32();
    lac = d["lac"].asString();
    distance = d["distance"].asString();
    date = d["date"].asString();
    isWin = d["isWin"].asInt32();
    peerShotName = d["peerShotName"].asString();
    makIndex = d["makIndex"].asInt32();
    // Without "socialType" both social fields keep their values, and a lone "socialId" is ignored.
    if (d.hasMember("socialType")) {
        socialType = d["socialType"].asInt32();
        socialId = d["socialId"].asString();
    }
}
