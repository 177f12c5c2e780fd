/*
 * Builds the whole detail view in init() from one record, then reacts to touches, buttons and the
 * back key. The record manager supplies the stored games against the same opponent; that array
 * feeds both the score and the stepping through pictures, with mShotIndex as the position in it.
 * setShotPic() does the cutting for the first picture and for each later one. Stepping changes the
 * picture and its mask, while name, place and score stay those of the opened record. mAlive links
 * the view to a pending screen capture without keeping the view alive.
 */
#include "src/shop/KxGameRecordDetail.h"

#include <cstdio>

#include "engine/graphics/TextureCache.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/ScreenCapture.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxClearData.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxVideoMasks.h"
#include "src/data/KxRecordMgr.h"
#include "src/screens/KxMessageBox.h"
#include "src/screens/KxScreenPictures.h"
#include "src/shop/KxShopPictures.h"

namespace {

constexpr float kHeadSize = 52;

// The same game in the opponent's list (the records are separate copies).
bool sameGame(const KxGameRecord& a, const KxGameRecord& b) {
    return a.id == b.id && a.date == b.date && a.peerShotName == b.peerShotName && a.isWin == b.isWin;
}

// An avatar in a head-shaped clip at (x, y) of parent.
void addHead(engine::Node* parent, const std::string& url, float x, float y) {
    // The stencil gives the shape: the avatar shows where the mask picture is opaque enough to
    // pass the alpha threshold.
    engine::Node* stencil = kxShopStencil("record_detail_head_mask.png");
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.1f);
    clip->setInverted(false);
    clip->setPosition(x, y);
    clip->addChild(kxShopAvatar(url, engine::Size(kHeadSize, kHeadSize)));
    parent->addChild(clip);
}

}  // namespace

// Returns null for a null record. The object is handed to the autorelease pool after init()
// succeeds; before that it is still owned here and must be deleted by hand.
KxGameRecordDetail* KxGameRecordDetail::create(KxGameRecord* record) {
    auto* detail = new KxGameRecordDetail();
    if (detail->init(record)) {
        detail->autorelease();
        return detail;
    }
    delete detail;
    return nullptr;
}

KxGameRecordDetail::~KxGameRecordDetail() {
    // Still null when init() turned down a null record, since it returns before creating the
    // holder.
    if (mAlive) *mAlive = nullptr;
}

