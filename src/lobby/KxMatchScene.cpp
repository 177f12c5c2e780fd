/*
 * Builds the lobby screen and switches parts of it according to whether an opponent is already
 * connected. init lays out video, masks and badges, then calls the init methods for background,
 * user panels, decorations and menus, which leave their nodes in members for later updates.
 * Drawing order comes from z: video and masks at 0, sky and decorations at 1, grass at 2 and 3,
 * the match menu at 4, panels at 5, side buttons at 6 and the flying armature at 7. The opponent's
 * name, place and distance start hidden and are filled by showPeerAddressInfo.
 */
#include "src/lobby/KxMatchScene.h"

#include <cstdio>

#include "engine/base/Ref.h"
#include "engine/nodes/LayerColor.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxAdsConfig.h"
#include "src/data/KxClearData.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxPetTables.h"
#include "src/data/KxUserAddressData.h"
#include "src/data/KxUserData.h"
#include "src/data/KxVideoMasks.h"
#include "src/lobby/KxFlyLayer.h"
#include "src/lobby/KxMenuItemToggle.h"
#include "src/media/ChatVideoLayer.h"
#include "src/net/KxGetCurrentTimeRequest.h"
#include "src/util/KxNodes.h"

namespace {

// Sizes that empty stand-ins of missing pictures keep, so the lobby still lays
// out and its buttons still take touches.
const engine::Size kBackgroundFallback(640, 1136);
const engine::Size kMatchButtonFallback(280, 90);
const engine::Size kSideButtonFallback(100, 100);
const engine::Size kSmallButtonFallback(70, 70);
const engine::Size kHelpButtonFallback(44, 44);
const engine::Size kVideoSize(333, 444);

constexpr const char* kReadyBlinkKey = "readyBlink";

const engine::Color4B kFemaleNameColor(252, 151, 220, 255);
const engine::Color4B kMaleNameColor(54, 249, 251, 255);

// Indexed by mask - 1: mask 1 takes the first name, mask 3 the last. Mask 0 has no entry and must
// not get here.
constexpr const char* kMaskScrollPictures[KxMatchScene::kMaskCount] = {"sp_mohu_00.png", "sp_mohu_01.png",
                                                                       "sp_mohu_02.png"};

PindrokeModule* module() { return PindrokeModule::getInstance(); }
KxClearData* clearData() { return KxClearData::instance(); }

std::string numberText(int n) {
    char text[16];
    // Sixteen bytes hold any 32-bit number with its sign.
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}

engine::Label* textLabel(const std::string& text, float size) {
    return engine::Label::createWithSystemFont(text, "Arial", size);
}

// A name line: wider than 90 is cut to a 90 × 30 box; the colour and the sex
// picture follow the sex; the picture sits 20 right of the label at height 973.
void fillNameLine(engine::Label* name, engine::Sprite* sexIcon, const std::string& text, int sex) {
    // Dimensions of 0 lift the box left by an earlier long name, so the width measured below is
    // that of the new text.
    name->setDimensions(0, 0);
    name->setString(text);
    if (name->getContentSize().width > 90) name->setDimensions(90, 30);
    const bool female = sex == 1;
    name->setTextColor(female ? kFemaleNameColor : kMaleNameColor);
    kxSetSprite(sexIcon, female ? "mFemale.png" : "mMale.png");
    // The label is anchored at its left edge, so its width gives the right end: at x 100 a name 60
    // wide puts the picture at 180, a name cut to 90 puts it at 210.
    sexIcon->setPosition(name->getPositionX() + name->getContentSize().width + 20, 973);
}

}  // namespace

engine::Scene* KxMatchScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    // When the layer cannot be made the scene is still returned, only empty; null means that the
    // scene itself failed.
    if (KxMatchScene* layer = create()) scene->addChild(layer);
    return scene;
}

KxMatchScene* KxMatchScene::create() { return engine::createAutoreleased<KxMatchScene>(); }

KxMatchScene::~KxMatchScene() {
    // The scheduled blink captures this, so it is taken off before the members go.
    unscheduleAllCallbacks();
    if (mTimeRequest) {
        // The request may outlive the scene; without its callback a late answer cannot reach the
        // destroyed object.
        mTimeRequest->resetCallback();
        mTimeRequest = nullptr;
    }
    mAnimates.clear();
}

