#pragma once
// One past game in full: the opponent's saved picture cut to 3:4 with the
// mask the opponent had chosen, name, sex, place, both avatars with the score
// of all stored games against this opponent, a link to the opponent's social
// profile, and sharing a capture of the screen. Tapping the picture steps
// through the saved pictures of the games against the same opponent.
#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "src/data/KxGameRecord.h"

namespace engine {
class Label;
class LayerColor;
class MenuItemLabel;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class KxGameRecordDetail : public engine::Layer {
public:
    static constexpr int kFacebookSocialType = 13;
    static constexpr float kShotWidth = 270;
    static constexpr const char* kShareFile = "shareScreenShot.jpg";

    static KxGameRecordDetail* create(KxGameRecord* record);
    ~KxGameRecordDetail() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    bool init(KxGameRecord* record);
    void setShotPic(const std::string& path, int maskIndex);
    void changeShotPic();
    std::string getScore() const;

    void gotoFacebookMenuPressed(engine::Ref* sender);
    void menuClosePressed(engine::Ref* sender);
    void shareMenuPressed(engine::Ref* sender);
    void gotoFacebook(int tag);
    void setCharacterTouchEnable(bool on);
    void quitLayer();

    // State, for tests.
    KxGameRecord* getRecord() const { return mRecord.get(); }
    const KxGameRecordArray& getPeerRecords() const { return mPeerRecords; }
    int getShotIndex() const { return mShotIndex; }
    engine::LayerColor* getShotFrame() const { return mShotFrame; }
    engine::Sprite* getShotSprite() const { return mShotSprite; }
    engine::Sprite* getMaskSprite() const { return mMaskSprite; }
    engine::MenuItemLabel* getNameItem() const { return mNameItem; }
    engine::MenuItemSprite* getSocialIcon() const { return mSocialIcon; }
    engine::MenuItemSprite* getShareButton() const { return mShareButton; }
    engine::MenuItemSprite* getCloseButton() const { return mCloseButton; }
    engine::Label* getScoreLabel() const { return mScoreLabel; }
    engine::Label* getPlaceLabel() const { return mPlaceLabel; }
    const char* getDescriptionKind() const override { return "GameRecordDetail"; }

protected:
    engine::RefPtr<KxGameRecord> mRecord;
    KxGameRecordArray mPeerRecords;
    engine::LayerColor* mShotFrame = nullptr;
    engine::Sprite* mShotSprite = nullptr;
    engine::Sprite* mMaskSprite = nullptr;
    int mShotIndex = -1;

    engine::MenuItemLabel* mNameItem = nullptr;
    engine::MenuItemSprite* mSocialIcon = nullptr;
    engine::MenuItemSprite* mShareButton = nullptr;
    engine::MenuItemSprite* mCloseButton = nullptr;
    engine::Label* mScoreLabel = nullptr;
    engine::Label* mPlaceLabel = nullptr;
    // Cleared when the detail leaves the screen, so a capture that completes
    // later reaches nothing.
    std::shared_ptr<KxGameRecordDetail*> mAlive;
};