bool KxGameRecordDetail::init(KxGameRecord* record) {
    const bool ok = Layer::init();
    if (!record) return false;
    // A shared cell that holds a plain pointer to this view. Callbacks keep a weak reference to
    // the cell and look at the pointer in it, so they neither own the view nor follow a stale
    // address.
    mAlive = std::make_shared<KxGameRecordDetail*>(this);
    mRecord = record;
    KxRecordMgr* records = KxRecordMgr::getInstance();
    mPeerRecords = records->getRecordArrWithId(record->id);
    // Finds the opened game among the copies by its contents, as comparing pointers would not
    // match. Without a match mShotIndex stays -1, and the first tap then moves to record 0.
    for (std::size_t i = 0; i < mPeerRecords.size(); ++i) {
        if (sameGame(*mPeerRecords[i], *record)) {
            mShotIndex = static_cast<int>(i);
            break;
        }
    }
    const engine::Size win = getContentSize();

    engine::Sprite* dim = kxShopSprite("msgBoxBg.png");
    dim->setPosition(dim->getContentSize().width / 2, dim->getContentSize().height / 2);
    addChild(dim);
    engine::Sprite* background = kxShopAddSprite(this, "record_detailBg.png", 320, 518);
    const engine::Size b = background->getContentSize();
    kxShopAddSprite(background, "record_detail_title.png", b.width / 2, b.height - 70);

    mShotFrame = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), 280, 370);
    // Makes the position refer to the frame's centre, in line with the anchor set next.
    mShotFrame->setIgnoreAnchorPointForPosition(false);
    mShotFrame->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    mShotFrame->setPosition(b.width / 2, b.height / 2 + 100);
    background->addChild(mShotFrame);
    mShotSprite = engine::Sprite::create();
    // The centre of the 280 by 370 frame. A picture 270 wide at 3:4 is 360 high, which leaves a
    // white border of 5 on all four sides.
    mShotSprite->setPosition(140, 185);
    mShotFrame->addChild(mShotSprite);
    mMaskSprite = engine::Sprite::create();
    mMaskSprite->setPosition(140, 185);
    mShotFrame->addChild(mMaskSprite);
    // Needs both sprites to exist already, as it sets their texture, cut and visibility.
    setShotPic(records->getShotPathWithName(record->peerShotName), record->makIndex);

    const float rowY = b.height / 2 - 120;
    engine::Label* name = engine::Label::createWithSystemFont(record->nickName, "Arial", 35);
    name->setTextColor(engine::Color4B::WHITE);
    mNameItem = engine::MenuItemLabel::create(name, [this](engine::Ref* s) { gotoFacebookMenuPressed(s); });
    // For other networks the name is disabled below but should look the same, so its disabled
    // colour is white too.
    mNameItem->setDisabledColor(engine::Color3B::WHITE);
    mNameItem->setPosition(b.width / 2, rowY);
    const float nameWidth = mNameItem->getContentSize().width;
    mSocialIcon =
        kxShopButton("facebookIcon.png", "facebookIcon.png", [this](engine::Ref* s) { gotoFacebookMenuPressed(s); });
    // Places the icon left of the centred name with a gap of 10: for a name 200 wide and an icon
    // 40 wide, its centre is 100 + 10 + 20 = 130 left of the middle.
    mSocialIcon->setPosition(b.width / 2 - nameWidth / 2 - 10 - mSocialIcon->getContentSize().width / 2, rowY);
    engine::Menu* social = engine::Menu::create({mNameItem, mSocialIcon});
    social->setPosition(0, 0);
    background->addChild(social);
    const bool facebook = record->socialType == kFacebookSocialType;
    mNameItem->setEnabled(facebook);
    mSocialIcon->setVisible(facebook);

    kxShopAddSprite(background, record->sex == 1 ? "mFemale.png" : "mMale.png", b.width / 2 + nameWidth / 2 + 20, rowY);
    mPlaceLabel = engine::Label::createWithSystemFont(record->lac, "Arial", 20);
    mPlaceLabel->setTextColor(engine::Color4B::WHITE);
    mPlaceLabel->setPosition(b.width / 2, b.height / 2 - 160);
    background->addChild(mPlaceLabel);

    addHead(background, KxClearData::instance()->getUserSelf().avatarUrl, b.width / 2 - 100, b.height / 2 - 210);
    addHead(background, record->headUrl, b.width / 2 + 100, b.height / 2 - 210);
    // getScore() counts mPeerRecords, so the array has to be filled before this point.
    mScoreLabel = engine::Label::createWithSystemFont(getScore(), "Arial", 25);
    mScoreLabel->setTextColor(engine::Color4B::WHITE);
    mScoreLabel->setPosition(b.width / 2, b.height / 2 - 210);
    background->addChild(mScoreLabel);

    engine::LayerColor* line = engine::LayerColor::create(engine::Color4B(255, 255, 255, 76), b.width - 40, 0.5f);
    line->setIgnoreAnchorPointForPosition(false);
    line->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    line->setPosition(b.width / 2, b.height / 2 - 250);
    background->addChild(line);

    mCloseButton =
        kxShopButton("rewardsClose.png", "rewardsClose.png", [this](engine::Ref* s) { menuClosePressed(s); });
    mCloseButton->setPosition(win.width - 50, win.height - 230);
    mShareButton =
        kxShopButton("record_shareBt.png", "record_shareBt.png", [this](engine::Ref* s) { shareMenuPressed(s); });
    mShareButton->setPosition(win.width / 2, 200);
    engine::Label* caption = engine::Label::createWithSystemFont(KxLocalize::locString("record_share"), "Arial", 32);
    caption->setTextColor(engine::Color4B::WHITE);
    caption->setPosition(mShareButton->getContentSize().width / 2, mShareButton->getContentSize().height / 2 + 5);
    mShareButton->addChild(caption);
    engine::Menu* buttons = engine::Menu::create({mCloseButton, mShareButton});
    buttons->setPosition(0, 0);
    addChild(buttons);

    kxShopAddSprite(background, "record_detail_mask.png", b.width / 2, b.height / 2);
    engine::Sprite* watermark = kxShopSprite("shuiyin.png");
    watermark->setAnchorPoint(engine::Vec2(0.5f, 0));
    watermark->setPosition(dim->getContentSize().width / 2, 30);
    dim->addChild(watermark);

    setKeyboardEnabled(true);
    return ok;
}