bool KxMatchScene::init() {
    if (!Layer::init()) return false;
    // Read once here for the starting state: status 2 with an opponent connected, 0 without.
    // initUserInfos and initMenus ask the module again for themselves.
    const bool peer = module()->hasPeer();
    mMatchStatus = peer ? 2 : 0;
    mBusy = true;
    mCanQuit = true;
    mNoLogoutDialog = true;
    // The stored id counts from one and the index from zero, so id 3 becomes 2. In long long, id 0
    // becomes -1 and does not wrap.
    mSelfCharacter = kxPetIndexOrZero(static_cast<long long>(clearData()->getPetSelectId()) - 1);

    // Video area and masks.
    if (ChatVideoLayer* own = ChatVideoLayer::create(true, kVideoSize, engine::Color4B(34, 3, 52, 255))) {
        own->setPosition(160, 778);
        addChild(own, 0);
    }
    // Made even without an opponent, so the member exists for later; the end of init hides it in
    // that case.
    mPeerVideoLayer = ChatVideoLayer::create(false, kVideoSize, engine::Color4B(0, 0, 0, 255));
    mPeerVideoLayer->setPosition(480, 778);
    addChild(mPeerVideoLayer, 0);

    // Added after the video layers at the same z, so the mask draws over the picture. With mask 0
    // the layer is still built, but hidden.
    mSelfMaskLayer = addMask(150);
    if (int mask = clearData()->getMask()) {
        setMaskType(mSelfMaskLayer, mask);
        runMaskAnimate(mSelfMaskLayer);
    } else {
        mSelfMaskLayer->setVisible(false);
    }
    mPeerMaskLayer = addMask(480);
    // The stored mask of the opponent counts only while one is connected; a value alone does not
    // show it.
    if (int mask = clearData()->getPeerMask(); peer && mask != 0) {
        setMaskType(mPeerMaskLayer, mask);
        runMaskAnimate(mPeerMaskLayer);
    } else {
        mPeerMaskLayer->setVisible(false);
    }

    for (float x : {165.0f, 475.0f}) {
        engine::Sprite* frame = kxSprite("sp_fanzhuan_diban.png");
        frame->setPosition(x, 973);
        addChild(frame, 0);
    }
    // This picture and the next start without a texture and hidden, so showing an opponent later
    // needs only a texture and visibility.
    mOpponentPicture = engine::Sprite::create();
    mOpponentPicture->setPosition(480, 790);
    mOpponentPicture->setVisible(false);
    addChild(mOpponentPicture, 0);
    mDifficultyPicture = engine::Sprite::create();
    mDifficultyPicture->setPosition(480, 620);
    mDifficultyPicture->setVisible(false);
    addChild(mDifficultyPicture, 0);
    mPeerReadyBadge = kxSprite(KxLocalize::locPictureFile("c3_ready"));
    mPeerReadyBadge->setPosition(480, 620);
    mPeerReadyBadge->setVisible(false);
    addChild(mPeerReadyBadge, 5);
    mDisconnectTip = kxSprite(KxLocalize::locPictureFile("sp_disconnectTip"));
    mDisconnectTip->setPosition(480, 763);
    mDisconnectTip->setVisible(false);
    addChild(mDisconnectTip, 0);

    // Power line.
    engine::Sprite* powerIcon = kxSprite("sp_tilizhi.png");
    powerIcon->setPosition(100, 510);
    addChild(powerIcon, 5);
    // On this path a flower takes the place of the number and no power label is created, so code
    // that updates the power has to test mPowerLabel first.
    if (clearData()->isSelfFemale()) {
        engine::Sprite* flower = kxSprite("infFlower.png");
        flower->setPosition(100, 510);
        addChild(flower, 5);
    } else {
        mPowerLabel = KxDigitLabel::create(numberText(clearData()->getPower()), "sp_shu_lan_da.png", 23, 43);
        mPowerLabel->setPosition(100, 510);
        addChild(mPowerLabel, 5);
    }
    engine::MenuItem* powerHelp = kxButton("sp_wenhao.png", "sp_wenhao_hui.png", "", kHelpButtonFallback,
                                           [this](engine::Ref* sender) { menuPowerPressed(sender); });
    powerHelp->setPosition(145, 510);
    engine::Menu* powerMenu = engine::Menu::create({powerHelp});
    powerMenu->setPosition(0, 0);
    addChild(powerMenu, 5);

    // The sky and the decorations share z 1 and draw in the order they are added, so
    // initBackground must run before initAnimate or the sky would cover them.
    initBackground();
    initUserInfos();
    initAnimate();
    initMenus();

    mFlyLayer = KxFlyLayer::create();
    mFlyLayer->setVisible(false);
    addChild(mFlyLayer, 7);

    mPeerCharacter = 0;
    if (peer) {
        // Needs the labels made by initUserInfos, which ends by hiding them; called earlier, it
        // would work on labels that do not exist yet.
        showPeerAddressInfo();
    } else {
        mPeerVideoLayer->setVisible(false);
    }
    setKeyboardEnabled(true);
    return true;
}

