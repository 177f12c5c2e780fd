/*
 * Keeps the local player's settings, counters, power and log-in data, with a key-value store
 * behind them. The constructor loads the settings into fields and passes the sound state to the
 * audio hooks; the setters then keep field, store and hooks in step. Changes of power by addPower
 * and reducePower are uploaded through a hook. The stored user counts as present only while its
 * session id is not empty. Changes of the own user go through setUserSelf or clearUserSelf, which
 * also refresh the locked copies of nickname and country.
 */
#include "src/data/KxClearData.h"

#include <cstdint>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/data/UserDefaults.h"
#include "src/data/KxDataHooks.h"
#include "src/util/StringUtil.h"
#include "src/util/WallClock.h"

namespace {

constexpr const char* kSessionKey = "me_sessionId";
constexpr const char* kLastLoginKey = "lastLoginTime";
constexpr int kDailyPowerBonus = 5;

void soundSetMute(bool muted) {
    // The hook may be unset, in which case the call does nothing.
    if (auto& f = KxDataHooks::get().setMute) f(muted);
}

void soundEnableEffect(bool enabled) {
    if (auto& f = KxDataHooks::get().enableEffect) f(enabled);
}

}  // namespace

KxClearData* KxClearData::mClearData = nullptr;
int KxClearData::mLoginTimes = 0;
int KxClearData::mRandTimes = 0;
int KxClearData::mRandVideoIndex = -1;

KxClearData* KxClearData::instance() {
    if (!mClearData) mClearData = new KxClearData(KxDataHooks::get().userDefaults());
    return mClearData;
}

void KxClearData::purgeInstance() {
    if (KxClearData* old = mClearData) {
        // Cleared before the release, so an instance() call made while the old object goes away
        // builds a new one instead of returning the dying one.
        mClearData = nullptr;
        old->release();
    }
}

// With nothing stored, the selected id is 1 and the language -1. The two calls at the end bring
// the audio in line with the stored settings; the effect setting is stored as "disabled", hence
// the negation.
KxClearData::KxClearData(engine::UserDefaults& store) : mStore(store) {
    mFriendMatchText = mStore.getString("userMatchText");
    mCourseShow = mStore.getBool("isCourseShow");
    mExplainShow = mStore.getBool("isExplainShow");
    mAgreeClause = mStore.getBool("isAgreeClause");
    mMute = mStore.getBool("soundMute");
    mEffectDisable = mStore.getBool("effectDisable");
    mPetSelectId = mStore.getInt("petSelId", 1);
    mLanguage = mStore.getInt("Language", -1);
    soundSetMute(mMute);
    soundEnableEffect(!mEffectDisable);
}

KxClearData::~KxClearData() {
    // After purgeInstance a newer object may already be in place, and its pointer must survive the
    // end of this one.
    if (mClearData == this) mClearData = nullptr;
}

// Settings ------------------------------------------------------------------

void KxClearData::setFirendMatchText(const std::string& text) {
    mFriendMatchText = text;
    mStore.setString("userMatchText", text);
    mStore.flush();
}

void KxClearData::setStoredBool(const char* key, bool& field, bool v) {
    // An unchanged value costs no write and no flush. The key must be the one the constructor
    // reads the field from.
    if (field == v) return;
    field = v;
    mStore.setBool(key, v);
    mStore.flush();
}

void KxClearData::setIsCourseShow(bool v) { setStoredBool("isCourseShow", mCourseShow, v); }
void KxClearData::setIsExplainShow(bool v) { setStoredBool("isExplainShow", mExplainShow, v); }
void KxClearData::setIsAgreeClause(bool v) { setStoredBool("isAgreeClause", mAgreeClause, v); }

void KxClearData::setMute(bool v) {
    mMute = v;
    mStore.setBool("soundMute", v);
    mStore.flush();
    // While a video has the sound suspended, the choice is only stored; resumeSoundForBotVideo
    // applies it later.
    if (!mSoundSuspended) soundSetMute(v);
}

void KxClearData::setEffectDisable(bool v) {
    mEffectDisable = v;
    mStore.setBool("effectDisable", v);
    mStore.flush();
    if (!mSoundSuspended) soundEnableEffect(!v);
}