// Cuts the picture at path to 3:4 around its centre and scales it to kShotWidth, then lays the
// mask over it. An empty path or a picture that fails to load is replaced by headDefault.png.
void KxGameRecordDetail::setShotPic(const std::string& path, int maskIndex) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    engine::Texture2D* texture = path.empty() ? nullptr : cache.addImage(path);
    if (!texture) texture = cache.addImage("headDefault.png");
    // The size test also protects the divisions below from a zero height or width.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) {
        // Neither picture: nothing to cut.
        mShotSprite->setVisible(false);
        mMaskSprite->setVisible(false);
        return;
    }
    const float w = static_cast<float>(texture->getPixelsWide());
    const float h = static_cast<float>(texture->getPixelsHigh());
    engine::Rect crop(0, 0, w, h);
    const float ratio = w / h;
    // Too wide, so the sides go: 1000 by 1000 keeps 750 by 1000 from x 125, and the scale 270 /
    // 750 = 0.36 gives 270 by 360. Too tall loses top and bottom: 600 by 1000 keeps 600 by 800
    // from y 100, at scale 0.45. Exactly 3:4 stays whole.
    if (ratio > 0.75f) {
        crop.size.width = h * 0.75f;
        crop.origin.x = (w - crop.size.width) / 2;
    } else if (ratio < 0.75f) {
        crop.size.height = w / 0.75f;
        crop.origin.y = (h - crop.size.height) / 2;
    }
    const float scale = kShotWidth / crop.size.width;
    // An earlier call may have hidden the sprite, so it has to be shown again.
    mShotSprite->setVisible(true);
    mShotSprite->setTexture(texture);
    mShotSprite->setTextureRect(crop);
    mShotSprite->setScale(scale);

    // An index outside 1..3 (the file is outside input) shows no overlay.
    const char* overlayPicture = kxMaskOverlayPicture(maskIndex);
    if (!overlayPicture) {
        mMaskSprite->setVisible(false);
        return;
    }
    mMaskSprite->setVisible(true);
    if (engine::Texture2D* overlay = cache.addImage(overlayPicture)) {
        mMaskSprite->setTexture(overlay);
        // The overlay takes the same cut and scale as the picture, which keeps the two aligned
        // after cropping.
        mMaskSprite->setTextureRect(crop);
    } else {
        // With no overlay picture, the previous texture is dropped so that an old mask doesn't
        // stay on the new picture; the sprite keeps the size of the cut.
        mMaskSprite->setTexture(static_cast<engine::Texture2D*>(nullptr));
        mMaskSprite->setContentSize(crop.size);
    }
    mMaskSprite->setScale(scale);
}