void KxMatchScene::initBackground() {
    engine::Sprite* sky = kxSprite("bg_lantian.png", kBackgroundFallback);
    // Sprites are placed by their centre, so half the size puts the lower left corner at the
    // origin: 640 × 1136 goes to (320, 568).
    sky->setPosition(sky->getContentSize().width / 2, sky->getContentSize().height / 2);
    addChild(sky, 1);
    // The second grass picture gets z 3 and covers the first at 2; both cover the decorations at
    // 1.
    int z = 2;
    for (const char* grass : {"bg_cao2.png", "bg_cao1.png"}) {
        engine::Sprite* picture = kxSprite(grass);
        picture->setAnchorPoint(engine::Vec2(0, 0));
        picture->setPosition(0, 0);
        addChild(picture, z++);
    }
}

void KxMatchScene::initUserInfos() {
    const KxUserInfo& own = KxUserData::getInstance()->getUserInfo();
    const KxUserInfo& other = KxUserData::getInstance()->getPeerInfo();
    const bool peer = module()->hasPeer();

    // Makes one player's panel. The caption is a child of the panel, so its position counts from
    // the panel's lower left corner and moves with it.
    auto panel = [this](const char* picture, float x) {
        engine::Sprite* node = kxSprite(picture);
        node->setPosition(x, 1070);
        addChild(node, 5);
        engine::Sprite* caption = kxSprite(KxLocalize::locPictureFile("sp_sc"));
        caption->setPosition(44, 42);
        node->addChild(caption);
        return node;
    };
    // The position is in the parent's coordinates; the label is returned so that the caller can
    // keep those whose number changes later.
    auto digits = [](engine::Node* parent, const std::string& text, const char* strip, int w, int h, float x, float y) {
        KxDigitLabel* label = KxDigitLabel::create(text, strip, w, h);
        label->setPosition(x, y);
        parent->addChild(label);
        return label;
    };

    engine::Sprite* ownPanel = panel("sp_wf.png", 160);
    digits(ownPanel, numberText(own.win), "sp_shu_hong_da.png", 23, 43, 178, 44);
    // Only the gold label is kept; the own wins and level show the values at entry for as long as
    // the scene lives.
    mSelfGoldLabel = digits(ownPanel, numberText(own.gold), "sp_shu_hong_xiao.png", 16, 31, 206, 88);
    digits(ownPanel, numberText(own.level), "sp_shu_hong_xiao.png", 16, 31, 77, 88);

    engine::Sprite* peerPanel = panel("sp_df.png", 480);
    // Without an opponent the three labels hold an empty text, not "0", and are kept in members so
    // numbers can be set later.
    mPeerWinLabel = digits(peerPanel, peer ? numberText(other.win) : "", "sp_shu_lan_da.png", 23, 43, 178, 44);
    mPeerGoldLabel = digits(peerPanel, peer ? numberText(other.gold) : "", "sp_shu_lan_xiao.png", 16, 31, 206, 88);
    mPeerLevelLabel = digits(peerPanel, peer ? numberText(other.level) : "", "sp_shu_lan_xiao.png", 16, 31, 77, 88);

    const KxUser& self = module()->getSelf();
    mSelfNameLabel = textLabel("", 24);
    // Anchor and position must be set before fillNameLine, which places the sex picture from the
    // label's x and width.
    mSelfNameLabel->setAnchorPoint(engine::Vec2(0, 0));
    mSelfNameLabel->setPosition(100, 958);
    addChild(mSelfNameLabel, 5);
    mSelfSexIcon = engine::Sprite::create();
    addChild(mSelfSexIcon, 5);
    fillNameLine(mSelfNameLabel, mSelfSexIcon, self.nickName, self.sex);

    mPeerNameLabel = textLabel("", 24);
    mPeerNameLabel->setAnchorPoint(engine::Vec2(0, 0));
    mPeerNameLabel->setPosition(350, 958);
    addChild(mPeerNameLabel, 5);
    mPeerSexIcon = engine::Sprite::create();
    // A provisional place beside an empty name; fillNameLine moves the picture once a name is
    // known.
    mPeerSexIcon->setPosition(mPeerNameLabel->getPositionX() + mPeerNameLabel->getContentSize().width + 20, 973);
    addChild(mPeerSexIcon, 5);

    const engine::Color4B shadow(0, 0, 0, 255);
    // The place keeps a fixed 250 × 30 box, while a name gets a box only when it is too wide.
    mPeerPlaceLabel = engine::Label::createWithSystemFont("", "Arial", 24, engine::Size(250, 30));
    mPeerPlaceLabel->setTextColor(engine::Color4B::WHITE);
    mPeerPlaceLabel->enableShadow(shadow, engine::Size(2, -2), 0);
    mPeerPlaceLabel->setAnchorPoint(engine::Vec2(0, 0));
    mPeerPlaceLabel->setPosition(350, 598);
    addChild(mPeerPlaceLabel, 4);
    mDistanceIcon = kxSprite("mDistance.png");
    mDistanceIcon->setPosition(360, 576);
    addChild(mDistanceIcon, 4);
    mDistanceLabel = textLabel("", 24);
    mDistanceLabel->setTextColor(engine::Color4B::WHITE);
    mDistanceLabel->enableShadow(shadow, engine::Size(2, -2), 0);
    mDistanceLabel->setAnchorPoint(engine::Vec2(0, 0));
    mDistanceLabel->setPosition(390, 563);
    addChild(mDistanceLabel, 4);

    hidePeerAddressInfo();
}