// Silences the audio through the hooks alone, leaving the player's settings untouched. Calls do
// not nest: one resume ends the suspension however often this was called.
void KxClearData::disableSoundForBotVideo() {
    if (mSoundSuspended) return;
    mSoundSuspended = true;
    if (!mMute) soundSetMute(true);
    if (!mEffectDisable) soundEnableEffect(false);
}

void KxClearData::resumeSoundForBotVideo() {
    if (!mSoundSuspended) return;
    mSoundSuspended = false;
    // Goes by the settings as they are now, not as they were at the start. If the player muted the
    // sound during the video, mMute is true here and the music stays silent.
    if (!mMute) soundSetMute(false);
    if (!mEffectDisable) soundEnableEffect(true);
}

void KxClearData::setPetSelectId(int id) {
    if (mPetSelectId == id) return;
    mPetSelectId = id;
    mStore.setInt("petSelId", id);
    mStore.flush();
}

void KxClearData::setLanguage(int region) {
    if (mLanguage == region) return;
    mLanguage = region;
    mStore.setInt("Language", region);
    mStore.flush();
}

bool KxClearData::isAppCommet() const { return mStore.getBool("AppIsCommet"); }

void KxClearData::setAppCommet() {
    mStore.setBool("AppIsCommet", true);
    mStore.flush();
}

// Counters ------------------------------------------------------------------

void KxClearData::setLoginTimes() {
    // The store holds the total over all runs; the static copy stays 0 until this has been called
    // in the current run.
    mLoginTimes = mStore.getInt("LoginTimes") + 1;
    mStore.setInt("LoginTimes", mLoginTimes);
    mStore.flush();
}

void KxClearData::setRandTimes() {
    mRandTimes = mStore.getInt("RandTimes") + 1;
    mStore.setInt("RandTimes", mRandTimes);
    mStore.flush();
}

void KxClearData::setLastShowRandTime(int n) { mStore.setInt("LastShowRandTime", n); }

int KxClearData::getLastShowRandTime() const { return mStore.getInt("LastShowRandTime"); }

// Power ---------------------------------------------------------------------

void KxClearData::setPower(int n) {
    // Negative values are ignored. Unlike addPower and reducePower, this sends nothing to the
    // server.
    if (n >= 0) mPower = n;
}

// A negative n may take the counter below zero: 3 and -5 give -2, and reducePower then does
// nothing. At the upper end, 2147483647 plus 1 stays 2147483647.
void KxClearData::addPower(int n) {
    if (n == 0) return;
    // The counter stays at its limits instead of wrapping around.
    if (__builtin_add_overflow(mPower, n, &mPower)) mPower = n < 0 ? INT32_MIN : INT32_MAX;
    uploadPower();
}

void KxClearData::reducePower() {
    // With no power left, nothing is taken and nothing is uploaded.
    if (mPower <= 0) return;
    mPower -= 1;
    uploadPower();
}

void KxClearData::uploadPower() {
    // The longest body, with -2147483648, has 27 characters and fits. It carries the whole count
    // as text, not the change.
    char body[48];
    std::snprintf(body, sizeof body, "{\"userPower\":\"%d\"}", mPower);
    auto& upload = KxDataHooks::get().uploadData;
    if (!upload) return;
    // The store lives for the whole process, so the completion may call back into it.
    upload(body, [this](int result, const std::string& reply, engine::Ref* request) {
        uploadPowerCallback(result, reply, request);
    });
}

// Result and reply do not touch the local counter; the callback only gives up the reference to the
// finished request.
void KxClearData::uploadPowerCallback(int, const std::string&, engine::Ref* request) {
    if (request) request->release();
}

