/*
 * Keeps the game in progress and the history file of the logged-in user. A game is set as the
 * current record, and saveRecordWithResult stamps its result, appends it to the file and lets it
 * go. The readers load the file afresh on each call and return the newest game first. Screenshots
 * go through KxDataHooks and fail quietly when a hook is empty.
 */
#include "src/data/KxRecordMgr.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/data/PropertyList.h"
#include "engine/data/Value.h"
#include "src/data/KxDataHooks.h"

namespace {

// The user id becomes a directory name, so an empty id, "..", or "a/b" must not pass, or the path
// would leave the user's own folder.
bool isPlainPathComponent(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Moves `path` to the first free "path.bad", "path.bad1", ... without ever
// replacing an existing file.
bool moveAside(const std::string& path) {
    for (int n = 0; n < 10000; ++n) {
        std::string target = path + ".bad" + (n ? std::to_string(n) : std::string());
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            engine::log("game record: unreadable history moved to %s", target.c_str());
            return true;
        }
        // The name is taken, so the next number is tried; errors other than a missing rename
        // feature end the search.
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return false;
        // No RENAME_NOREPLACE on this file system: a hard link also refuses to replace.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            engine::log("game record: unreadable history moved to %s", target.c_str());
            return true;
        }
        if (errno != EEXIST) return false;
    }
    // All 10000 names are taken; the caller then leaves the history as it is.
    return false;
}

}  // namespace

KxRecordMgr* KxRecordMgr::mRecordMgr = nullptr;

KxRecordMgr* KxRecordMgr::getInstance() {
    if (!mRecordMgr) mRecordMgr = new KxRecordMgr();
    return mRecordMgr;
}

void KxRecordMgr::freeInstance() {
    delete mRecordMgr;
    mRecordMgr = nullptr;
}

void KxRecordMgr::setCurrentRecord(KxGameRecord* record) {
    if (mCurrentRecord.get() == record) return;
    mCurrentRecord = engine::RefPtr<KxGameRecord>(record);
}

bool KxRecordMgr::getPeerShot(int kind) {
    auto& hook = KxDataHooks::get().getPeerVideoFrame;
    if (!mCurrentRecord || !hook) return false;
    return hook(kind, mCurrentRecord->peerShotName);
}

std::string KxRecordMgr::getShotPathWithName(const std::string& name) const {
    auto& hook = KxDataHooks::get().getShotPathWithName;
    return hook ? hook(name) : std::string();
}

// Gives an empty path for an unusable user id, which callers must check. It also creates the
// user's directory, readable by the owner only, even when called just to read.
std::string KxRecordMgr::getRecordFilePath() const {
    std::string uid = KxDataHooks::get().ownUserId();
    if (!isPlainPathComponent(uid)) return {};
    std::string dir = engine::FileUtils::instance().writablePath() + uid;
    if (!engine::FileUtils::instance().isDirectoryExist(dir)) engine::FileUtils::createDirectories(dir, 0700);
    return dir + "/" + kFileName;
}

void KxRecordMgr::saveRecordWithResult(int result) {
    if (!mCurrentRecord) return;
    mCurrentRecord->isWin = result;
    std::string path = getRecordFilePath();
    if (!path.empty()) {
        engine::PropertyList::Status status;
        engine::Value root = engine::PropertyList::readDictionary(path, &status);
        // moveAside runs only for an unreadable file. If it fails, nothing is written, so the old
        // history isn't overwritten. A missing file counts as usable and starts a new list.
        bool usable = status != engine::PropertyList::Status::Unreadable || moveAside(path);
        if (usable) {
            engine::Value records = root["record"].isArray() ? root["record"] : engine::Value::array();
            records.append(mCurrentRecord->toDictionary());
            auto& list = records.mutableArray();
            // New games are appended at the end, so the surplus at the front is the oldest: one
            // entry over the limit drops one.
            if (list.size() > kMaxRecords) list.erase(list.begin(), list.end() - kMaxRecords);
            engine::Value out = engine::Value::object();
            out.set("record", std::move(records));
            engine::PropertyList::writeFile(path, out);
        }
    }
    // Lets the record go even when nothing was written, so a second call can't store the same game
    // twice.
    setCurrentRecord(nullptr);
}

KxGameRecordArray KxRecordMgr::getRecordArr() const {
    KxGameRecordArray out;
    std::string path = getRecordFilePath();
    if (path.empty()) return out;
    // An unreadable history simply gives an empty list here; it is moved aside only on the next
    // save.
    engine::Value root = engine::PropertyList::readDictionary(path);
    for (const engine::Value& dict : root["record"].asArray()) {
        if (!dict.isObject()) continue;
        // adopt takes over the reference that new created, where the plain constructor would add
        // another and leak the record.
        auto record = engine::RefPtr<KxGameRecord>::adopt(new KxGameRecord());
        record->fillFromDictionary(dict);
        out.push_back(std::move(record));
    }
    // The file runs from oldest to newest; callers get the newest first.
    std::reverse(out.begin(), out.end());
    return out;
}

// Keeps the newest-first order and returns an empty list when no game matches.
KxGameRecordArray KxRecordMgr::getRecordArrWithId(const std::string& id) const {
    KxGameRecordArray all = getRecordArr();
    KxGameRecordArray out;
    for (auto& r : all)
        if (r->id == id) out.push_back(r);
    return out;
}