void KxMatchScene::initAnimate() {
    // One decoration: the armature to load, where it stands, whether it is visible at first, and
    // its movement names. The other three flags are not used here but copied into the KxAnimate
    // record.
    struct Decoration {
        const char* file;
        const char* name;
        engine::Vec2 position;
        bool shown;
        bool riseOnEntry;
        bool appearOnEntry;
        bool stillOnReset;
        std::vector<std::string> names;
    };
    // The four flags in a row are shown, riseOnEntry, appearOnEntry and stillOnReset. The first
    // row is the one that rises; the other three appear, two of them hidden until then. The table
    // is static, so it is built on the first call and then shared.
    static const Decoration kDecorations[] = {
        {"skarn_flat.ExportJson", "skarn_flat", {568, 240}, true, true, false, false, {"qmove", "maoyan"}},
        {"SKARN_shu3.ExportJson", "SKARN_shu3", {230, 308}, true, false, true, true, {"huangdong"}},
        {"skarn_shu2.ExportJson", "skarn_shu2", {151, 332}, false, false, true, true, {"huangdong"}},
        {"SKARN_shu1.ExportJson", "SKARN_shu1", {95, 331}, false, false, true, false, {"dsy", "dpg", "huangdong"}},
    };
    for (const Decoration& d : kDecorations) {
        engine::Node* node = kxArmature(d.file, d.name);
        node->setPosition(d.position);
        node->setVisible(d.shown);
        addChild(node, 1);
        // The record ties the node to its movement names and flags. mAnimates keeps it until the
        // destructor clears the list.
        KxAnimate* animate = KxAnimate::create();
        animate->armature = node;
        animate->animationNames = d.names;
        animate->riseOnEntry = d.riseOnEntry;
        animate->appearOnEntry = d.appearOnEntry;
        animate->stillOnReset = d.stillOnReset;
        mAnimates.emplace_back(animate);
    }
}

