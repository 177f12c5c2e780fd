#pragma once
// The game history of the logged-in user: the file "gameRecord.plist" in a
// folder named by the own user id inside the writable folder, at most 50
// games, oldest first in the file. Main thread only.
//
// A user id that is not a plain path component (empty, ".", "..", holding '/'
// or a zero byte) has no history: reads are empty and saves do nothing. The
// file is replaced atomically; a file that is there but cannot be read as a
// property list is moved aside ("gameRecord.plist.bad", then ".bad1", ".bad2"
// and so on, never over an earlier one) before the next save writes a new one.
#include <string>

#include "engine/base/Ref.h"
#include "src/data/KxGameRecord.h"

class KxRecordMgr {
public:
    static constexpr const char* kFileName = "gameRecord.plist";
    static constexpr std::size_t kMaxRecords = 50;

    static KxRecordMgr* getInstance();
    // Destroys the manager and its current record (log-out).
    static void freeInstance();

    virtual ~KxRecordMgr() = default;

    // Makes the record current (the duel about to start); null clears it.
    virtual void setCurrentRecord(KxGameRecord* record);
    KxGameRecord* getCurrentRecord() const { return mCurrentRecord.get(); }

    // Asks the core module to save the opponent's video frame under the current
    // record's screenshot name; false when there is no current record or it failed.
    bool getPeerShot(int kind);
    std::string getShotPathWithName(const std::string& name) const;

    // The history file's path, its folder made (mode 0700) when missing; empty
    // when the own user id cannot name a folder.
    std::string getRecordFilePath() const;

    // Stores the result in the current record, appends it to the file and
    // clears the current record. Nothing is saved without a current record.
    void saveRecordWithResult(int result);

    // Every stored game, newest first, as new records.
    KxGameRecordArray getRecordArr() const;
    // The stored games against one opponent id (byte-wise equal), newest first.
    KxGameRecordArray getRecordArrWithId(const std::string& id) const;

    static KxRecordMgr* mRecordMgr;

private:
    KxRecordMgr() = default;
    engine::RefPtr<KxGameRecord> mCurrentRecord;
};