// Steps to the next stored game and wraps from the last to the first. With no stored games, or
// with a single one already shown, nothing is reloaded.
void KxGameRecordDetail::changeShotPic() {
    const int count = static_cast<int>(mPeerRecords.size());
    if (count == 0) return;
    int next = mShotIndex + 1;
    if (next >= count) next = 0;
    if (next == mShotIndex) return;
    mShotIndex = next;
    KxGameRecord* shown = mPeerRecords[static_cast<std::size_t>(next)].get();
    setShotPic(KxRecordMgr::getInstance()->getShotPathWithName(shown->peerShotName), shown->makIndex);
}

// Writes wins, then defeats. An isWin of 2 is a win and 0 a defeat; other values count for neither
// side, so the two numbers can add up to less than the number of games.
std::string KxGameRecordDetail::getScore() const {
    int wins = 0, defeats = 0;
    for (const auto& record : mPeerRecords) {
        wins += record->isWin == 2;
        defeats += record->isWin == 0;
    }
    // Two ints take at most 11 characters apiece, so with " : " and the terminator 26 bytes are
    // enough.
    char text[32];
    std::snprintf(text, sizeof text, "%d : %d", wins, defeats);
    return text;
}

void KxGameRecordDetail::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Touches are accepted from here on, not during the transition.
    setCharacterTouchEnable(true);
}

void KxGameRecordDetail::onExit() {
    // Done here as well as in the destructor, because the view can outlive its time on screen
    // while something still holds a reference.
    if (mAlive) *mAlive = nullptr;
    Layer::onExit();
}

void KxGameRecordDetail::setCharacterTouchEnable(bool on) { kxSwallowTouches(this, on); }

bool KxGameRecordDetail::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Size size = mShotFrame->getContentSize();
    const engine::Vec2 centre = mShotFrame->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    // Builds the frame's rectangle around its centre in world coordinates, where the touch
    // location is given. It uses the unscaled size, so it fits as long as the frame is drawn at
    // scale 1.
    const engine::Rect frame(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    if (frame.containsPoint(touch->getLocation())) changeShotPic();
    // Claims touches outside the picture too, so the view acts as a modal layer.
    return true;
}

void KxGameRecordDetail::gotoFacebookMenuPressed(engine::Ref*) {
    // Without a profile id there is nothing to open, so the question isn't asked. Otherwise the
    // answer arrives in gotoFacebook() as the tag of the pressed button.
    if (mRecord->socialId.empty()) return;
    KxMessageBox::showMessage(
        this, KxLocalize::locString("gotoFbTip"), true, [this](int tag) { gotoFacebook(tag); }, nullptr, nullptr,
        nullptr, nullptr, false);
}

void KxGameRecordDetail::gotoFacebook(int tag) {
    if (tag == KxMessageBox::kConfirmTag) PindrokeModule::getInstance()->gotoFacebook(mRecord->socialId);
}

void KxGameRecordDetail::shareMenuPressed(engine::Ref*) {
    const std::string path = PindrokeModule::getInstance()->getShotPathWithName(kShareFile);
    // The callback captures this weak reference instead of the view, as the capture finishes at a
    // time of its own.
    std::weak_ptr<KxGameRecordDetail*> alive = mAlive;
    engine::captureScreen(path, [alive](bool succeeded, const std::string& output) {
        // A capture that completes after the detail has gone reaches nothing.
        std::shared_ptr<KxGameRecordDetail*> detail = alive.lock();
        // Two cases end here besides a failed capture: the cell is gone with the view, or it still
        // exists but was cleared by onExit().
        if (!succeeded || !detail || !*detail) return;
        PindrokeModule::getInstance()->shareRecordShot(output);
    });
}

void KxGameRecordDetail::menuClosePressed(engine::Ref*) { quitLayer(); }

void KxGameRecordDetail::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) quitLayer();
}

// Shared by the close button and the back key. The removal comes last because it may destroy the
// view.
void KxGameRecordDetail::quitLayer() {
    setCharacterTouchEnable(false);
    removeFromParentAndCleanup(true);
}