void KxMatchScene::initMenus() {
    const bool peer = module()->hasPeer();
    auto button = [](const std::string& normal, const std::string& pressed, const std::string& disabled,
                     const engine::Size& fallback, engine::MenuItem::Callback callback) {
        return kxButton(normal, pressed, disabled, fallback, std::move(callback));
    };
    // A face of a toggle has no callback, as the toggle itself takes the press; the pressed
    // picture serves as the disabled one too.
    auto face = [&](const std::string& normal, const std::string& pressed) {
        return button(normal, pressed, pressed, kMatchButtonFallback, nullptr);
    };

    // Menu A: the match controls, the mask and the lucky box.
    engine::MenuItem* cancelFace =
        KxLocalize::getRegion() == kRegionChinese
            ? face("sp_quxiaopipei_cn.png", "sp_quxiaopipei_hui_cn.png")
            : face(KxLocalize::locPictureFile("sp_duankai"), KxLocalize::locPictureFile("sp_duankai_hui"));
    // The order of the faces fixes their indices: 0, 1, and 2 for cancelFace. Outside the Chinese
    // region cancelFace uses the same pictures as face 1, but it remains a separate index.
    mRandomToggle = KxMenuItemToggle::createWithCallback(
        [this](engine::Ref* sender) { menuRandPressed(sender); },
        {face(KxLocalize::locPictureFile("sp_suiji"), KxLocalize::locPictureFile("sp_suiji_hui")),
         face(KxLocalize::locPictureFile("sp_duankai"), KxLocalize::locPictureFile("sp_duankai_hui")), cancelFace});
    // A press does not advance the face; the scene sets the index itself, so the face follows the
    // match state and not the number of presses.
    mRandomToggle->setAutoChange(false);
    mRandomToggle->setPosition(320, 405);

    mFriendToggle = KxMenuItemToggle::createWithCallback(
        [this](engine::Ref* sender) { menuFRandPressed(sender); },
        {face(KxLocalize::locPictureFile("sp_hyyz"), KxLocalize::locPictureFile("sp_hyyz_hui")),
         face(KxLocalize::locPictureFile("sp_pingbiduifang"), KxLocalize::locPictureFile("sp_pingbiduifang_hui"))});
    mFriendToggle->setAutoChange(false);
    mFriendToggle->setPosition(320, 305);
    // The second face shows when an opponent is already connected at entry.
    mFriendToggle->setSelectedIndex(peer ? 1 : 0);

    mStartButton = button(KxLocalize::locPictureFile("sp_ks"), KxLocalize::locPictureFile("sp_ks_hui"), "c1_edit.png",
                          kMatchButtonFallback, [this](engine::Ref* sender) { menuReadyPressed(sender); });
    mStartButton->setPosition(320, 180);
    // Starting needs an opponent; the highlight below gets the same condition, so a disabled
    // button does not blink.
    mStartButton->setEnabled(peer);
    mReadyHighlight = kxSprite("ready_ani01.png");
    // As a child of the button, the highlight is centred in the button's own coordinates and grows
    // and shrinks with it.
    mReadyHighlight->setPosition(mStartButton->getContentSize().width / 2, mStartButton->getContentSize().height / 2);
    mReadyHighlight->setVisible(peer);
    mStartButton->addChild(mReadyHighlight);
    // One round takes 0.9 s: a large beat of 0.3 s, a small one of 0.1 s and a rest of 0.5 s. It
    // also runs while the button is disabled.
    mStartButton->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.15f, 1.2f), engine::ScaleTo::create(0.15f, 1.0f),
        engine::ScaleTo::create(0.05f, 1.1f), engine::ScaleTo::create(0.05f, 1.0f), engine::Delay::create(0.5f))));
    // Fires every 0.1 s from now on, even without an opponent; runReadyMenuAnimation returns at
    // once while the highlight is hidden.
    schedule(
        kReadyBlinkKey, [this](float dt) { runReadyMenuAnimation(dt); }, 0.1f);

    engine::MenuItem* maskButton = button("sp_mobang.png", "sp_mobang_hui.png", "", kSmallButtonFallback,
                                          [this](engine::Ref* sender) { menuMagicPressed(sender); });
    maskButton->setPosition(58, 972);

    mLuckyBoxButton = button("getRewards.png", "getRewards.png", "", kSideButtonFallback,
                             [this](engine::Ref* sender) { menuAdsPowerPressed(sender); });
    mLuckyBoxButton->setPosition(260, 510);
    // The lucky box starts disabled, and an opacity of 100 out of 255 shows this to the player.
    mLuckyBoxButton->setEnabled(false);
    mLuckyBoxButton->setOpacity(100);

    engine::Menu* menuA =
        engine::Menu::create({mRandomToggle, mFriendToggle, mStartButton, maskButton, mLuckyBoxButton});
    menuA->setPosition(0, 0);
    addChild(menuA, 4);
    // Done after the toggle and the menu exist: face 1 with an opponent, face 0 without.
    setRandomMenuIndex(peer ? 1 : 0);

    mLuckyBoxTimeBg = kxSprite("reawrdTimeLabelBg.png", engine::Size(100, 30));
    // The time plate takes the button's x but is a child of the scene, so the button's dimming
    // does not reach it. Its label is a child of the plate and is hidden along with it.
    mLuckyBoxTimeBg->setPosition(mLuckyBoxButton->getPositionX(), 485);
    mLuckyBoxTimeBg->setVisible(false);
    addChild(mLuckyBoxTimeBg, 4);
    mLuckyBoxTimeLabel = textLabel("", 20);
    mLuckyBoxTimeLabel->setTextColor(engine::Color4B::WHITE);
    mLuckyBoxTimeLabel->setPosition(mLuckyBoxTimeBg->getContentSize().width / 2,
                                    mLuckyBoxTimeBg->getContentSize().height / 2 + 3);
    mLuckyBoxTimeBg->addChild(mLuckyBoxTimeLabel);

    // Menu B: the side buttons.
    mConfigButton = button(KxLocalize::locPictureFile("sp_sz"), KxLocalize::locPictureFile("sp_sz_hui"), "",
                           kSideButtonFallback, [this](engine::Ref* sender) { menuConfigPressed(sender); });
    mConfigButton->setPosition(70, 60);
    engine::MenuItem* shop = button(KxLocalize::locPictureFile("sp_sd"), KxLocalize::locPictureFile("sp_sd_hui"), "",
                                    kSideButtonFallback, [this](engine::Ref* sender) { menuShopPressed(sender); });
    shop->setPosition(570, 60);
    mShopNewBadge = kxSprite("shopNew.png");
    // Ten inside the upper right corner of the button: (90, 90) on the 100 × 100 fallback.
    mShopNewBadge->setPosition(shop->getContentSize().width - 10, shop->getContentSize().height - 10);
    shop->addChild(mShopNewBadge);
    engine::MenuItem* choose = button(KxLocalize::locPictureFile("sp_js"), KxLocalize::locPictureFile("sp_js_hui"), "",
                                      kSideButtonFallback, [this](engine::Ref* sender) { menuChoosePressed(sender); });
    choose->setPosition(450, 60);
    mMatchSettingButton = button("match_shezhi.png", "match_shezhi.png", "", kSmallButtonFallback,
                                 [this](engine::Ref* sender) { menuMatchSettingPressed(sender); });
    mMatchSettingButton->setPosition(580, 510);
    mShareButton = button(KxLocalize::locPictureFile("mNotice"), KxLocalize::locPictureFile("mNotice"), "",
                          kSideButtonFallback, [this](engine::Ref* sender) { menuSharePressed(sender); });
    mShareButton->setPosition(210, 60);
    // The bulletin setting is read once, when the menu is built.
    mShareButton->setVisible(KxAdsConfig::getInstance()->getBulletinConfig().on);
    engine::MenuItem* record =
        button(KxLocalize::locPictureFile("record_menu"), KxLocalize::locPictureFile("record_menu_h"), "",
               kSideButtonFallback, [this](engine::Ref* sender) { menuGameRecordPressed(sender); });
    record->setPosition(330, 60);
    mReportButton = button(KxLocalize::locPictureFile("shiping_jubao"), KxLocalize::locPictureFile("shiping_jubao_hui"),
                           "", kSmallButtonFallback, [this](engine::Ref* sender) { menuReportPressed(sender); });
    mReportButton->setPosition(565, 515);
    // Without an opponent there is nobody to report, so the button is hidden rather than disabled.
    mReportButton->setVisible(peer);

    engine::Menu* menuB =
        engine::Menu::create({mConfigButton, shop, choose, mMatchSettingButton, mShareButton, record, mReportButton});
    menuB->setPosition(0, 0);
    // Above the panels at 5, while the match menu at 4 lies below them.
    addChild(menuB, 6);
}

