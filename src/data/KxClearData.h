#pragma once
// The device's general settings, the user kept for automatic log-in, the power
// counter with its daily bonus, three persisted counters and a few in-memory
// values that the lobby and the duel hand to each other.
//
// Main thread only, except copySelfNickName and copySelfCountryCode, which any
// thread may call.
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/base/Ref.h"
#include "src/data/KxUser.h"

namespace engine {
class UserDefaults;
}

class KxClearData : public engine::Ref {
public:
    // The process's one instance, made on first use on the store of KxDataHooks.
    static KxClearData* instance();
    // Tests: drops the process's instance so the next instance() reads the store again.
    static void purgeInstance();

    // A store over the given settings file; instance() is the normal way in.
    explicit KxClearData(engine::UserDefaults& store);
    ~KxClearData() override;

    virtual bool getOnlineGame() const { return mOnlineGame; }
    virtual void setOnlineGame(bool v) { mOnlineGame = v; }
    virtual int getGameLayerPos() const { return mGameLayerPos; }
    virtual void setGameLayerPos(int v) { mGameLayerPos = v; }
    virtual int getMask() const { return mMask; }
    virtual void setMask(int v) { mMask = v; }
    virtual int getPeerMask() const { return mPeerMask; }
    virtual void setPeerMask(int v) { mPeerMask = v; }
    virtual int getDayPower() const { return mDayPower; }
    virtual int getMatchTimes() const { return mMatchTimes; }
    virtual void setMatchTimes(int v) { mMatchTimes = v; }

    // Settings.
    const std::string& getFirendMatchText() const { return mFriendMatchText; }
    void setFirendMatchText(const std::string& text);
    bool getIsCourseShow() const { return mCourseShow; }
    void setIsCourseShow(bool v);
    bool getIsExplainShow() const { return mExplainShow; }
    void setIsExplainShow(bool v);
    bool getIsAgreeClause() const { return mAgreeClause; }
    void setIsAgreeClause(bool v);
    bool getMute() const { return mMute; }
    void setMute(bool v);
    bool getEffectDisable() const { return mEffectDisable; }
    void setEffectDisable(bool v);
    void disableSoundForBotVideo();
    void resumeSoundForBotVideo();
    bool isSoundSuspended() const { return mSoundSuspended; }
    int getPetSelectId() const { return mPetSelectId; }
    void setPetSelectId(int id);
    int getLanguage() const { return mLanguage; }
    void setLanguage(int region);
    bool isAppCommet() const;
    void setAppCommet();

    // Counters.
    void setLoginTimes();
    int getLoginTimes() const { return mLoginTimes; }
    void setRandTimes();
    int getRandTimes() const { return mRandTimes; }
    void setLastShowRandTime(int n);
    int getLastShowRandTime() const;

    // Power and the daily bonus.
    int getPower() const { return mPower; }
    void setPower(int n);
    void addPower(int n);
    void reducePower();
    void uploadPowerCallback(int result, const std::string& reply, engine::Ref* request);
    void setDayPower(int n);
    void setLoginTime(const std::string& unused);
    void setNewLoginTime();
    // Today's local date as "%d%02d%02d".
    std::string getLocalTime() const;

    // The stored user. The session id is kept beside it, never logged.
    void saveUserData(const std::string& sessionId, const KxUser& user);
    bool loadUserData(std::string& sessionId, KxUser& user);
    void clearUserData();
    void setUserSelf(const KxUser& user);
    const KxUser& getUserSelf() const { return mUserSelf; }
    void clearUserSelf();
    bool isSelfFemale() const { return mUserSelf.sex == 1; }

    // Copies of the stored user's nickname and country code for other threads.
    std::string copySelfNickName() const;
    std::string copySelfCountryCode() const;

    // URL of the recorded opponent video being played (the core module's).
    std::string botVideoUrl;

    static KxClearData* mClearData;
    static int mLoginTimes;
    static int mRandTimes;
    static int mRandVideoIndex;

private:
    void setStoredBool(const char* key, bool& field, bool v);
    void uploadPower();
    void publishSelf();

    engine::UserDefaults& mStore;

    bool mOnlineGame = true;
    int mGameLayerPos = 0;
    int mMask = 0;
    int mPeerMask = 0;
    int mDayPower = 0;
    int mMatchTimes = 0;
    std::string mFriendMatchText;
    bool mCourseShow = false;
    bool mExplainShow = false;
    bool mMute = false;
    bool mEffectDisable = false;
    bool mSoundSuspended = false;
    bool mAgreeClause = false;
    int mPetSelectId = 1;
    int mLanguage = -1;
    int mPower = 0;
    KxUser mUserSelf;

    mutable std::mutex mPublishedMutex;
    std::string mPublishedNickName;
    std::string mPublishedCountryCode;
};