std::string KxClearData::getLocalTime() const {
    std::tm t = KxWallClock::localTime(KxWallClock::now());
    engine::log("year = %d", t.tm_year + 1900);
    char text[32];
    // Padding month and day to two digits makes text order equal date order, on which setLoginTime
    // relies: 7 March 2024 gives "20240307", which sorts before "20241001".
    std::snprintf(text, sizeof text, "%d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return text;
}

void KxClearData::setNewLoginTime() {
    mStore.setString(kLastLoginKey, getLocalTime());
    mStore.flush();
}

void KxClearData::setLoginTime(const std::string&) {
    std::string last = mStore.getString(kLastLoginKey);
    // On the very first log-in there is no earlier day to compare with, so today is stored and no
    // bonus is due.
    if (last.empty()) {
        setNewLoginTime();
        mDayPower = 0;
        return;
    }
    // The date is not stored here, so the bonus stays due until setDayPower(0) is called. With
    // "20240307" stored, each call on the 8th gives 5; after setDayPower(0) on that day, further
    // calls give 0. A clock set back gives 0 too.
    mDayPower = getLocalTime() > last ? kDailyPowerBonus : 0;
}

void KxClearData::setDayPower(int n) {
    // Zero means the bonus is used up, so today becomes the last log-in day.
    if (n == 0) setNewLoginTime();
    mDayPower = n;
}

// Stored user ---------------------------------------------------------------

void KxClearData::saveUserData(const std::string& sessionId, const KxUser& user) {
    mStore.setString(kSessionKey, sessionId);
    mStore.setString("me_id", user.userId);
    mStore.setString("me_nickname", user.nickName);
    mStore.setString("me_mobile", user.mobile);
    mStore.setInt("me_sex", user.sex);
    mStore.setString("me_avatar_url", user.avatarUrl);
    mStore.setString("me_countrycode", user.countryCode);
    mStore.setString("me_locale", user.locale);
    mStore.setString("me_tcp_server", user.tcpServer);
    mStore.setString("account", user.account);
    mStore.setString("thirdPartID", user.thirdPartId);
    mStore.setInt("socialType", user.socialType);
    char created[32];
    // The 64-bit time is stored as decimal text, and loadUserData parses it back.
    std::snprintf(created, sizeof created, "%lld", static_cast<long long>(user.createTime));
    mStore.setString("create_time", created);
    mStore.flush();
    setUserSelf(user);
}

bool KxClearData::loadUserData(std::string& sessionId, KxUser& user) {
    std::string session = mStore.getString(kSessionKey);
    if (session.empty()) return false;
    // Filled apart from the arguments, so the caller's session id and user stay unchanged when the
    // result is false.
    KxUser u;
    u.userId = mStore.getString("me_id");
    u.nickName = mStore.getString("me_nickname");
    u.mobile = mStore.getString("me_mobile");
    u.sex = mStore.getInt("me_sex");
    u.avatarUrl = mStore.getString("me_avatar_url");
    u.countryCode = mStore.getString("me_countrycode");
    u.locale = mStore.getString("me_locale");
    u.account = mStore.getString("account");
    u.thirdPartId = mStore.getString("thirdPartID");
    u.socialType = mStore.getInt("socialType");
    u.createTime = parseLeadingInt64(mStore.getString("create_time"));
    if (u.locale.empty()) u.locale = "zh_CN";
    u.tcpServer = mStore.getString("me_tcp_server");
    // A record lacking one of these fields is given up: its session id is cleared, so the next
    // load stops at the first test. Nickname, avatar and the other fields may be empty.
    if (u.userId.empty() || u.mobile.empty() || u.countryCode.empty() || u.tcpServer.empty() ||
        u.account.empty()) {
        clearUserData();
        return false;
    }
    sessionId = std::move(session);
    user = u;
    setUserSelf(u);
    return true;
}

void KxClearData::clearUserData() {
    // Emptying the session id is enough to make loadUserData refuse the record; the other stored
    // fields remain.
    mStore.setString(kSessionKey, "");
    mStore.flush();
    clearUserSelf();
}

void KxClearData::setUserSelf(const KxUser& user) {
    mUserSelf = user;
    publishSelf();
}

void KxClearData::clearUserSelf() {
    // Only the id is emptied. Nickname and country stay in place and are published again
    // unchanged.
    mUserSelf.userId.clear();
    publishSelf();
}

// Must follow each change of mUserSelf, as readers on other threads see only these copies. The
// lock keeps them from reading a string while it is being rewritten.
void KxClearData::publishSelf() {
    std::lock_guard<std::mutex> lock(mPublishedMutex);
    mPublishedNickName = mUserSelf.nickName;
    mPublishedCountryCode = mUserSelf.countryCode;
}

std::string KxClearData::copySelfNickName() const {
    // The returned string is built before the lock is released.
    std::lock_guard<std::mutex> lock(mPublishedMutex);
    return mPublishedNickName;
}

std::string KxClearData::copySelfCountryCode() const {
    std::lock_guard<std::mutex> lock(mPublishedMutex);
    return mPublishedCountryCode;
}