// Builds an empty mask: the layer stays at the origin and x goes to its pictures, which get their
// textures from setMaskType. The second scrolling picture starts 783 above the first (1561 - 778),
// so one can follow the other.
engine::Layer* KxMatchScene::addMask(float x) {
    engine::Layer* layer = engine::Layer::create();
    const struct {
        int tag;
        float y;
    } kPictures[] = {{kMaskOverlayTag, 778}, {kMaskScrollTag, 778}, {kMaskScrollNextTag, 1561}};
    for (const auto& p : kPictures) {
        engine::Sprite* picture = engine::Sprite::create();
        picture->setPosition(x, p.y);
        // The tags are how setMaskType finds the pictures again, so both must use the same three.
        layer->addChild(picture, 0, p.tag);
    }
    addChild(layer, 0);
    return layer;
}

void KxMatchScene::setMaskType(engine::Node* layer, int mask) {
    // The check keeps the index mask - 1 inside the table. Mask 0 is ignored rather than clearing
    // the pictures, so a caller that wants no mask hides the layer.
    if (!layer || mask < 1 || mask > kMaskCount) return;
    auto picture = [layer](int tag) { return dynamic_cast<engine::Sprite*>(layer->getChildByTag(tag)); };
    engine::Sprite* overlay = picture(kMaskOverlayTag);
    // A layer without the overlay child was not built by addMask and is left as it is.
    if (!overlay) return;
    kxSetSprite(overlay, kxMaskOverlayPicture(mask));
    kxSetSprite(picture(kMaskScrollTag), kMaskScrollPictures[mask - 1]);
    // Both scrolling sprites get the same picture, so the second continues the first.
    kxSetSprite(picture(kMaskScrollNextTag), kMaskScrollPictures[mask - 1]);
}

// Shows what is known about the opponent. It only reveals lines and never hides one, so
// hidePeerAddressInfo has to run before a different opponent is shown, or an old place or distance
// could remain.
void KxMatchScene::showPeerAddressInfo() {
    const KxUserAddress address = KxUserAddressData::getInstance()->getPeerAddress();
    // The head picture matters only while the prepare layer is open.
    if (mPrepareVideoLayer) updatePerpareVideoHead(address.headUrl);

    fillNameLine(mPeerNameLabel, mPeerSexIcon, address.userName, address.sex);
    mPeerNameLabel->setVisible(true);
    mPeerSexIcon->setVisible(true);

    // Without a city the line stays hidden even when the country is known; with both it reads like
    // "Paris  France".
    if (!address.city.empty()) {
        mPeerPlaceLabel->setString(address.city + "  " + address.country);
        mPeerPlaceLabel->setVisible(true);
    }
    const double distance = KxUserAddressData::getInstance()->getDistance();
    // A negative distance leaves the label and its icon untouched; 0 is a real distance and is
    // shown.
    if (distance >= 0) {
        mDistanceLabel->setString(KxUserAddressData::distanceText(distance));
        mDistanceLabel->setVisible(true);
        mDistanceIcon->setVisible(true);
    }
}

void KxMatchScene::hidePeerAddressInfo() {
    // The members have different pointer types, so the list names its element type; a bare braced
    // list could not deduce one.
    for (engine::Node* node : std::initializer_list<engine::Node*>{mPeerNameLabel, mPeerSexIcon, mPeerPlaceLabel,
                                                                   mDistanceLabel, mDistanceIcon}) {
        node->setVisible(false);
    }
}

void KxMatchScene::runReadyMenuAnimation(float) {
    // A hidden highlight does not advance the counter, so the blink goes on where it stopped.
    if (!mReadyHighlight || !mReadyHighlight->isVisible()) return;
    kxSetSprite(mReadyHighlight, mReadyBlinkCount % 2 == 0 ? "ready_ani01.png" : "ready_ani02.png");
    // Even counts show the first picture and odd ones the second, 0.1 s each. The counter stays
    // within 0 to 100 and cannot overflow in a long stay.
    if (++mReadyBlinkCount > 100) mReadyBlinkCount = 0;
}
